#pragma once
// The match state machine of one lane. Each (state, mode) pair is its own routine, named
// "<STATE>_STATE_<MODE>" with "<STATE>_STATE" as the fallback, started by NextState; a mode start
// sets the mode and PREFARE_GAME and the resting routine hands over on its next frame.
//
// It lives on a lane-master object that outlasts the alley scenes (the game master reaches it
// before an alley is loaded), beside its frame manager and aim arrow and the bowlers it adds; the
// lane-local events it raises go to that object, where the lane's cameras and recorders sit.
// BindLane() attaches it to the lane root of the loaded alley: the lane's pins and lane data are
// there, and the ball's lane events (gutter, pit, sensors) come from there.
//
// ZorvoLaneMaster.cpp holds the enumerations, the mode starts and predicates, the bowler access, the
// ball spawn and change, aiming set-up and feedback, the offline scoring hand-off, the handlers of
// lane, ball and tutorial events and the forced end; the routines sit one file per game
// (ZorvoLaneMasterTrain/Single/Tutorial.cpp, ZorvoLaneMasterPvp*.cpp for the server-run games), the
// steps they share and the routines two offline games have alike in ZorvoLaneMasterSteps.cpp, the turn clocks
// in ZorvoLaneMasterTimers.cpp and the table of handlers and routines in ZorvoLaneMasterTable.cpp. Main
// thread only.
//
// The server-run games (PVP and death match, STRIKE, SPARE) never advance on their own between
// turns: their routines wait on flagPVP, which the handlers of the server's game messages set and
// clear. Every wait a state routine starts is its child: stopping the state's routine (the forced
// end) stops its waits too.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "game/core/WyState.h"
#include "game/data/DataEnums.h"
#include "game/lane/ZorvoBallSensor.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoPlayer.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <bitset>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class SceneObject;
class ItemBoxMgr;
class ZorvoBall;
class ZorvoCameraControl;
class ZorvoFrameManager;
class ZorvoLaneInfo;
class ZorvoPin;
class ZorvoPinManager;
class ZorvoPlayer;
class ZorvoShootArrow;

// looked up by name: keep as written (the routine names are made of these)
ZORVO_ENUM(ZorvoLaneState, NONE, IDLE, WAIT_GAME_START, PREFARE_GAME, PREFARE_FRAME, PREFARE_TURN,
           PREFARE_ROLL, CONTROL_READY, CONTROL_MOVE, CONTROL_SPIN, ROLL, HIT, RESULT, REPLAY, ROLL_FINISH,
           TIME_OVER, END_ROLL, END_TURN, END_FRAME, END_GAME, END)
ZORVO_ENUM(ZorvoLaneMode, TRAIN, SINGLE, PVP, DEATHMATCH, STRIKE, SPARE, TOURNAMENT, TUTORIAL, END)
ZORVO_ENUM(ZorvoGameResult, WIN, LOSE, DRAW, END)
ZORVO_ENUM(ZorvoPvpFlag, LOCAL_TURN, WAIT_TURN_PACKET, WAIT_ROLL_RESULT, NEED_CLEAR_PIN, NEED_TURN_NEXT,
           NEED_FRAME_NEXT, NEED_GAME_END)

class ZorvoLaneMaster : public WyState<ZorvoLaneState>
{
    ZORVO_CLASS(ZorvoLaneMaster, WyState<ZorvoLaneState>)

public:
    using State = ZorvoLaneState;
    using Mode = ZorvoLaneMode;
    using GameResult = ZorvoGameResult;
    using PVP_FLAG = ZorvoPvpFlag;

    static constexpr float constTimeScaleNormal = 1.0f, constTimeScaleHit = 1.0f,
                           constTimeScaleReplay = 1.25f;
    static constexpr float constTimeScaleNormalSingle = 1.0f, constTimeScaleHitSingle = 1.25f,
                           constTimeScaleReplaySingle = 1.25f;
    static constexpr float constTimeScaleNormalPVP = 1.0f, constTimeScaleHitPVP = 1.0f,
                           constTimeScaleReplayPVP = 1.25f, constTimeWaitTurnPacketNoti = 3.5f;
    static constexpr int kTutorialBallId = 10502;
    static constexpr int kDefaultPinId = 30001;

    Mode modeGame = Mode::END;
    bool isActive = false;
    GameResult gameResult = GameResult::END;
    Handle<SceneObject> transfromBallSpawn;
    Handle<SceneObject> transfromBallControl;
    std::vector<Handle<SceneObject>> arrayTransformPin;
    glm::vec3 rollPosition{0.0f};
    Handle<ZorvoBall> scriptBall;
    bool isBallDead = false;
    bool isTimeout = false;
    bool isGutter = false;
    int playerTotal = 1;
    int frameTotal = 3;
    int totalPin = 10;
    int turnCurrent = 0;
    std::map<int, Handle<ZorvoPlayer>> dicPlayer;
    static inline ZorvoLaneMaster* Static = nullptr;
    bool IsDeathMatchMode = false;
    bool IsDoubleMode = false;
    int DoubleModeCount = 1;
    eBALL_SEQUENCE m_eCurSequence = eBALL_SEQUENCE::FIRST;
    Handle<SceneObject> m_objShadowProjector;    // the ball's shadow, made with the first ball
    static constexpr float kShadowLift = 0.003f; // m: the shadow's height over the floor
    float timeScaleOldPVP = 1.0f;
    std::bitset<8> flagPVP;
    int pvpLocalTurn = 0;
    int pvpCurrentFrame = 0;
    int pvpRecentDeadPins = 0;
    ZorvoFrameResult pvpRecentResult = ZorvoFrameResult::NONE;
    std::map<int, int> dicPVPStrikeCount;
    float WaitRivalRemainTime = 10.0f;
    float timeScaleOldSingle = 1.0f;
    int m_iSpareCount = 0;
    std::vector<int> m_listPinNo;
    bool m_bUserDecidedWatchVideoOrNot = false;
    bool m_bTimeout = false;
    int iPinAmount = 0;
    float timeScaleOld = 1.0f;
    static inline int FrameCurrent = 0;
    bool IsSpinStateInitialized = false;
    bool IsCollectPos = false;
    bool m_bRollStarted = false;
    // The pin manager of the networked game (set by its start); the routines fall back on the lane's.
    Handle<ZorvoPinManager> m_scriptPinManager;
    // The item boxes of a PVP game or death match: made from this template under the lane root at
    // the game's start (a later start replaces them), gone with the alley.
    std::string m_templateItemBoxMgr;
    Handle<ItemBoxMgr> m_scriptItemBoxMgr;

    // The lane root of the loaded alley (its ZorvoLaneInfo and ZorvoPinManager).
    Handle<SceneObject> laneRoot;
    // The time scale, automatic simulation and ball-layer ignores found when aiming first switched
    // them; IDLE and the forced end put them back.
    float timeScaleAtRest = 1.0f;

    // ---- the lane ------------------------------------------------------------------------------
    // Attaches to a lane root (null: the first ZorvoLaneInfo of the loaded scenes). Returns it.
    SceneObject* BindLane(SceneObject* root = nullptr);
    ZorvoLaneInfo* GetLaneInfo() const;
    ZorvoPinManager* GetPinManager() const;
    ZorvoShootArrow* GetArrow() const;
    ZorvoFrameManager* GetFrameManager() const;
    SceneObject* LaneObject() const; // where lane-local events go

    // The camera shots raised with EVENT_CAMERA_STATE (the lane camera's state numbers).
    static constexpr int kShotPrefare = 0, kShotReady = 1, kShotControlMove = 2, kShotControlSpin = 3,
                         kShotShootReady = 5, kShotHit = 13;
    void CameraShot(int shot);

    // ---- modes ---------------------------------------------------------------------------------
    void PlayModeTraining();
    void PlayModePvsAI();
    void PlayModeTutorial();
    void PlayModePVP() { PlayMode(Mode::PVP); }
    void PlayModeDEATHMATCH() { PlayMode(Mode::PVP); }
    void PlayModeSTRIKE() { PlayMode(Mode::STRIKE); }
    void PlayModeSPARE() { PlayMode(Mode::SPARE); }
    void PlayMode(Mode mode);
    void SetGameMode(Mode mode) { modeGame = mode; }

    bool IsTrain() const { return modeGame == Mode::TRAIN; }
    bool IsTutorial() const { return modeGame == Mode::TUTORIAL; }
    bool IsPVP() const { return modeGame == Mode::PVP; }
    bool IsPVPOrDeathMatch() const { return modeGame == Mode::PVP || IsDeathMatchMode; }
    bool IsDeathMatch() const { return IsDeathMatchMode; }
    bool IsMultiPlay() const;
    bool IsMultiPlayTogether() const;
    bool IsMultiPlaySingle() const { return modeGame == Mode::STRIKE || modeGame == Mode::SPARE; }
    bool IsStrikeMode() const { return modeGame == Mode::STRIKE; }
    bool IsSpareMode() const { return modeGame == Mode::SPARE; }
    bool IsEventMode() const;

    bool IsGutter() const { return isGutter; }
    int TotalFrame() const { return frameTotal; }
    void SetTotalFrame(int frames) { frameTotal = frames; }
    eBALL_SEQUENCE CurSequence() const { return m_eCurSequence; }
    bool IsActive() const { return isActive; }
    bool IsTimeOut() const { return isTimeout; }
    int GetSpareCount() const { return m_iSpareCount; }
    int GetPinAmount() const { return iPinAmount; }
    const std::vector<int>& GetSpawnedPinList() const { return m_listPinNo; }
    bool IsLastTurn() const { return turnCurrent >= playerTotal; }
    bool IsLastFrame() const { return pvpCurrentFrame == frameTotal; }
    void SetLaneActive(bool active);
    bool GetPVPFlag(PVP_FLAG flag) const { return flagPVP.test(static_cast<size_t>(flag)); }
    void SetPVPFlag(PVP_FLAG flag, bool on) { flagPVP.set(static_cast<size_t>(flag), on); }
    bool IsLocalTurn() const { return GetPVPFlag(PVP_FLAG::LOCAL_TURN); }
    // The rolling bowler of a networked turn: the local slot on the local turn, else the other one.
    void DecideTurnActivePVP() { turnCurrent = IsLocalTurn() ? pvpLocalTurn : (pvpLocalTurn == 0 ? 1 : 0); }
    void DecideTurnActiveSTRIKE() { DecideTurnActivePVP(); }
    void DecideTurnActiveSPARE() { turnCurrent = 0; }
    // The networked game's pin manager, else the lane's.
    ZorvoPinManager* NetPinManager() const;

    // ---- bowlers -------------------------------------------------------------------------------
    ZorvoPlayer* ActivePlayer();
    void SetStatePlayerActive(ZorvoPlayer::State state);
    ZorvoPlayer::State GetStatePlayerActive();

    // ---- ball and aiming ---------------------------------------------------------------------
    // The active bowler's ball of the current sequence at the spawn point. A ball id without a
    // template is refused: nothing is spawned and false is returned.
    bool InstantiateBowl();
    bool InstantiateBowl_Tutorial();
    SceneObject* GetBall() const;
    void IgnoreBallCollision(bool ignore);
    void InitSpinState();
    void ExitSpinState();
    // The release: a preview run still going stops where it is (ExitSpinState then disables it).
    void StopPreview();
    void UpdateArrowOnSpin();
    void UpdateShakeOnSpin();
    int CalculateRPM();
    void ReportRollResultClassic();
    // What a roll's end leaves: the ball (forgotten by the replay recorder) and, unless keepShadow,
    // its shadow.
    void RemoveRolledBall(bool keepShadow);
    void ForceGoBackToReadyState();
    void IncreaseSpareCount();
    // The ball and its shadow go.
    void DestroyBall();
    // A PVP game's item boxes: any earlier manager goes, a new one is made from the template under
    // the lane root (the built-in one when the template is not registered) and initialised.
    ItemBoxMgr* MakeItemBoxes();
    // Puts back the time scale, automatic simulation and ball-layer collisions of the rest state.
    void RestoreRestPhysics();

    // ---- bus ---------------------------------------------------------------------------------
    void EVENT_LOAD_CLUB_DONE();
    void EVENT_FORCE_GAME_END();
    void EVENT_HIT_PIN(ZorvoPin* pin);
    void EVENT_HIT_GUTTER();
    void EVENT_HIT_BASEMENT_BALL(SceneObject* object);
    void EVENT_HIT_DECK_BACKBOARD(SceneObject* object);
    void EVENT_BALL_SENSOR_TRIGGER_ENTER(ZorvoBallSensorKind kind);
    void EVENT_INSTANTIATE_FOR_CHANGE_BOWL(int ballId);
    void EVENT_TUTORIAL_WRONG_RELEASE(int errorType);
    void EVENT_TUTORIAL_CORRECT_POSITION_PULL(bool correct) { IsCollectPos = correct; }
    void EVENT_TUTORIAL_CORRECT_POSITION_SIDEMOVE(bool) {}
    void EVENT_TUTORIAL_CORRECT_POSITION_HOOK(bool) {}

    // ---- the server's game messages (ZorvoLaneMasterNet.cpp) ------------------------------------
    void EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool, const Value&) {}
    void EVENT_NET_GAME_START(int localSlot);
    void EVENT_NET_GAME_UPDATE_FRAME(int frame);
    void EVENT_NET_GAME_START_TURN(int frame);
    void EVENT_NET_GAME_WAIT_TURN(int frame);
    void EVENT_NET_GAME_ACTION_READY(int slot);
    void EVENT_REFRESH_REMAIN_TIME(float remainingSeconds);
    void EVENT_NET_GAME_ACTION_PINS(int deadPins, const std::vector<int>& standing, int frame);
    void EVENT_NET_GAME_ACTION_TIMEOUT(int slot);
    void EVENT_NET_GAME_END_TURN() {}
    void EVENT_NET_GAME_END(int result);
    void EVENT_NET_GAME_UPDATE_MARK(int slot, int frame, int index, const std::string& mark, int predicted);
    void EVENT_NET_GAME_UPDATE_SCORE(int slot, int frame, int score);
    void EVENT_NET_GAME_WAIT_RIVAL(bool wait);
    void EVENT_SET_PIN_SPARE_MODE(const std::vector<int>& pins);
    void EVENT_NET_RECEIVE_GAME_VIEW_AD_BONUS() { m_bUserDecidedWatchVideoOrNot = true; }
    // What the session layer adds beside the two networked bowlers at a game's start: its sync
    // sender, then its sync receiver (registered with the session by the bus); they go with the
    // bowlers.
    static inline std::function<std::vector<Handle<Component>>(ZorvoLaneMaster&)> addNetSync;
    std::vector<Handle<Component>> netSyncComponents;
    // The stage being played, for the analytics of the server's messages (the selected stage).
    static int SelectedStage();

    // The mode-aware routine choice.
    void NextState() override;

    // Every mode's game preparation first: the stored results and totals of the game before are
    // dropped, so this game's end shows only its own.
    static void ForgetLastGameResults();

    // ---- steps the practice and training routines share --------------------------------------
    // The ball's spawn and control points and the pin spots, from the lane's ZorvoLaneInfo (kept as
    // they were when it has none).
    void TakeLanePoints();
    // The frame keeper set up for frameTotal frames and one turn for each of the playerTotal bowlers.
    void InitializeFramesForEveryPlayer();
    // The frame number on show and the rack set up.
    void ShowFrameAndRack();
    // The cameras learn where the head pin stands (the first pin spot).
    void AimCamerasAtHeadPin();
    // The active bowler gets the turn (rack set up, ball alive again); the state is left. Returns
    // the active bowler, or null.
    ZorvoPlayer* BeginTurnReady();
    // Rack set up (announced on the front display when announceRack), then a fresh ball at the
    // spawn point and the state entered.
    void BeginRollReady(bool announceRack, bool tutorialBall = false);
    // Broadcasts and returns where the ball is held before the aim.
    glm::vec3 AnnounceControlPosition();
    // The mode's stop check of the aiming states: a server game end leads to END_ROLL, an offline
    // time-out (SINGLE, TRAIN) to TIME_OVER; the tutorial waits for its player.
    void StopCheckAiming();
    // One tick of the aim / side-move / hit states: each picks the next state.
    void StepControlReady();
    void StepControlMove(bool followOnlyWhileMoving);
    void StepHit(float& timeAccum, float settle, float forced, ZorvoPinManager* pins);
    // The spin state's pieces every game's CONTROL_SPIN routine is made of. EnterControlSpin enters
    // the state (spin camera, shoot position, and the item button hidden when hideItemButton); the
    // caller then starts the spin aids (InitSpinState) as its game wants. HoldSpinStart puts the arrow
    // at the roll position and returns the ball's rotation, which LeaveControlSpin puts back when
    // restoreRotation. FollowSpin is one tick of the aim: the ball follows the bowler's hand, the
    // arrow and the shake follow the spin (when showAim), and a pull back leads to CONTROL_MOVE.
    // ReleaseSpin is the throw leaving the aim: the turn clock `timer` stops (none when empty), ROLL
    // is next and the preview stops.
    void EnterControlSpin(bool hideItemButton);
    glm::quat HoldSpinStart();
    void FollowSpin(ZorvoPlayer& p, bool showAim);
    void ReleaseSpin(std::string_view timer);
    void LeaveControlSpin(const glm::quat& rotation, bool restoreRotation);
    // Settles the rack, scores the roll and shows its result offline; returns the frame keeper.
    ZorvoFrameManager* ShowRollResultOffline();
    // Enters an offline game's END_ROLL: its turn clock stops and, in the item games (itemUi), the
    // pin guide and the item buttons go off.
    void EnterEndRollOffline(bool itemUi);
    // After a game's end: the rack set up again and the frames forgotten.
    void ResetLaneAfterGame();
    // The next bowler's turn (or the end of the frame after the last), rack cleared; leaves the state.
    void FinishTurn();
    // The next frame (or the end of the game after the last); leaves the state.
    void FinishFrame();

    // ---- routines ----------------------------------------------------------------------------
    // States whose routine is the same in two offline games (registered under both names).
    Routine OfflineControlReady(); // the aim position of the practice game and the tutorial
    Routine OfflineControlMove();  // the side move of the practice game and the tutorial
    Routine OfflineRoll();         // the roll of the training game and the tutorial
    Routine OfflineHit();          // the hit of the training game and the tutorial
    Routine OfflineResult();       // the result of the training game and the tutorial
    Routine OfflineRollFinish();   // the roll's finish in the training game and the tutorial
    Routine OfflineEndFrame();     // the frame's end in the training and the practice game
    // The hit of every game; games differ in their hit time scale, their settle and forced-result
    // times (seconds), the music's return and whose pins they watch (the server game's own rack,
    // when netPins).
    Routine PlayHit(bool recoverBgm, float hitTimeScale, float settle, float forced, bool netPins = false);
    // What one game's aim (CONTROL_SPIN) does beside what every game's does. PlayControlSpin runs
    // enter, places the arrow (HoldSpinStart), runs held, then every tick until the state changes:
    // FollowSpin (with the arrow and shake when showAim says so), followed, and on the release the
    // turn clock `timer` stopped (ReleaseSpin), the throw rolled unless dropThrow says otherwise and
    // the loop left; otherwise the mode's stop check (StopCheckAiming) and the spin rate shown (by
    // the active lane only, unless rpmAlways). Leaving puts the ball's rotation back (not after a
    // release when keepRotationOnRelease), runs left and starts the next state. Empty steps do
    // nothing (an empty showAim is yes).
    struct SpinSteps
    {
        std::function<void()> enter = {}; // enters the state (EnterControlSpin) and starts the spin aids
        std::function<void()> held = {};
        std::function<bool()> showAim = {};
        std::function<void()> followed = {};
        std::string_view timer = {};
        std::function<bool()> dropThrow = {};
        bool rpmAlways = false;
        bool keepRotationOnRelease = false;
        std::function<void()> left = {};
    };
    Routine PlayControlSpin(SpinSteps steps);
    // The side move of every game: the tool tip hidden (hideTooltip), the mode's score boards put
    // away, the ball following the bowler (only while it moves, when followOnlyWhileMoving).
    Routine PlayControlMove(bool hideTooltip, bool followOnlyWhileMoving);
    // The result of every offline game: the time scale it keeps put back.
    Routine PlayResult(float ZorvoLaneMaster::*restoreTimeScale);
    Routine RoutineWaitScaled(float time);
    Routine RoutineWaitUnscaled(float time);
    // Waits while the flag is set (until a server message clears it or the game ends); past
    // inNotiTime seconds of real time the wait-for-the-rival notice shows on every tick, except in
    // SPARE; it is hidden once at the end.
    Routine RoutineWaitChangeFlag(PVP_FLAG inFlag, float inNotiTime);
    Routine NONE_STATE();
    Routine IDLE_STATE();
    Routine PREFARE_GAME_STATE_TRAIN();
    Routine PREFARE_FRAME_STATE_TRAIN();
    Routine PREFARE_TURN_STATE_TRAIN();
    Routine PREFARE_ROLL_STATE_TRAIN();
    Routine CONTROL_READY_STATE_TRAIN();
    Routine CONTROL_MOVE_STATE_TRAIN();
    Routine CONTROL_SPIN_STATE_TRAIN();
    Routine REPLAY_STATE_TRAIN();
    Routine END_ROLL_STATE_TRAIN();
    Routine END_TURN_STATE_TRAIN();
    Routine END_GAME_STATE_TRAIN();
    Routine TIME_OVER_STATE_TRAIN();

    // The practice game against the computer rival.
    Routine PREFARE_GAME_STATE_SINGLE();
    Routine PREFARE_FRAME_STATE_SINGLE();
    Routine PREFARE_TURN_STATE_SINGLE();
    Routine PREFARE_ROLL_STATE_SINGLE();
    Routine CONTROL_SPIN_STATE_SINGLE();
    Routine ROLL_STATE_SINGLE();
    Routine HIT_STATE_SINGLE();
    Routine RESULT_STATE_SINGLE();
    Routine REPLAY_STATE_SINGLE();
    Routine ROLL_FINISH_STATE_SINGLE();
    Routine END_ROLL_STATE_SINGLE();
    Routine END_TURN_STATE_SINGLE();
    Routine END_GAME_STATE_SINGLE();
    Routine TIME_OVER_STATE_SINGLE();

    // The server-run games: one routine per state serves PVP, STRIKE and SPARE (registered under each
    // mode's name) and branches on the mode where their rules differ.
    Routine NetPrefareGame();
    Routine NetWaitGameStart();
    Routine NetPrefareFrame();
    Routine NetPrefareFrameSpare();
    Routine NetPrefareTurn();
    Routine NetPrefareRoll();
    Routine NetControlReady();
    Routine NetControlMove();
    Routine NetControlSpin();
    Routine NetRoll();
    Routine NetHit();
    Routine NetResult();
    Routine NetReplay();
    Routine NetRollFinish();
    Routine NetEndRoll();
    Routine NetEndTurn();
    Routine NetEndFrame();
    Routine NetEndGamePVP();
    Routine NetEndGameSTRIKE();
    Routine NetEndGameSPARE();
    Routine NetTimeOver();
    // The spare fallback rack: one pin of 1..4 and one of 6..9. Seeded for repeatable tests.
    static std::mt19937& SpareRandom();
    static constexpr float kSpareRackWait = 5.0f; // s of game time before the fallback rack

    // The guided first game.
    Routine PREFARE_GAME_STATE_TUTORIAL();
    Routine PREFARE_FRAME_STATE_TUTORIAL();
    Routine PREFARE_TURN_STATE_TUTORIAL();
    Routine PREFARE_ROLL_STATE_TUTORIAL();
    Routine CONTROL_SPIN_STATE_TUTORIAL();
    Routine REPLAY_STATE_TUTORIAL();
    Routine END_ROLL_STATE_TUTORIAL();
    Routine END_TURN_STATE_TUTORIAL();
    Routine END_FRAME_STATE_TUTORIAL();
    Routine END_GAME_STATE_TUTORIAL();
    Routine TIME_OVER_STATE_TUTORIAL();
    // The tutorial's deferred aiming set-up (pull practice: once the ball is on target).
    Routine RoutineInitSpinState();
    // After a wrong release: fDelay s later the bowler rests and the aiming state hands over to
    // END_ROLL.
    Routine RoutineDelayedReset(float fDelay);

    // What the lane asks of the in-lane tutorial, which sets these when it starts; until then the
    // tutorial stands at its first step and sends no analytics.
    struct TutorialLink
    {
        std::function<int()> step; // the tutorial's step: START 0 .. END 16
        // A one-time analytics event (login parameter, empty result) and its attribution event.
        std::function<void(std::string_view event, std::string_view attribution)> analytics;
    };
    static inline TutorialLink tutorial;
    static constexpr int kTutorialStart = 0, kTutorialPullShow = 1, kTutorialPullShoot = 4,
                         kTutorialResult = 14, kTutorialEnd = 16;
    static int TutorialStepNow() { return tutorial.step ? tutorial.step() : kTutorialStart; }
    static bool IsPullPractice() { return TutorialStepNow() >= 1 && TutorialStepNow() <= 4; }
    static bool IsHookPractice() { return TutorialStepNow() >= 8 && TutorialStepNow() <= 11; }

    // ---- turn clock ----------------------------------------------------------------------------
    // The practice game's clock, restarted by name at every roll: sets isTimeout at the first tick
    // whose counted time exceeds the stage's turn time.
    Routine RoutineTimeCheck();
    static constexpr float kDefaultTurnTime = 20.0f; // s, when the stage table has none
    float turnTimeOverride = 0.0f;                   // s; above 0 it replaces the stage's turn time
    float TurnTimeLimit() const;
    // The clock of PVP, death matches and STRIKE: counts the turn (fRemainTime, or the stage's
    // turn time when 0) for the display and forces TIME_OVER 3 s past it, in case the server's
    // timeout does not come. Restarted by the server's ready message and by a rejoin.
    Routine RoutineTimeCheckPVP(float fRemainTime);
    // The spare challenge's clock on the player's card, read from spareRemainedTime each tick.
    Routine RoutineTimeCheckSPARE();
    // Stop the clock of that name and start it again.
    void RestartTimeCheckPVP(float fRemainTime);
    void RestartTimeCheckSPARE();
    static constexpr float kPvpTimeoutGrace = 3.0f; // s past the limit before the lane gives up
    // The spare challenge's remaining seconds as its screen counts them down (set by that screen).
    std::function<float()> spareRemainedTime;
    // The practice game's outcome from the two running totals (the player is turn 0).
    GameResult JudgePractice() const;
    // The replay asks for five cameras; the lane offers as many as its camera director has.
    static constexpr int kReplayCameraCount = 5;
    int ReplayCameraCount() const;
    // The lane's camera director, when it has one.
    ZorvoCameraControl* CameraControl() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class T> T* AddPlayer(int turn, int firstBall, int secondBall, int pin, bool setPin);
    bool SpawnBall(int id, bool tutorial);
    void DestroyPlayers();
    void Enter();
    void Exit();
    void RegisterLaneEvents(SceneObject* root);
    void SaveRestPhysics();
    Routine TimeOverOffline();
    void RemoveBallKeepShadow();
    bool m_restSaved = false;
};
} // namespace zorvo
