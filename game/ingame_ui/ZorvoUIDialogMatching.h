#pragma once
// The match-making screen of an online 1-vs-1 game, a queued dialog (MATCHING). It shows the stage,
// my card with my stake, a searching card for the rival, a cancel button and the pot; once the session
// has reported both a rival (EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS) and the entry into the game room
// (EVENT_NET_ENTER_GAME_STATE), in either order, it fills the rival card and plays the betting
// animation: both stakes count down into the pot over 2 s. In the tutorial it stages the same screen
// against the computer rival and then asks for the tutorial stage. It talks only through bus events.
//
// The component sits on an object that stays active; `root` (its child) is what shows. The dialog does
// not close itself: the lobby's leaving its match state closes it through the queue. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/shell/ZorvoUIDialogBase.h"

#include <cstdint>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
class ZorvoUIGameMatchPlayer;
namespace ui
{
class Button;
class Text;
} // namespace ui

class ZorvoUIDialogMatching : public ZorvoUIDialogBase
{
    ZORVO_CLASS(ZorvoUIDialogMatching, ZorvoUIDialogBase)

public:
    static constexpr int kTutorialStage = 10000;
    static constexpr int kDefaultStage = 10001;
    static constexpr float kBetDelay = 0.5f;   // s before the stakes fly
    static constexpr float kBetSeconds = 2.0f; // s of the count into the pot
    static constexpr float kTutorialWait = 1.0f, kTutorialStageDelay = 3.0f;

    Handle<ui::Text> textChannelName, textAlleyName;
    Handle<SceneObject> m_objGreatChallenge; // the double-stake caption
    Handle<ZorvoUIGameMatchPlayer> playerL, playerR;
    Handle<ui::Button> buttonCancel;
    Handle<ui::Text> textEntryFee; // the pot
    Handle<SceneObject> rootReward, rootCoinFly;
    Handle<UIAppearCtrl> m_scriptAppearCtrl; // optional: the closing animation
    int64_t dealCoinAmount = 0;              // one player's stake
    static inline bool IsMatchComplete = false;
    bool m_bRivalInfoSetted = false, m_bBetMoneyInfoSetted = false;

    ZorvoUIDialogMatching() { typeDialog = Type::MATCHING; }

    void Activate(bool isActive) override;
    void Disappear() override;
    void OnCancel();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_MATCH_WAIT();
    void EVENT_NET_RECEIVE_MATCH_MAKING_SUCCESS();
    void EVENT_NET_ENTER_GAME_STATE();
    void EVENT_NET_MATCH_COMPLETE();
    void EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite);
    void EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite);
    void EVENT_MATCH_CANCEL();

    Routine WaitRoutine();
    Routine BettingAnimation();
    Routine TutorialComplete();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowCancel(bool on);
    void SetPot(int64_t pot);
    RoutineHandle m_wait, m_betting, m_tutorial;
};
} // namespace zorvo
