#pragma once
// The in-match tool tips: short bubbles at the oil-zone button, the ball-change button and the
// glove and shoes items, each shown a limited number of times over the life of the installation
// (the counts live in the preferences), and the tip that points at the first pin box dropped on
// the lane in a 1-vs-1 game.
//
// At each roll preparation (EVENT_INGAME_TOOLTIP_CHECK_CONDITION, raised by the lane master) at most
// one of the oil-zone and ball-change tips and at most one of the glove and shoes tips show, for
// kShowSeconds or until aiming starts (EVENT_INGAME_TOOLTIP_DISAPPEAR). A tip is eligible while its
// count is below m_iMaxCountDisplayTooltip; when both of a pair are, the game's seeded generator
// (platform::GameRandom) picks one, each half of the time. Each showing adds 1 to the tip's count;
// using the tip's button stores kCountWhenUsed (the limit when the scene sets a higher one), so it
// never shows again. No tip shows before the two
// first-run tutorials are done ("TutorialStep" 2 or more); glove and shoes only in server-run games
// (IsMultiPlay). The pin-box tip shows in 1-vs-1 games until the player's ball has entered a box
// once ("ToolTip_PinBox" 0), and only while "TutorialStep" is 2 or less: kPinBoxDelay after a box
// becomes active within the showing time. Game time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/match/items/ItemStateMgr.h"

#include <string_view>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;

class IngameTooltipMgr : public Component
{
    ZORVO_CLASS(IngameTooltipMgr, Component)

public:
    static constexpr float kShowSeconds = 3.0f;
    static constexpr float kPinBoxDelay = 0.1f; // s after a box becomes active
    static constexpr int kCountWhenUsed = 5; // stored when the tip's button is used (or the limit, if higher)

    int m_iMaxCountDisplayTooltip = 5;
    Handle<UIAppearCtrl> m_scriptAppear_Oilzone, m_scriptAppear_BowlChange, m_scriptAppear_Glove,
        m_scriptAppear_Shoes;
    Handle<SceneObject> m_objPinBoxToolTip; // carries ToolTipCtrl_PinBox

    int m_iCountOilzone = 0, m_iCountBowlChange = 0, m_iCountGlove = 0, m_iCountShoes = 0,
        m_iCountPinBoxGet = 0;
    bool m_bShowCondition_Oilzone = false, m_bShowCondition_BowlChange = false,
         m_bShowCondition_Glove = false, m_bShowCondition_Shoes = false, m_bShowCondition_PinBox = false;

    // Stops the pending steps, hides the four button tips and clears the flags (the pin-box tip's
    // object is left as it is).
    void Initialize();
    void CheckTooltipCondition();
    // The preference key of a button tip.
    static std::string_view KeyOf(eTOOLTIP_BUTTON eButton);

    void EVENT_INGAME_TOOLTIP_CHECK_CONDITION();
    void EVENT_INGAME_TOOLTIP_DISAPPEAR();
    void EVENT_TOOLTIP_BUTTON_CLICKED(eTOOLTIP_BUTTON eClickedBtn);

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    UIAppearCtrl* AppearOf(eTOOLTIP_BUTTON eButton) const;
    void HideTips();
    // Shows one tip and counts the showing.
    void ShowTip(eTOOLTIP_BUTTON eButton);
    Routine WaitPinBox();
    Routine HideLater();
};
} // namespace zorvo
