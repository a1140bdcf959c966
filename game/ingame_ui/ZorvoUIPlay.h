#pragma once
// The in-match heads-up display: one canvas component that exists while a lane game is shown. A
// passive view: every change comes from a bus event, nearly all raised by the lane master, and it
// changes no game state except through the pause panel. It owns the two player cards (left: me,
// right: the rival), the turn, frame and arrow-control banners, the hurry-up notice with its
// tick-tock, the wait-rival and touch notices, the spin readout, the slide of the bottom panel during
// a roll and the event-mode widgets; it hands throw and game results to the banners, scores to the
// boards, and chat messages to the cards.
//
// The panels of the neighbouring screens (pause, chat, centre notices, the ball switcher and drawer,
// the consumables, the match reward block, the spare-mode timer and bonus notice) are reached through
// the hooks in `parts`, which those screens fill when they exist; an empty hook is skipped, as is
// every optional reference left unset.
//
// Hiding the HUD (HideUI) while the hurry-up notice shows also stops its looping tick-tock, which
// would otherwise go on for ever once the notice is gone. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayer.h"

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace zorvo
{
class ItemStateMgr;
class SceneObject;
class UIAppearCtrl;
class UIScoreBoardMgr;
class ZorvoUIPlayPinState;
class ZorvoUIPlayTextArrowControl;
class ZorvoUIPlayTextFrame;
class ZorvoUIPlayTextGameResult;
class ZorvoUIPlayTextThrowResult;
class ZorvoUIPlayTextTurn;
class ZorvoUIPlayUser;
class ZorvoUIScoreBoard;
namespace ui
{
class Button;
class Text;
} // namespace ui

class ZorvoUIPlay : public Component
{
    ZORVO_CLASS(ZorvoUIPlay, Component)

public:
    static constexpr float kBottomSlide = 200.0f;  // canvas units the bottom panel drops during a roll
    static constexpr float kSlideSeconds = 0.5f;   // s
    static constexpr float kHurryHideDelay = 0.5f; // s after a time-over
    static constexpr float kTouchNotiSeconds = 1.25f;
    static constexpr float kSpareHurrySeconds = 10.0f;
    // Centre notices. looked up by the string table: keep as written
    static constexpr int kNotiWaitRival = 10014;
    static constexpr int kNotiTouchedDuringRivalTurn = 19003;
    static constexpr int kRankTypeSpare = 2, kRankTypeStrike = 3; // ZorvoSocket::RANK_TYPE

    // The neighbouring screens' calls; each may be empty.
    struct Parts
    {
        std::function<void(bool)> pauseActivate; // the pause panel, shown or hidden
        std::function<void()> pauseToggleByBackButton;
        std::function<void(bool)> invenBowlActivate; // the older ball drawer
        std::function<void()> bowlSelectorInitialize;
        std::function<void()> itemStateInit; // the consumables under rootBottomCenter
        std::function<void()> rewardInitialize;
        std::function<void(const std::string&)> rewardSetReward;
        std::function<void(int textId, float autoHideSeconds)> notiShow; // 0: no auto-hide
        std::function<void()> notiHide;
        std::function<void()> spareTimerInitialize;
        std::function<void(int seconds)> bonusTimeText;
        std::function<void()> bowlChangeOpen; // the ball-change button
    };
    Parts parts;

    // Scene references (the ones the description calls optional may stay unset).
    Handle<SceneObject> rootBottom, rootBottomCenter;
    Handle<UIAppearCtrl> rootBottomCenterAppear;
    Handle<SceneObject> rootPlayLocalNoti, rootPlayRivalNoti, m_objUIRivalTurnCam, rootPlayRivalNotiOnTouch;
    Handle<SceneObject> rootNotiHurryup;
    Handle<UIAppearCtrl> rootNotiHurryupAppear;
    Handle<ui::Text> texttimeRemainHurry;
    Handle<SceneObject> rootNotiBonusTime, rootWaitRival;
    std::vector<Handle<UIAppearCtrl>> m_arrScriptAppearCtrl; // 0 and 1: the top parts
    Handle<SceneObject> buttonOilZone, navigation, buttonBowlChange;
    Handle<SceneObject> rootRPM;
    Handle<ui::Text> textRPM, textTime;
    Handle<ui::Button> buttonPause;
    Handle<ZorvoUIPlayUser> playerL, playerR;
    Handle<ZorvoUIScoreBoard> scoreBoard;
    Handle<UIScoreBoardMgr> m_scriptScoreBoardMgr, scoreBoardMgr;
    Handle<ItemStateMgr> m_scriptItemStateMgr; // the glove and shoes panel, reset by each game's start
    Handle<ZorvoUIPlayTextThrowResult> resultDisplay;
    Handle<ZorvoUIPlayTextGameResult> gameResultDisplay;
    Handle<ZorvoUIPlayTextFrame> frameDisplay;
    Handle<ZorvoUIPlayTextTurn> turnDisplay;
    Handle<ZorvoUIPlayTextArrowControl> arrowControlDisplay;
    Handle<SceneObject> chat, pause;
    Handle<SceneObject> m_scriptReward; // the reward block's object
    Handle<SceneObject> m_objBestScore;
    Handle<SceneObject> m_objStrikeModeReward, m_objStrikeModeScoreBoard, m_objStrikeModeChallengeOver;
    Handle<SceneObject> m_objSpareModeReward, m_objSpareModeScoreBoard, m_objSpareModeChallengeOver,
        m_objSpareModeTimer;

    bool isLocalTurn = true;
    glm::vec3 initPositionBottom{0.0f};

    void Initialize();
    void Refresh();
    void HideUI();
    void ShowUI();
    void ShowTopUIOnly();
    void ShowHurryupNoti(bool bShow);
    void ShowBonusTimeNoti(bool bShow, float fBonusTime);
    void InitStrikeModeUI();
    void InitSpareModeUI();

    // Handlers (see the table in the .cpp for the raisers).
    void EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode inMode);
    void EVENT_UI_SCOREBOARD_INIT(const std::string& playerNameTop, const std::string& playerNameBottom,
                                  int iLocalTurn);
    void EVENT_ACTIVE_PLAYER(bool activeLeft, bool activeRight);
    void EVENT_ACTIVE_SCORE_BOARD(bool inActive, int turnActive);
    void EVENT_ACTIVE_FRAME_SCORE_BOARD(bool inActive);
    void EVENT_ACTIVE_SCORE_BOARD_STRIKE_MODE(bool bActivate);
    void EVENT_ACTIVE_SCORE_BOARD_SPARE_MODE(bool bActivate);
    void EVENT_TURN_ACTIVE(int inTurn);
    void EVENT_TURN_ACTIVE_PVP(bool localTurn);
    void EVENT_ACTIVE_WAIT_RIVAL(bool inActive);
    void EVENT_TOUCH_ON_RIVAL_PLAY(const Value& clickPosition);
    void EVENT_TIME_CHECK_START(int inTurn);
    void EVENT_TIME_CHECK_START_PVP(bool localTurn);
    void EVENT_TIME_CHECK_START_SPARE();
    void EVENT_TIME_CHECK_UPDATE(float timeRemain, int inTurn);
    void EVENT_TIME_CHECK_UPDATE_PVP(float timeRemain, bool localTurn);
    void EVENT_TIME_CHECK_UPDATE_SPARE(float timeRemain);
    void EVENT_TIME_CHECK_END(bool isTimeover);
    void EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState);
    void EVENT_GM_STATE_EXIT(ZorvoLaneMaster::State inState);
    void EVENT_UI_SHOW_UI();
    void EVENT_UI_SHOW_TOP_UI_ONLY();
    void EVENT_UI_HIDE();
    void EVENT_FORCE_GAME_END();
    void EVENT_UI_ITEM_BUTTON_APPEAR(bool bAppear);
    void EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite);
    void EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite);
    void EVENT_UI_PAUSE_POPUP_ACTIVATE();
    void EVENT_ARROW_DIRECTION_EXACT();
    void EVENT_DISPLAY_GAMEOVER(ZorvoLaneMaster::GameResult inResult);
    void EVENT_FRAME_DISPLAY(int inFrame);
    void EVENT_FRAME_DISPLAY_OFF();
    void EVENT_FRAME_DISPLAY_PVP(int iFrame, bool bIsDeathMatch);
    void EVENT_FRAME_DISPLAY_STRIKE_MODE(int iFrame);
    void EVENT_FRAME_DISPLAY_SPARE_MODE(int iFrame);
    void EVENT_TURN_DISPLAY(ZorvoPlayer::Type playerType);
    void EVENT_TURN_DISPLAY_DEACTIVATE();
    void EVENT_THROW_RESULT(ZorvoFrameResult inResult, int strikeAccumulate, const Value& listDead,
                            int pinDisplay, bool bLocal);
    void EVENT_UI_EVENT_MODE_GAME_OVER(int eEventType);
    void EVENT_RPM_CURRENT(int inRPM);
    void EVENT_GAME_UPDATE_SCORE_MARK(int slot, int frame, int index, const std::string& mark,
                                      int predictScore);
    void EVENT_GAME_UPDATE_SCORE(int turn, int frame, int score);
    void EVENT_NET_RECEIVE_CHAT(bool isLocal, int msgId);
    void EVENT_SPARE_MODE_BONUS_TIME_ACHIEVED(float fBonusTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    ZorvoUIPlayUser* CardOfTurn(int turn) const;
    void TurnClock(ZorvoUIPlayUser* card, float timeRemain, int seconds, bool hurry);
    Routine HideHurryupLater();
    RoutineHandle m_hurryHide;
};
} // namespace zorvo
