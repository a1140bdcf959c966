// The lane master core: routine choice by state and mode, mode starts, bowler access, the lane's
// ball events gated by state, the ball spawn and change, and the forced end.

#include "engine/core/Runtime.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoLaneInfo.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoPlayerLocal.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/MatchRecorder.h"
#include "tests/support/RuntimeFixture.h"

#include <vector>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
using S = LM::State;
using M = LM::Mode;
using LaneMaster = test::MatchTest;

// These numbers also travel as plain integers: EVENT_NET_LOAD_GAME_MODE carries the mode as an
// int. Inserting or reordering an enumerator would shift them without a compile error, and this
// test is what notices.
TEST_F(LaneMaster, EnumerationsKeepTheirNumbers)
{
    EXPECT_EQ(static_cast<int>(S::WAIT_GAME_START), 2);
    EXPECT_EQ(static_cast<int>(S::PREFARE_GAME), 3);
    EXPECT_EQ(static_cast<int>(S::ROLL), 10);
    EXPECT_EQ(static_cast<int>(S::END), 20);
    EXPECT_EQ(static_cast<int>(M::TUTORIAL), 7);
    EXPECT_EQ(static_cast<int>(LM::GameResult::END), 3);
    EXPECT_EQ(static_cast<int>(LM::PVP_FLAG::NEED_GAME_END), 6);
}

// The routine is looked up by name, first with the mode as a suffix and then without it. TRAIN in
// PREFARE_GAME finds PREFARE_GAME_STATE_TRAIN, while TRAIN in IDLE falls back to IDLE_STATE.
TEST_F(LaneMaster, RoutineChoiceTakesTheModesRoutineThenThePlainOneAndStartsNothingWithoutEither)
{
    struct Case
    {
        S state;
        M mode;
        // The name left in startedMethod. It is set even when no routine of that name exists, so
        // it tells what was tried and not what runs.
        const char* started;
        bool runs;
    };
    const std::vector<Case> cases = {
        {S::PREFARE_GAME, M::TRAIN, "PREFARE_GAME_STATE_TRAIN", true},
        {S::IDLE, M::TRAIN, "IDLE_STATE", true},
        {S::NONE, M::DEATHMATCH, "NONE_STATE", true},
        {S::PREFARE_GAME, M::DEATHMATCH, "PREFARE_GAME_STATE", false},
        {S::END, M::TRAIN, "END_STATE", false},
    };
    for (const auto& c : cases)
    {
        // A routine left from the previous case would keep the running count above zero and break
        // the cases that expect nothing to start.
        lane->StopAllRoutines();
        lane->modeGame = c.mode;
        lane->SetNextState(c.state);
        lane->NextState();
        EXPECT_EQ(lane->startedMethod, c.started);
        EXPECT_EQ(lane->CountRunningRoutines() > 0, c.runs) << c.started;
    }
}

TEST_F(LaneMaster, ModeStartsSetTheModeAndBowlersAndHandOverFromRest)
{
    // The two equipped balls become the bowler's first and second ball in this order, and the
    // equipped pin becomes its pin.
    data->profile.invenBowl.m_arrEquipID = {10101, 10102};
    data->profile.invenPin.SetEquipedPinID(30003);
    lane->PlayModeTraining();
    EXPECT_EQ(lane->modeGame, M::TRAIN);
    EXPECT_EQ(lane->GetState(), S::PREFARE_GAME);
    ASSERT_EQ(lane->dicPlayer.size(), 1u);
    ZorvoPlayer* p = lane->ActivePlayer();
    ASSERT_NE(dynamic_cast<ZorvoPlayerLocal*>(p), nullptr);
    EXPECT_EQ(p->GetBowlID(eBALL_SEQUENCE::FIRST), 10101);
    EXPECT_EQ(p->GetBowlID(eBALL_SEQUENCE::SECOND), 10102);
    EXPECT_EQ(p->pinId, 30003);
    // PlayModeTraining has already set the state, but the routine of the new state starts when
    // NONE hands over, which takes a frame.
    Step(1);
    EXPECT_EQ(lane->startedMethod, "PREFARE_GAME_STATE_TRAIN") << "NONE hands over on its next frame";

    // The previous game is ended first, so the next mode starts from rest and without the last
    // game's bowlers.
    lane->EVENT_FORCE_GAME_END();
    lane->PlayModeTutorial();
    EXPECT_EQ(lane->modeGame, M::TUTORIAL);
    // The tutorial brings its own ball and pin: 10502 and 30001 here, although 10101 and 30003 are
    // equipped.
    EXPECT_EQ(lane->ActivePlayer()->GetBowlID(eBALL_SEQUENCE::FIRST), 10502);
    EXPECT_EQ(lane->ActivePlayer()->pinId, 30001);

    lane->EVENT_FORCE_GAME_END();
    // A death match start gives the lane the PVP mode, not DEATHMATCH, and adds no bowlers itself.
    lane->PlayModeDEATHMATCH();
    EXPECT_EQ(lane->modeGame, M::PVP);
    EXPECT_TRUE(lane->dicPlayer.empty());
}

// Together holds for PVP, TOURNAMENT or the death match flag, and single for STRIKE and SPARE.
// Multi is true when either of them is. The last row shows that the flag alone makes a TRAIN lane
// count as a game played together.
TEST_F(LaneMaster, ModePredicatesReadTheModeAndTheDeathMatchFlag)
{
    struct Case
    {
        M mode;
        bool deathMatch;
        bool multi, together, single, event;
    };
    const std::vector<Case> cases = {
        {M::TRAIN, false, false, false, false, false}, {M::SINGLE, false, false, false, false, false},
        {M::PVP, false, true, true, false, false},     {M::STRIKE, false, true, false, true, true},
        {M::SPARE, false, true, false, true, true},    {M::TOURNAMENT, false, true, true, false, true},
        {M::TRAIN, true, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        lane->modeGame = c.mode;
        lane->IsDeathMatchMode = c.deathMatch;
        EXPECT_EQ(lane->IsMultiPlay(), c.multi) << static_cast<int>(c.mode);
        EXPECT_EQ(lane->IsMultiPlayTogether(), c.together) << static_cast<int>(c.mode);
        EXPECT_EQ(lane->IsMultiPlaySingle(), c.single) << static_cast<int>(c.mode);
        EXPECT_EQ(lane->IsEventMode(), c.event) << static_cast<int>(c.mode);
        EXPECT_EQ(lane->IsPVPOrDeathMatch(), c.mode == M::PVP || c.deathMatch);
    }
}

TEST_F(LaneMaster, ActivePlayerWrapsLargeTurnsAndIsNoneWithoutBowlers)
{
    EXPECT_EQ(lane->ActivePlayer(), nullptr);
    lane->SetStatePlayerActive(ZorvoPlayer::State::WAIT); // nothing to drive: no effect
    lane->PlayModeTraining();
    // Training has one bowler. Turn 2 wraps to 0, and the wrapped value is written back to
    // turnCurrent. Turn 1 is not wrapped and finds nobody, so callers must be ready for null.
    lane->turnCurrent = 2;
    EXPECT_NE(lane->ActivePlayer(), nullptr);
    EXPECT_EQ(lane->turnCurrent, 0);
    lane->turnCurrent = 1;
    EXPECT_EQ(lane->ActivePlayer(), nullptr);
}

// No frame is stepped here, so each change of state or flag comes from the event handler itself
// and not from a state's routine.
TEST_F(LaneMaster, BallEventsActOnlyInTheStatesThatTakeThem)
{
    auto* recorder = test::MatchRecorder::Make();
    lane->PlayModeTraining();
    // Ball events are sent to this lane's root as their target. The pin hit goes out to all
    // listeners instead and carries the pin.
    const auto raise = [&](const char* name, const ValueList& args = {})
    { WyEventListener::BroadcastToTarget(name, laneRoot, args); };
    ZorvoPinManager* pins = laneRoot->GetComponent<ZorvoPinManager>();
    pins->SetupPinIfNeed();
    ZorvoPin* pin = pins->GetPin(0);
    ASSERT_NE(pin, nullptr);
    lane->SetState(S::CONTROL_SPIN);
    WyEventListener::Broadcast("EVENT_HIT_PIN", {pin});
    EXPECT_EQ(lane->GetState(), S::CONTROL_SPIN) << "a pin hit outside ROLL changes nothing";
    raise("EVENT_HIT_BASEMENT_BALL", {laneRoot});
    EXPECT_TRUE(lane->isBallDead) << "the ball is dead whatever the state";
    EXPECT_EQ(lane->GetState(), S::CONTROL_SPIN);

    lane->SetState(S::ROLL);
    // The gutter sets its flag but leaves the state at ROLL, so the pin hit that follows is still
    // taken. The count of one below also shows that the earlier hit in CONTROL_SPIN was not passed
    // on.
    raise("EVENT_HIT_GUTTER");
    EXPECT_TRUE(lane->isGutter);
    WyEventListener::Broadcast("EVENT_HIT_PIN", {pin});
    EXPECT_EQ(lane->GetState(), S::HIT);
    EXPECT_EQ(recorder->Count("EVENT_CHECK_HIT_PIN_COUNT"), 1);

    lane->isGutter = false;
    raise("EVENT_HIT_GUTTER");
    EXPECT_FALSE(lane->isGutter) << "a gutter after ROLL is ignored";
    lane->SetState(S::ROLL);
    // Passing the pins moves the lane to HIT just as a pin hit does, so a ball that touches
    // nothing does not leave the lane in ROLL.
    raise("EVENT_BALL_SENSOR_TRIGGER_ENTER", {ZorvoBallSensorKind::ETC_PASSED_PIN});
    EXPECT_EQ(lane->GetState(), S::HIT);
}

TEST_F(LaneMaster, BallChangeSpawnsAtTheSpawnPointOrWhereTheOldBallWas)
{
    lane->PlayModeTraining();
    // No frame runs before the spawn, so no preparation routine has found the spawn point and it
    // is set by hand.
    lane->transfromBallSpawn = laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn;
    const glm::vec3 spawn = lane->transfromBallSpawn->GetTransform().GetPosition();
    lane->EVENT_INSTANTIATE_FOR_CHANGE_BOWL(10103);
    ASSERT_NE(lane->scriptBall.Get(), nullptr);
    EXPECT_EQ(lane->ActivePlayer()->GetBowlID(eBALL_SEQUENCE::FIRST), 10103);
    EXPECT_EQ(lane->ActivePlayer()->GetBallScript(), lane->scriptBall.Get());
    EXPECT_NEAR(glm::distance(lane->scriptBall->GetPosition(), spawn), 0.0f, 1e-5f);
    // The old ball is moved well away from the spawn point, so the position of its replacement
    // tells which of the two places was used.
    const glm::vec3 moved = spawn + glm::vec3(0.3f, 0.0f, 1.0f);
    lane->scriptBall->SetPosition(moved);
    ZorvoBall* old = lane->scriptBall.Get();
    lane->EVENT_INSTANTIATE_FOR_CHANGE_BOWL(10101);
    EXPECT_NE(lane->scriptBall.Get(), old);
    EXPECT_NEAR(glm::distance(lane->scriptBall->GetPosition(), moved), 0.0f, 1e-5f);
    EXPECT_TRUE(old->GetSceneObject().IsDestroyed());
}

TEST_F(LaneMaster, TheTutorialBallSpawnsWithoutChangingTheBowlersBallsAndTheShadowFollows)
{
    lane->PlayModeTraining();
    lane->transfromBallSpawn = laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn;
    ASSERT_TRUE(lane->InstantiateBowl_Tutorial());
    // The tutorial ball is put on the lane without being written into the bowler's choice.
    // EVENT_INSTANTIATE_FOR_CHANGE_BOWL differs in this, as it does write the ball's id there.
    EXPECT_NE(lane->ActivePlayer()->GetBowlID(eBALL_SEQUENCE::FIRST), 10502);
    SceneObject* shadow = lane->m_objShadowProjector.Get();
    ASSERT_NE(shadow, nullptr);
    // The shadow is moved during the frame, so the new place shows after a step. It takes the
    // ball's x and z and stays below it.
    lane->scriptBall->SetPosition(lane->scriptBall->GetPosition() + glm::vec3(0.2f, 0.0f, 0.5f));
    Step(1);
    const glm::vec3 ball = lane->scriptBall->GetPosition(), under = shadow->GetTransform().GetPosition();
    EXPECT_NEAR(under.x, ball.x, 1e-5f);
    EXPECT_NEAR(under.z, ball.z, 1e-5f);
    EXPECT_LT(under.y, ball.y);
    lane->EVENT_INSTANTIATE_FOR_CHANGE_BOWL(10101);
    EXPECT_NE(lane->m_objShadowProjector.Get(), nullptr) << "the new ball gets its shadow";
}

TEST_F(LaneMaster, RpmIsTheSpinAboutTheLaneAxisInTurnsPerMinute)
{
    lane->PlayModeTraining();
    // 12 rad/s is 12 * 60 / (2 * pi) = 114.59 turns a minute, cut to 114. The negative spin tells
    // truncation from rounding down, which would give -115.
    lane->ActivePlayer()->angularVelocityRoll = {0.0f, 0.0f, 12.0f};
    EXPECT_EQ(lane->CalculateRPM(), 114);
    lane->ActivePlayer()->angularVelocityRoll = {0.0f, 0.0f, -12.0f};
    EXPECT_EQ(lane->CalculateRPM(), -114) << "truncated toward zero";
}

TEST_F(LaneMaster, ForcedEndTearsDownToIdleAndRestoresTimeScaleSimulationAndBallCollisions)
{
    auto* recorder = test::MatchRecorder::Make();
    lane->PlayModeTraining();
    lane->transfromBallSpawn = laneRoot->GetComponent<ZorvoLaneInfo>()->transformBallSpawn;
    ASSERT_TRUE(lane->InstantiateBowl());
    lane->SetLaneActive(true);
    // Entering the spin state turns automatic simulation off and makes balls and pins ignore each
    // other. The two asserts below confirm this, so that the forced end has something to restore.
    lane->InitSpinState();
    Clock& clock = Runtime::Current().GetClock();
    clock.SetTimeScale(1.25f); // as a replay wait leaves it
    LanePhysics* physics = LanePhysics::Current();
    ASSERT_FALSE(physics->AutoSimulation());
    const int ball = physics->LayerFromName("ball"), pin = physics->LayerFromName("pin");
    ASSERT_TRUE(physics->World().IgnoresLayerCollision(ball, pin));
    // The lane drops its own references during the end, so the bowler and the ball are remembered
    // here to check that both were destroyed.
    ZorvoPlayer* player = lane->ActivePlayer();
    ZorvoBall* spawned = lane->scriptBall.Get();

    lane->EVENT_FORCE_GAME_END();
    EXPECT_EQ(clock.GetTimeScale(), 1.0f);
    EXPECT_TRUE(physics->AutoSimulation());
    EXPECT_FALSE(physics->World().IgnoresLayerCollision(ball, pin));
    EXPECT_EQ(lane->GetState(), S::IDLE);
    EXPECT_EQ(lane->startedMethod, "IDLE_STATE");
    EXPECT_EQ(recorder->Count("EVENT_GOTO_IDLE"), 1);
    EXPECT_TRUE(lane->dicPlayer.empty());
    EXPECT_TRUE(player->IsDestroyed());
    EXPECT_TRUE(spawned->GetSceneObject().IsDestroyed());
    EXPECT_EQ(lane->scriptBall.Get(), nullptr);
    // The forced end enters IDLE at once, but the mode is looked at after a frame, when the idle
    // routine has had its turn.
    Step(1);
    EXPECT_EQ(lane->modeGame, M::END);
}

// Without the flag the same end leaves the mode at END, as the test above shows. With it the mode
// stays PVP, so the next game of the death match can go on in it.
TEST_F(LaneMaster, DeathMatchFlagKeepsTheModeThroughIdle)
{
    lane->PlayModePVP();
    lane->IsDeathMatchMode = true;
    lane->EVENT_FORCE_GAME_END();
    Step(1);
    EXPECT_EQ(lane->modeGame, M::PVP);
}
} // namespace

// Without the game's templates a ball id resolves to nothing: the spawn is refused, not a crash.
TEST(LaneMasterBare, ABallIdWithoutATemplateIsRefused)
{
    WyEventListener::ClearAll();
    WyShareObject::Clear();
    {
        // The inner block ends the runtime before the bus and the registry are cleared, the same
        // order as in the fixtures.
        Runtime runtime;
        SceneObject::Create("ResourceManager")->AddComponent<ZorvoResourceManager>();
        auto* lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->PlayModeTraining();
        EXPECT_FALSE(lane->InstantiateBowl());
        EXPECT_EQ(lane->scriptBall.Get(), nullptr);
        EXPECT_EQ(lane->ActivePlayer()->GetBallScript(), nullptr);
    }
    WyEventListener::ClearAll();
    WyShareObject::Clear();
}
} // namespace zorvo
