/*
 * Assigns the two rows to the players by turn order and updates them each time the board is shown.
 * Activate switches the root on, runs the appear control and starts UpdateRows, which advances the
 * top row first and the bottom row after a delay.
 */
#include "game/ingame_ui/UIScoreBoardMgr.h"

#include "engine/core/SceneObject.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/UIScoreBoardCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(UIScoreBoardMgr, )

void UIScoreBoardMgr::Initialize(const std::string& nameTop, const std::string& nameBottom, int iLocalTurn)
{
    UIScoreBoardCtrl* top = m_scriptBoard_Top.Get();
    UIScoreBoardCtrl* bottom = m_scriptBoard_Bottom.Get();
    // A local turn of 0 puts the local player in the top row, any other value in the bottom one;
    // colour and picture follow the player, not the row.
    const bool meBelow = iLocalTurn != 0;
    if (top)
        top->Initialize(!meBelow, meBelow ? eSCORE_BOARD_COLOR::RED : eSCORE_BOARD_COLOR::BLUE, nameTop,
                        meBelow ? m_sprPicture_Rival : m_sprPicture_Mine);
    if (bottom)
        bottom->Initialize(meBelow, meBelow ? eSCORE_BOARD_COLOR::BLUE : eSCORE_BOARD_COLOR::RED, nameBottom,
                           meBelow ? m_sprPicture_Mine : m_sprPicture_Rival);
}

void UIScoreBoardMgr::Activate(bool inActive)
{
    if (SceneObject* root = m_objRoot.Get())
        root->SetActive(inActive);
    if (!inActive)
        return;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear(kShowSeconds);
    // Stopping the earlier pass keeps two of them from updating the rows at once.
    StopRoutine(m_update);
    if (GetSceneObject().ActiveInHierarchy())
        m_update = StartRoutine(UpdateRows());
}

Routine UIScoreBoardMgr::UpdateRows()
{
    if (UIScoreBoardCtrl* top = m_scriptBoard_Top.Get())
        top->UpdateTotalScore();
    co_await WaitSeconds{kBottomRowDelay};
    if (UIScoreBoardCtrl* bottom = m_scriptBoard_Bottom.Get())
        bottom->UpdateTotalScore();
}
} // namespace zorvo
