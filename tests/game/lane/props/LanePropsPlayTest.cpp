// A training throw through the pointer on a headless host, heard and shown: the release plays the
// ball's roll, the first pin contact the crash, and the front board puts out the lamps of the pins
// that fell.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/props/BallSoundMgr.h"
#include "game/lane/props/PinSoundMgr.h"
#include "game/lane/props/ZorvoFrontDispaly.h"
#include "game/match/MatchLobby.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoShootArrow.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvo
{
namespace
{
constexpr double kFrame = 1.0 / 60.0;
using S = ZorvoLaneMaster::State;

std::string ClipOf(const SoundMgr* player)
{
    const audio::ClipPtr& clip = player ? player->GetAudioSource().GetClip() : nullptr;
    return clip ? clip->GetName() : "";
}

TEST(LanePropsPlay, AThrowIsHeardRollingAndCrashingAndTheBoardShowsTheStandingPins)
{
    GameHost host;
    ZorvoGameMaster* master = MatchLobby::StartTraining();
    ZorvoLaneMaster* lane = master->arrayGM[0].Get();
    ASSERT_NE(lane, nullptr);
    for (int i = 0; i < 900 && lane->GetState() != S::CONTROL_READY; ++i)
        host.RunFrames(1, kFrame);
    ASSERT_EQ(lane->GetState(), S::CONTROL_READY);
    host.RunFrames(5, kFrame);
    ZorvoFrontDispaly* board = lane->laneRoot->GetComponentInChildren<ZorvoFrontDispaly>();
    ASSERT_NE(board, nullptr) << "the alley has its front board";
    const auto litLamps = [board]
    {
        int lit = 0;
        for (const Handle<SceneObject>& lamp : board->arrayPinState)
            lit += lamp->ActiveSelf();
        return lit;
    };
    // The new rack's reset sequence lights the lamps within 1.6 s.
    for (int i = 0; i < 120 && litLamps() < 10; ++i)
        host.RunFrames(1, kFrame);
    EXPECT_EQ(litLamps(), 10) << "a fresh rack is lit";

    // Down on the ball, a steady pull, let go as the arrow crosses the centre.
    const render::Camera* camera = render::Camera::GetMain();
    const glm::vec3 onBall = camera->WorldToScreenPoint(lane->scriptBall->GetPosition());
    const float pull = render::Camera::GetScreenSize().y * 0.25f;
    input::ScriptedInput& script = *host.GetScriptedInput();
    const uint64_t f = host.GetRuntime().GetClock().GetFrameCount() + 1;
    script.Down(f, {onBall.x, onBall.y});
    for (int i = 1; i <= 30; ++i)
        script.Move(f + static_cast<uint64_t>(i), {onBall.x, onBall.y - pull * static_cast<float>(i) / 30});
    host.RunFrames(40, kFrame);
    ASSERT_EQ(lane->GetState(), S::CONTROL_SPIN);
    for (int i = 0; i < 600 && lane->GetArrow()->AngleBetweenArrow() > 0.6f; ++i)
        host.RunFrames(1, kFrame);
    script.Up(host.GetRuntime().GetClock().GetFrameCount() + 1, {onBall.x, onBall.y - pull});

    std::string rollClip, pinClip;
    for (int i = 0; i < 900 && pinClip.empty(); ++i)
    {
        host.RunFrames(1, kFrame);
        if (rollClip.empty() && ClipOf(BallSoundMgr::instance.Get()).find("/ROLL_") != std::string::npos)
            rollClip = ClipOf(BallSoundMgr::instance.Get());
        if (PinSoundMgr::instance && PinSoundMgr::instance->GetAudioSource().IsPlaying())
            pinClip = ClipOf(PinSoundMgr::instance.Get());
    }
    EXPECT_EQ(rollClip.rfind("090.Sound/010.Ball/ROLL_", 0), 0u) << "the release is heard: " << rollClip;
    EXPECT_EQ(pinClip.rfind("090.Sound/020.Pin/", 0), 0u) << "the crash is heard: " << pinClip;

    // The throw's result reaches the board: the dead pins' lamps go out.
    for (int i = 0; i < 1200 && board->GetState() == ZorvoFrontDispaly::State::IDLE; ++i)
        host.RunFrames(1, kFrame);
    ASSERT_NE(board->GetState(), ZorvoFrontDispaly::State::IDLE) << "a throw result arrived";
    host.RunFrames(40, kFrame);
    const auto* score = lane->GetFrameManager()->GetScoreFromTurn(0);
    ASSERT_NE(score, nullptr);
    const int dead = score->GetFrame(1)->arrayDead[0];
    EXPECT_GT(dead, 0);
    EXPECT_EQ(litLamps(), 10 - dead);
}
} // namespace
} // namespace zorvo
