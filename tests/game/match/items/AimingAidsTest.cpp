// The aiming aids in a game of every mode on a headless lane, the player's first ball pulled and let
// go through the pointer (the networked modes against the scripted server): while the pull moves,
// the scope shows its power, spin and colour and the trajectory preview reruns; from the release on
// no preview run goes on or starts, and by the hit its dots, lines, marker ball and the scope are
// gone.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/lane/view/ZorvoSimmulateBall.h"
#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoPlayerLocal.h"
#include "game/match/ZorvoRollRecord.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/match/items/PalletCtrl.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/game/match/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo::test
{
namespace
{
using S = ZorvoLaneMaster::State;
using Mode = ZorvoLaneMode;

class AimingAids : public MatchTest
{
protected:
    void Begin(Mode mode, int firstBall)
    {
        ZorvoRollRecord::Seed(5);
        ZorvoPlayerAI::Random().seed(5);
        ZorvoLaneMaster::SpareRandom().seed(5);
        // The lane in view, and somebody watching: its aim shows the scope, the lamps and the path.
        lane->SetLaneActive(true);
        host->GetRuntime().SetFramesSeen(true);
        online = mode == Mode::PVP || mode == Mode::STRIKE || mode == Mode::SPARE;
        if (online)
        {
            server = ScriptedServer::Make(lane);
            server->twoPlayers = mode == Mode::PVP;
            lane->SetTotalFrame(server->frames);
            lane->PlayMode(mode);
        }
        else if (mode == Mode::TRAIN)
            lane->PlayModeTraining();
        else if (mode == Mode::SINGLE)
            lane->PlayModePvsAI();
        else
        {
            // Past the pull lessons (there the scope waits for the ball on the lesson's mark).
            ZorvoLaneMaster::tutorial.step = [] { return 11; };
            lane->PlayModeTutorial();
        }
        if (!online && firstBall != 0)
            lane->dicPlayer[0]->SetBowlID(eBALL_SEQUENCE::FIRST, firstBall);
        this->firstBall = firstBall;
        Step(2);
        WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");
    }
    // The server's start seats computer bowlers: the local one becomes a touch bowler.
    void SeatTouchBowler()
    {
        if (!online || swapped || server->log.empty())
            return;
        const int slot = server->localSlot;
        SceneObject::Destroy(lane->dicPlayer[slot].Get());
        auto* bowler = lane->GetSceneObject().AddComponent<ZorvoPlayerLocal>();
        bowler->SetBowlID(eBALL_SEQUENCE::FIRST, firstBall);
        bowler->SetBowlID(eBALL_SEQUENCE::SECOND, 10002);
        lane->dicPlayer[slot] = bowler;
        swapped = true;
    }
    uint64_t Next() const { return host->GetRuntime().GetClock().GetFrameCount() + 1; }
    ZorvoSimmulateBall* Preview() const { return lane->GetSceneObject().GetComponent<ZorvoSimmulateBall>(); }
    // Whether anything of the preview still shows: a dot, a guide line or the marker ball.
    static std::string Showing(const ZorvoSimmulateBall& preview)
    {
        for (const Handle<SceneObject>& dot : preview.arrayDot)
            if (dot.Get() != nullptr && dot->ActiveInHierarchy())
                return "a dot";
        for (const Handle<render::LineRenderer>* line :
             {&preview.m_LineRenderer, &preview.m_LineRenderer2, &preview.m_LineRenderer_BallToBall})
            if (line->Get() != nullptr && (*line)->GetSceneObject().ActiveInHierarchy())
                return "the line " + (*line)->GetSceneObject().GetName();
        if (const ZorvoBall* marker = preview.scriptBallForDisplay.Get())
            if (const auto* mesh =
                    marker->GetSceneObject().GetComponentInChildren<render::MeshRenderer>(true);
                mesh != nullptr && mesh->IsEnabled())
                return "the marker ball";
        return "";
    }
    ScriptedServer* server = nullptr;
    bool online = false, swapped = false;
    int firstBall = 0;
};

TEST_F(AimingAids, ThePreviewRunsWhileAimingStopsAtTheReleaseAndTheScopeFollowsThePull)
{
    // The first ball: 10001 rolls straight, 10002 and 10003 take spin; 0 keeps the mode's own.
    const struct
    {
        Mode mode;
        int ball;
    } cases[] = {{Mode::TRAIN, 10002}, {Mode::SINGLE, 10001}, {Mode::TUTORIAL, 0},
                 {Mode::PVP, 10002},   {Mode::STRIKE, 10003}, {Mode::SPARE, 10001}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(EnumName(c.mode)) + " ball " + std::to_string(c.ball));
        TearDown();
        SetUp();
        server = nullptr;
        swapped = false;
        Begin(c.mode, c.ball);
        for (int i = 0; i < 6000 && lane->GetState() != S::CONTROL_READY; ++i)
        {
            Step(1);
            SeatTouchBowler();
        }
        ASSERT_EQ(lane->GetState(), S::CONTROL_READY);
        Step(5);
        ZorvoSimmulateBall* preview = Preview();
        ASSERT_NE(preview, nullptr);
        const ZorvoPlayer* bowler = lane->ActivePlayer();
        ASSERT_NE(bowler, nullptr);
        ASSERT_NE(bowler->type, ZorvoPlayer::Type::NET);

        // Take the ball and pull it back into the aim, then for two seconds steer the finger towards
        // where the pull's power would rise and fall between 0.15 and 0.95 (no lower than the
        // pull's start allows) while it sways sideways, with every frame checked: the scope shows
        // the bowler's power and spin, and that power's colour.
        const ZorvoCameraControl* cameras = lane->GetSceneObject().GetComponent<ZorvoCameraControl>();
        const render::Camera* camera = cameras->cameraMain.Get();
        ASSERT_NE(camera, nullptr);
        const glm::vec3 onBall = camera->WorldToScreenPoint(lane->scriptBall->GetPosition());
        const float height = render::Camera::GetScreenSize().y;
        input::ScriptedInput& finger = *host->GetScriptedInput();
        const uint64_t f = Next();
        finger.Down(f, {onBall.x, onBall.y});
        for (int i = 1; i <= 15; ++i)
            finger.Move(f + static_cast<uint64_t>(i),
                        {onBall.x, onBall.y - height * 0.1f * static_cast<float>(i) / 15.0f});
        Step(17);
        ASSERT_EQ(lane->GetState(), S::CONTROL_SPIN);
        float power = bowler->dragPowerRatio, spin = bowler->SpinZRatio(), leftmost = 2.0f, rightmost = -2.0f;
        float weakest = 2.0f, strongest = -1.0f;
        glm::vec2 last{onBall.x, onBall.y};
        for (int i = 0; i < 120; ++i)
        {
            // The pull's power is how far behind the control point the finger's ray meets the
            // pull plane, up to the longest drag: find the finger's height for it by halving.
            const float wanted = 0.55f + 0.4f * std::sin(static_cast<float>(i) * 0.08f);
            const float startZ = bowler->controlPosition.z - 1.0f;
            const float z = startZ + (bowler->maxDragPoint.z - startZ) * wanted;
            const float x = onBall.x + 30.0f * std::sin(static_cast<float>(i) * 0.15f);
            float below = 1.0f, above = onBall.y - height * 0.07f;
            for (int k = 0; k < 30; ++k)
            {
                const float y = 0.5f * (below + above);
                glm::vec3 hit(0.0f);
                const bool met = cameras->RaycastScreenToWorld({x, y, 0.0f}, "ball_spin", hit);
                (met && hit.z > z ? above : below) = y;
            }
            const glm::vec2 screen{x, 0.5f * (below + above)};
            last = {screen.x, screen.y};
            finger.Move(Next(), last);
            Step(1);
            ASSERT_EQ(lane->GetState(), S::CONTROL_SPIN) << "frame " << i;
            const PalletCtrl* scope = lane->GetArrow()->m_scriptPallet.Get();
            ASSERT_NE(scope, nullptr);
            // The lane reads the pull once a frame, before or after the bowler moves it.
            EXPECT_TRUE(scope->m_objScope->ActiveInHierarchy());
            EXPECT_TRUE(scope->m_fPower == power || scope->m_fPower == bowler->dragPowerRatio)
                << scope->m_fPower << " for " << power << " then " << bowler->dragPowerRatio;
            EXPECT_TRUE(scope->m_fRotation == spin || scope->m_fRotation == bowler->SpinZRatio())
                << scope->m_fRotation << " for " << spin << " then " << bowler->SpinZRatio();
            const glm::vec4 colour = ZorvoConfig::GetColorFromDragPower(scope->m_fPower);
            const render::Color shown = scope->m_ImgCenter->GetMaterial().color;
            EXPECT_EQ(glm::vec3(shown.r, shown.g, shown.b), glm::vec3(colour)) << "power " << scope->m_fPower;
            leftmost = std::min(leftmost, scope->m_fRotation);
            rightmost = std::max(rightmost, scope->m_fRotation);
            weakest = std::min(weakest, scope->m_fPower);
            strongest = std::max(strongest, scope->m_fPower);
            power = bowler->dragPowerRatio;
            spin = bowler->SpinZRatio();
        }
        EXPECT_LT(leftmost, -0.1f) << "the spin followed the finger both ways";
        EXPECT_GT(rightmost, 0.1f);
        EXPECT_LT(weakest, 0.3f) << "the power followed the finger down";
        EXPECT_GT(strongest, 0.8f) << "and up";
        const PalletCtrl* scope = lane->GetArrow()->m_scriptPallet.Get();
        const int ranWhileAiming = preview->FinishedRuns();
        EXPECT_GT(ranWhileAiming, 1) << "the preview reran while the pull moved";

        // Let go as the arrow crosses the middle: from then to the hit no run finishes or starts,
        // and the guide and the scope go.
        for (int i = 0; i < 600 && (i < 5 || lane->GetArrow()->AngleBetweenArrow() > 0.6f); ++i)
        {
            finger.Move(Next(), last);
            Step(1);
        }
        // The finger has held still: the disc's size is the pull's power (a straight ball's scope
        // keeps its size and shows no spin arrow).
        if (lane->scriptBall->m_eBallType == eBALL_TYPE::STRAIGHT)
            EXPECT_FALSE(scope->m_transRotationArrow->ActiveSelf());
        else
            EXPECT_NEAR(scope->m_transScope->GetTransform().GetLocalScale().x,
                        scope->m_fMinScale +
                            (scope->m_fMaxScale - scope->m_fMinScale) * bowler->dragPowerRatio,
                        1e-4f);
        finger.Up(Next(), last);
        for (int i = 0; i < 10 && lane->GetState() == S::CONTROL_SPIN; ++i)
            Step(1);
        ASSERT_EQ(lane->GetState(), S::ROLL);
        const int runs = preview->FinishedRuns();
        for (int i = 0; i < 600 && lane->GetState() != S::HIT; ++i)
        {
            Step(1);
            ASSERT_EQ(preview->FinishedRuns(), runs)
                << "a run after the release, in " << EnumName(lane->GetState());
        }
        ASSERT_EQ(lane->GetState(), S::HIT);
        EXPECT_FALSE(preview->isSimmulating);
        EXPECT_EQ(Showing(*preview), "") << "still showing at the hit";
        EXPECT_FALSE(scope->m_objScope->ActiveInHierarchy()) << "the scope goes with the aim";
        Step(60);
        EXPECT_EQ(preview->FinishedRuns(), runs);
        ZorvoLaneMaster::tutorial = {};
    }
}
} // namespace
} // namespace zorvo::test
