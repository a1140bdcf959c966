/*
 * Sets clip, loop flag and stored effects volume on the inherited player and restarts its play
 * routine for each request. The enum overload only supplies the clip name, so both ways of asking
 * take the same path.
 */
#include "game/core/EffectSoundMgr.h"

#include "game/core/ManagerInstance.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EffectSoundMgr)

Handle<EffectSoundMgr> EffectSoundMgr::instance;

EffectSoundMgr& EffectSoundMgr::Instance()
{
    return ManagerInstance(instance, "EffectSoundMgr");
}

void EffectSoundMgr::Awake()
{
    SoundMgr::Awake();
    m_strPathSoundClip = kFolder;
    m_audioSource.SetPriority(kPriority);
    instance = this;
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void EffectSoundMgr::OnDestroy()
{
    // Leaves the bus before the base is torn down.
    WyEventListener::RemoveListener(this);
    SoundMgr::OnDestroy();
}

void EffectSoundMgr::PlaySound(eEFFECT_SOUND eEffectSound, bool bLoop)
{
    PlaySound(EnumName(eEffectSound), bLoop);
}

void EffectSoundMgr::PlaySound(std::string_view clipName, bool bLoop)
{
    SetClipAndVolume(clipName, bLoop, PrefsMgr::Instance().GetVolumnFX());
    RestartPlayRoutine();
}
} // namespace zorvo
