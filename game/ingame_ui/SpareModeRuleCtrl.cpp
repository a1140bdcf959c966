#include "game/ingame_ui/SpareModeRuleCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenComponent.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeRuleCtrl, ZORVO_HANDLER(EVENT_SPARE_MODE_LOAD_DONE))

void SpareModeRuleCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void SpareModeRuleCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void SpareModeRuleCtrl::OnEnable()
{
    if (tween::TweenScale* t = m_tweenScale.Get())
    {
        t->ResetToBeginning();
        t->PlayForward();
    }
    if (!m_bFirstRun)
        return;
    m_bFirstRun = false;
    m_listReward = eventmode::SpareTiers();
    if (SceneObject* parent = m_transParent.Get(); parent && rowTemplate)
        for (const ZorvoSocket::MetaEventReward& tier : m_listReward)
            if (SpareModeRewardSlotCtrl* row = rowTemplate(*parent))
                row->Initialize(tier);
}

void SpareModeRuleCtrl::OnClick_BackButton()
{
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    StopRoutine(m_closing);
    m_closing = StartRoutine(Close());
}

void SpareModeRuleCtrl::EVENT_SPARE_MODE_LOAD_DONE()
{
    OnClick_BackButton();
}

Routine SpareModeRuleCtrl::Close()
{
    tween::TweenScale* t = m_tweenScale.Get();
    if (t != nullptr)
        t->PlayReverse();
    co_await WaitSeconds{t ? t->duration : 0.0f};
    GetSceneObject().SetActive(false);
}
} // namespace zorvo
