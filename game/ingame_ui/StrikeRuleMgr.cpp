#include "game/ingame_ui/StrikeRuleMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(StrikeRuleMgr, ZORVO_HANDLER(EVENT_STRIKE_MODE_LOAD_DONE))

void StrikeRuleMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void StrikeRuleMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void StrikeRuleMgr::OnEnable()
{
    if (tween::TweenScale* t = m_tweenScale.Get())
    {
        t->ResetToBeginning();
        t->PlayForward();
    }
}

void StrikeRuleMgr::OnClick_BackButton()
{
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    StopRoutine(m_closing);
    m_closing = StartRoutine(Close());
}

void StrikeRuleMgr::EVENT_STRIKE_MODE_LOAD_DONE()
{
    OnClick_BackButton();
}

Routine StrikeRuleMgr::Close()
{
    tween::TweenScale* t = m_tweenScale.Get();
    if (t != nullptr)
        t->PlayReverse();
    co_await WaitSeconds{t ? t->duration : 0.0f};
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
