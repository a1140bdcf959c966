/*
 * Runs two routines per count: Count writes the interpolated number each tick, while Effect shows
 * the effect object for its own fixed time. StartCount stops the earlier pair before starting a
 * new one, so two counts never write the same text. Show keeps m_iNumCur equal to the last number
 * shown, which the two-argument StartCount uses as its start.
 */
#include "game/ingame_ui/UICounter.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UICounter,
    ZORVO_HANDLER(EVENT_UI_SCOREBOARD_INIT)
)
// clang-format on

void UICounter::Awake()
{
    if (m_text.Get() == nullptr)
        m_text = GetSceneObject().GetComponentInChildren<ui::Text>(true);
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UICounter::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UICounter::EVENT_UI_SCOREBOARD_INIT(const std::string&, const std::string&, int)
{
    m_iNumCur = 0;
    if (SceneObject* effect = m_objEffect.Get())
        effect->SetActive(false);
}

void UICounter::Show(int value)
{
    m_iNumCur = value;
    if (ui::Text* t = m_text.Get())
        t->SetText(std::to_string(value));
}

void UICounter::StartCount(int iStart, int iTarget, float fDuration)
{
    m_iNumStart = iStart;
    m_iNumTarget = iTarget;
    m_fDuration = fDuration;
    if (iStart == iTarget)
        return;
    StopRoutine(m_effect);
    StopRoutine(m_count);
    // While inactive no routine is started; the final value is shown at once.
    if (!GetSceneObject().ActiveInHierarchy())
    {
        Show(iTarget);
        return;
    }
    m_effect = StartRoutine(Effect());
    m_count = StartRoutine(Count());
}

Routine UICounter::Effect()
{
    if (SceneObject* effect = m_objEffect.Get())
    {
        // Switching off first makes an effect that is already active start afresh.
        effect->SetActive(false);
        effect->SetActive(true);
    }
    co_await WaitSeconds{kEffectSeconds};
    if (SceneObject* effect = m_objEffect.Get())
        effect->SetActive(false);
}

Routine UICounter::Count()
{
    Show(m_iNumStart);
    float elapsed = 0.0f;
    while (elapsed < m_fDuration)
    {
        elapsed += Runtime::Current().GetClock().DeltaTime();
        const float t = std::min(elapsed / m_fDuration, 1.0f);
        // The cast drops the fraction: from 10 to 25 at t = 0.5 gives 17.5, shown as 17.
        Show(static_cast<int>(m_iNumStart + (m_iNumTarget - m_iNumStart) * t));
        co_await NextTick{};
    }
    // Also covers a duration of zero or less, where the loop never runs.
    Show(m_iNumTarget);
}
} // namespace zorvo
