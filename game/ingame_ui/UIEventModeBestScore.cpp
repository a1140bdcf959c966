/*
 * Fills the best-score text from one of two sources: Initialize writes the saved training score,
 * and OnEnable writes the event score in strike and spare modes. Initialize also picks the mode's
 * label.
 */
#include "game/ingame_ui/UIEventModeBestScore.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/ingame_ui/HudSupport.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(UIEventModeBestScore, )

void UIEventModeBestScore::Initialize()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    if (SceneObject* o = m_objStringForStrike.Get())
        o->SetActive(hud::IsStrikeMode());
    if (SceneObject* o = m_objStringForSpare.Get())
        o->SetActive(hud::IsSpareMode());
    // A saved score of 320 would show as 300, and a negative one as 0.
    if (hud::IsTrain())
        if (ui::Text* t = m_textCurScore.Get())
            t->SetText(std::to_string(std::clamp(PrefsMgr::Instance().GetsTourBestScore(), 0, 300)));
}

void UIEventModeBestScore::OnEnable()
{
    // Read again on each enabling, so a newer event score shows when the box reopens.
    if (hud::IsSpareMode() || hud::IsStrikeMode())
        if (ui::Text* t = m_textCurScore.Get())
            t->SetText(std::to_string(MyGlobals::EventBestScore));
}

void UIEventModeBestScore::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}
} // namespace zorvo
