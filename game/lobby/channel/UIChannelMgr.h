#pragma once
// The stage carousel: the lobby's channel screen and its way into every online game. One card per
// open stage of the server's alley table (UIChannelCtrl), in table order, 500 canvas units apart;
// the card in the middle has the focus and its stage is the selected stage of the data model.
//
// Each showing rebuilds the cards from the data model and puts the focus on the first focus
// (CheckLastSelectableStage): the highest stage of the player's open tours whose entry fee is below
// the player's coins (compared in 64 bits), else the first stage. A drag (SwipeMgr) moves the cards
// with the finger; where it ends decides the focus (SwipeFocus); the arrows move it by one.
//
// The carousel registers on the bus when it is made and leaves it the first time it is hidden; it
// does not register again (so the match-making cancel only keeps the focus while it still listens).
// Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvo
{
namespace ui
{
class Button;
class Text;
} // namespace ui
class UIAppearCtrl;
class UIChannelCtrl;

class UIChannelMgr : public Component
{
    ZORVO_CLASS(UIChannelMgr, Component)

public:
    static constexpr float m_fSlotSpaceBetween = 500.0f;
    static constexpr float m_fSlotScaleNotFocused = 0.6f;
    static constexpr float kInputDelaySeconds = 0.3f;
    static inline int m_iMinIndex = 0; // -1 while an event card stands left of the stages

    // The focus a drag's total (canvas units, positive when the finger went left) gives from `focus`,
    // kept within [minIndex, maxIndex]: whole card spaces, then one more for a remainder past half.
    static int SwipeFocus(int focus, float fTotalDelta, int minIndex, int maxIndex);
    // The first-focus rule over fees in stage-index order (see above); 0 without stages.
    static int FirstFocus(int64_t coins, int openStageCount, const std::vector<int64_t>& fees);
    // The same on the data model: the index of the stage the carousel first focuses.
    static int CheckLastSelectableStage();
    // The entry fee of a stage id, 0 when the table has none.
    static int64_t StageFee(int iStageID);
    // Asks the lobby for MATCH and starts match-making once its matching dialog is open (a pairing
    // that came earlier would be missed by the dialog); at once when there is no lobby manager.
    static void StartMatchMaking();

    Handle<SceneObject> m_objRootInstantiateSlot; // the cards' parent; the manager's own object if unset
    std::function<UIChannelCtrl*(SceneObject& parent, int index)> m_stageCardTemplate;
    Handle<ui::Text> m_textTrophyCount;
    std::vector<Handle<UIChannelCtrl>> m_scriptChannels;
    Handle<ui::Button> m_buttonLeft, m_buttonRight, m_buttonTrain, m_buttonPlayWithFriend;
    float m_fToolTipShowTime = 3.0f;
    Handle<UIAppearCtrl> m_scriptAppearToolTip_TotalStar;
    bool m_bInputAllowed = true;
    bool m_bIsSwiping = false;
    int m_iEventCount = 0;
    bool m_bCameFromMatch = false;
    int m_iTotalStageCount = 0;

    int FocusedSlot() const { return m_iFocusedSlot; }
    void FocusedSlot(int value); // clamped into [m_iMinIndex, m_iTotalStageCount - 1]

    void OnPress_Left();
    void OnPress_Right();
    void OnClick_Training();
    void OnClick_BG();
    void OnClick_ToolTipTotalStar();
    void OnSwipeStart();
    void OnSwiping(glm::vec3 vDelta);
    void OnSwipeDone(float fTotalDelta);
    void CheckButtonActivateState_PlayWithFriend();
    void CheckButtonActivateState_Train();
    // Clears m_bInputAllowed for 0.3 s (nothing here starts it).
    void DelayInput();
    UIChannelCtrl* FocusedCard() const;

    // looked up by name: keep as written
    void EVENT_UI_BUTTON_MATCHING_CANCEL();
    void EVENT_TOOLTIP_CHANNEL_ACTIVATED();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static Routine GoMatchOnceMatching();
    Routine ToolTipRoutine();
    Routine InputDelay();
    void ShowArrows();
    int m_iFocusedSlot = 0;
    RoutineHandle m_toolTip;
};
} // namespace zorvo
