/*
 * Counts successes in a static counter and mirrors it in the text. Enabling the component resets
 * both, so switching its object off and on during a run loses the count.
 */
#include "game/ingame_ui/UILocalPointMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/HudSupport.h"

#include <string>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UILocalPointMgr,
    ZORVO_HANDLER(EVENT_STRIKE_MODE_STRIKE_SUCCESS)
    ZORVO_HANDLER(EVENT_SPARE_MODE_SPARE_SUCCESS)
)
// clang-format on

void UILocalPointMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UILocalPointMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UILocalPointMgr::OnEnable()
{
    // Both point objects are hidden first, so one left over from an earlier mode does not stay
    // visible; outside strike and spare modes neither is shown.
    if (SceneObject* o = m_objStrikePoint.Get())
        o->SetActive(false);
    if (SceneObject* o = m_objSparePoint.Get())
        o->SetActive(false);
    m_iCount = 0;
    if (ui::Text* t = m_textCurScore.Get())
        t->SetText("0");
    if (hud::IsStrikeMode())
        if (SceneObject* o = m_objStrikePoint.Get())
            o->SetActive(true);
    if (hud::IsSpareMode())
        if (SceneObject* o = m_objSparePoint.Get())
            o->SetActive(true);
}

void UILocalPointMgr::Add()
{
    // The static count is raised even when no text is set, so its readers still get the right
    // number.
    ++m_iCount;
    if (ui::Text* t = m_textCurScore.Get())
        t->SetText(std::to_string(m_iCount));
}

void UILocalPointMgr::EVENT_STRIKE_MODE_STRIKE_SUCCESS()
{
    Add();
}

void UILocalPointMgr::EVENT_SPARE_MODE_SPARE_SUCCESS()
{
    Add();
}
} // namespace zorvo
