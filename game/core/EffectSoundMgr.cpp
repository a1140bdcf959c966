#include "game/core/EffectSoundMgr.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(EffectSoundMgr)

Handle<EffectSoundMgr> EffectSoundMgr::instance;

EffectSoundMgr& EffectSoundMgr::Instance()
{
    if (!instance)
    {
        SceneObject* object = SceneObject::Create("EffectSoundMgr");
        Runtime::Current().KeepAcrossLoads(*object);
        object->AddComponent<EffectSoundMgr>();
    }
    return *instance.Get();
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
