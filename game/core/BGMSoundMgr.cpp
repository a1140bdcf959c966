/*
 * Puts one clip at a time on the inherited audio source and sets its volume from the preferences.
 * The enum overload and PlayBGMSound both end in PlaySound by name, which alone reads the music
 * switch. The fades work on the source afterwards, and their targets come from the stored volume
 * at the time of the call.
 */
#include "game/core/BGMSoundMgr.h"

#include "game/core/ManagerInstance.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(BGMSoundMgr, ZORVO_HANDLER(EVENT_LAST_FRAME_TREMORS))

Handle<BGMSoundMgr> BGMSoundMgr::instance;

BGMSoundMgr& BGMSoundMgr::Instance()
{
    return ManagerInstance(instance, "BGMSoundMgr");
}

void BGMSoundMgr::Awake()
{
    SoundMgr::Awake();
    m_strPathSoundClip = kFolder;
    m_audioSource.SetPriority(kPriority);
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void BGMSoundMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    SoundMgr::OnDestroy();
}

void BGMSoundMgr::PlaySound(eSOUND_BGM eBGM, bool bLoop)
{
    PlaySound(EnumName(eBGM), bLoop);
}

void BGMSoundMgr::PlayBGMSound(std::string_view strNameOfBGM, bool bLoop)
{
    if (strNameOfBGM == kNoMusic)
        StopSound();
    else
        PlaySound(strNameOfBGM, bLoop);
}

void BGMSoundMgr::PlaySound(std::string_view clipName, bool bLoop)
{
    PrefsMgr& prefs = PrefsMgr::Instance();
    SetClipAndVolume(clipName, bLoop, prefs.GetVolumnBGM());
    // A preference not stored yet counts as on. The clip is set before this test, so a
    // switched-off player already holds the requested one.
    if (prefs.GetInt(PrefsMgr::strVolumnBGMOn, 1) != 1)
    {
        m_audioSource.Stop();
        return;
    }
    RestartPlayRoutine();
}

void BGMSoundMgr::OnVolumnChanged(float fNewVolumn)
{
    m_audioSource.SetVolume(fNewVolumn);
}

void BGMSoundMgr::ReduceVolumn()
{
    StartVolumeFade(m_fVolumnLoadingIngame_Min * PrefsMgr::Instance().GetVolumnBGM());
}

void BGMSoundMgr::ReduceVolumn_ThrowBowl()
{
    // Scaled from the stored volume, not the current one, so repeated calls do not add up: 0.5
    // stored gives 0.15 each time.
    StartVolumeFade(m_fVolumnThrowBowl_Min * PrefsMgr::Instance().GetVolumnBGM());
}

void BGMSoundMgr::RecoverVolumn()
{
    StartVolumeFade(PrefsMgr::Instance().GetVolumnBGM());
}

void BGMSoundMgr::EVENT_LAST_FRAME_TREMORS(bool bTremors)
{
    if (bTremors)
        ReduceVolumn_ThrowBowl();
    else
        RecoverVolumn();
}
} // namespace zorvo
