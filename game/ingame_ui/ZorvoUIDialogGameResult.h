#pragma once
// The result screen of an online 1-vs-1 game (and of the tutorial game against the computer rival), a
// queued dialog (GAME_RESULT). On opening it releases the game (the game master goes idle and the
// session rejoins the lobby room; in double mode only once the server has answered the stop request),
// blocks input with the overlay, counts the pot down, lets the two result cards count up and, at the
// end of my card's sequence, shows the exit button and lifts the overlay. A tap on the overlay ends the
// running timed step at its final values; the back key exits once the overlay is gone.
//
// When the server sent no result for me, my card stays hidden; the exit button then shows and the
// overlay lifts at the end of the dialog's own sequence, so the screen never locks up.
//
// The component sits on an object that stays active; `root` (its child, the appear control's disable
// target) is what shows, and the queue counts the dialog open while it is active. Coins are 64-bit.
// Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/shell/ZorvoUIDialogBase.h"

#include <cstdint>
#include <functional>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
class ZorvoUIPlayGameResultPlayer;
namespace ui
{
class Text;
}

class ZorvoUIDialogGameResult : public ZorvoUIDialogBase
{
    ZORVO_CLASS(ZorvoUIDialogGameResult, ZorvoUIDialogBase)

public:
    // Captions and notices. looked up by the string table: keep as written
    static constexpr int kTextExitTutorial = 10009, kTextExit = 10003;
    static constexpr int kTutorialStage = 10000;
    static constexpr int64_t kCoinCapNotice = 10000000000LL; // coins above the cap of 9,999,999,999
    static constexpr float kPotSeconds = 2.0f;
    static constexpr int kTutorialStepReward = 15; // eTUTORIAL_SEQUENCE2 STEP6_REWARD

    Handle<ui::Text> textCHName, textAlleyName, textExit;
    Handle<SceneObject> m_objButtonRootWin;  // hidden on opening, never shown
    Handle<SceneObject> m_objButtonRootLose; // holds the exit button
    Handle<UIAppearCtrl> m_buttonRootAppear; // its "Appear" / "DisAppear"
    Handle<ZorvoUIPlayGameResultPlayer> resultPlayerL, resultPlayerR;
    Handle<ui::Text> textRewardGold; // the pot
    Handle<SceneObject> m_objRootCoinReward;
    Handle<SceneObject> m_objCoinEffectLeft, m_objCoinEffectRight, m_objCoinEffect;
    Handle<SceneObject> m_objReward;
    Handle<UIAppearCtrl> m_scriptAppearCtrl;
    static inline bool IsActivate = false;
    int64_t m_lTotalFee = 0;
    bool m_bUserInput = false;

    // The tutorial's total score (the tutorial fills it in; 0 without).
    static inline std::function<int()> tutorialTotalScore;

    ZorvoUIDialogGameResult() { typeDialog = Type::GAME_RESULT; }

    void Activate(bool isActive) override;
    void Disappear() override;
    void ShowExitButton();
    bool CheckSomeOneHasPinEffect() const;
    bool IsExitShown() const;
    void OnClick_Exit();
    void OnClick_OpenTourMap();
    void OnClick_ReMatch();
    void OnClick_Next();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_DOUBLEMODE_STOP();
    void EVENT_NET_RECEIVE_DOUBLEMODE_GO();
    void EVENT_ON_CLICK_PREVENT_INPUT();
    void EVENT_GAME_RESULT_EXIT();
    void EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite);
    void EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite);

    Routine DialogSequence();
    Routine ExitRoutine();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine SkippableWait(float seconds);
    Routine Cards();
    Routine PotCountDown();
    RoutineHandle m_sequence, m_exitRoutine;
    bool m_bExitShown = false;
};
} // namespace zorvo
