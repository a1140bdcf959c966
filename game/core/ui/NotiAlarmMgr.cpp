/*
 * Feeds queued notices one at a time through a single scrolling label. ShowAlarm starts the scroll
 * routine and the routine calls ShowAlarm again at its end, so the chain runs until the queue is
 * empty and the bar is told to disappear. The scrolling flag stops calls made in between from
 * starting a second scroll.
 */
#include "game/core/ui/NotiAlarmMgr.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"

#include <algorithm>

namespace zorvo
{
// The class table with the bus handler is in game/data/NotiAlarmMgrNetData.cpp.

float NotiAlarmMgr::ScrollSeconds(float width)
{
    // A width of 200 travels 2 x (100 + 360) = 920 units and takes 920 / 720 x 5, about 6.4 s.
    const float distance = 2.0f * (width * 0.5f + kHalfScreen);
    return distance <= kShortDistance ? kShortSeconds : distance / kShortDistance * kShortSeconds;
}

void NotiAlarmMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (ui::RectTransform* rect = m_textRectTans.Get())
        m_fStartPos = rect->GetAnchoredPosition().x;
    if (ui::Text* text = m_text.Get())
        text->GetSceneObject().SetActive(false);
}

void NotiAlarmMgr::Enqueue(std::string text)
{
    // This only stores the text; a ShowAlarm call is needed to start it if nothing is scrolling.
    m_queneNotice.push_back(std::move(text));
}

void NotiAlarmMgr::ShowAlarm()
{
    if (m_queneNotice.empty())
    {
        if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
            appear->Disappear(true, false);
        return;
    }
    if (m_bIsScrolling)
        return;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear();
    StopRoutine(m_scroll);
    m_scroll = StartRoutine(Scroll(), "Scroll");
}

Routine NotiAlarmMgr::Scroll()
{
    m_bIsScrolling = true;
    ui::Text* text = m_text.Get();
    ui::RectTransform* rect = m_textRectTans.Get();
    if (text)
        text->GetSceneObject().SetActive(true);
    // ShowAlarm has checked that the queue is not empty. Taking the notice off now leaves only
    // waiting ones in the queue.
    const std::string notice = std::move(m_queneNotice.front());
    m_queneNotice.pop_front();
    float width = 0.0f;
    if (text)
    {
        text->SetText(notice);
        // Measured after SetText, since the preferred size depends on the new text.
        const glm::vec2 preferred = text->GetPreferredSize();
        width = preferred.x;
        if (rect)
            rect->SetSizeDelta(preferred);
    }
    m_fStartPos = width * 0.5f + kHalfScreen;
    m_fTargetPos = -m_fStartPos;
    const auto place = [this](float x)
    {
        // The handle is looked up on each step because the label may be gone after a wait.
        if (ui::RectTransform* r = m_textRectTans.Get())
            r->SetAnchoredPosition({x, r->GetAnchoredPosition().y});
    };
    place(m_fStartPos);
    const float duration = ScrollSeconds(width);
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        co_await NextTick{};
        elapsed += Runtime::Current().GetClock().DeltaTime();
        place(m_fStartPos + (m_fTargetPos - m_fStartPos) * std::min(elapsed / duration, 1.0f));
    }
    if (ui::Text* t = m_text.Get())
        t->GetSceneObject().SetActive(false);
    // Cleared before ShowAlarm, which would otherwise return early and leave the remaining notices
    // waiting.
    m_bIsScrolling = false;
    ShowAlarm();
}
} // namespace zorvo
