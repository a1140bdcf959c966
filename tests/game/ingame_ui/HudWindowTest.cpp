// The heads-up display as a player sees it, drawn by the GL renderer in a hidden 540 x 960 window
// under a virtual display and written as PNGs: a training game while the ball is pulled back, a
// strike's banner over the lane, and the end of a ten-frame 1-vs-1 match (the gauge board after the
// last frame, then the game result). The training game is real; the strike and the match are raised
// as the lane and the game room raise them (the online match is not in the game yet). The tests
// check that nothing of the display stands over the lower middle of the frame, where the player
// takes, pulls and releases the ball.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Assets.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/ingame_ui/ZorvoUIPlayTextThrowResult.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ThrowScoreCtrl.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

class HudWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        master = PlayScreens::StartTraining();
        hud = PlayScreens::Hud();
        ASSERT_NE(hud, nullptr);
        lane = master->arrayGM[0].Get();
        ASSERT_TRUE(RunUntil([&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900));
        Run(5);
    }
    // Seconds in frames of 1/fps s (coarser frames where only the end is looked at).
    void RunSeconds(float seconds, int fps = 60) { Run(static_cast<int>(seconds * fps + 0.5f), 1.0 / fps); }
    SceneObject* Find(const char* path) const { return hud->GetSceneObject().Find(path); }
    bool Shown(const char* path) const
    {
        const SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    std::string Said(const char* path) const
    {
        const SceneObject* o = Find(path);
        const ui::Text* t = o ? o->GetComponent<ui::Text>() : nullptr;
        return t ? t->GetText() : "<none>";
    }
    // Takes the ball and pulls it back a quarter of the frame, as a player does.
    void PullBack()
    {
        const render::Camera* camera = render::Camera::GetMain();
        const ZorvoBall* ball = lane->scriptBall.Get();
        ASSERT_TRUE(camera && ball);
        const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
        pull = render::Camera::GetScreenSize().y * 0.25f;
        grip = {onBall.x, onBall.y};
        input::ScriptedInput& script = *host->GetScriptedInput();
        const uint64_t f = host->GetRuntime().GetClock().GetFrameCount() + 1;
        script.Down(f, grip);
        for (int i = 1; i <= 30; ++i)
            script.Move(f + i, {grip.x, grip.y - pull * static_cast<float>(i) / 30.0f});
        Run(40);
    }
    // The screen rects of everything the display draws now.
    std::vector<std::pair<std::string, ui::Rect>> DrawnRects() const
    {
        std::vector<ui::Graphic*> graphics;
        hud->GetSceneObject().GetComponentsInChildren(graphics, false);
        std::vector<std::pair<std::string, ui::Rect>> out;
        for (ui::Graphic* g : graphics)
        {
            if (g->GetColor().a < 0.05f)
                continue;
            if (const auto* t = dynamic_cast<ui::Text*>(g); t && t->GetText().empty())
                continue;
            const ui::RectTransform& rt = ui::RectOf(g->GetSceneObject());
            const ui::Rect local = rt.GetRect();
            const glm::vec2 a = rt.LocalToScreen(local.min), b = rt.LocalToScreen(local.max);
            out.push_back({g->GetSceneObject().GetPath(), ui::Rect{glm::min(a, b), glm::max(a, b)}});
        }
        return out;
    }

    ZorvoGameMaster* master = nullptr;
    LM* lane = nullptr;
    ZorvoUIPlay* hud = nullptr;
    glm::vec2 grip{0.0f};
    float pull = 0.0f;
};

TEST_F(HudWindow, WhileAimingTheDisplayLeavesTheBallAndTheArrowClear)
{
    EXPECT_TRUE(Shown("TopLeft/PlayerL/Card"));
    EXPECT_FALSE(Shown("TopRight/PlayerR")) << "training has no rival";
    PullBack();
    Capture(ZORVO_HUD_PNG_DIR "/hud-aiming.png");
    // The aiming zone: the middle half across, from the bottom edge to just past the pins' front.
    const glm::vec2 frame = render::Camera::GetScreenSize();
    const ui::Rect aim{{frame.x * 0.25f, 0.0f}, {frame.x * 0.75f, frame.y * 0.55f}};
    for (const auto& [path, rect] : DrawnRects())
    {
        const ui::Rect overlap = rect.Intersect(aim);
        EXPECT_FALSE(overlap.Width() > 1.0f && overlap.Height() > 1.0f)
            << path << " covers the aiming zone at (" << rect.min.x << "," << rect.min.y << ")-("
            << rect.max.x << "," << rect.max.y << ")";
    }
}

TEST_F(HudWindow, AStrikeShowsItsBannerOverThePins)
{
    PullBack();
    host->GetScriptedInput()->Up(host->GetRuntime().GetClock().GetFrameCount() + 1, {grip.x, grip.y - pull});
    ASSERT_TRUE(RunUntil([&] { return lane->GetState() == LM::State::END_ROLL; }, 1200));
    // The next ball is ready and the diagram has settled (a rack being redrawn ends in its idle state).
    ASSERT_TRUE(RunUntil([&] { return lane->GetState() == LM::State::CONTROL_READY; }, 1200));
    RunSeconds(1.5f);
    WyEventListener::Broadcast(
        "EVENT_THROW_RESULT",
        {ZorvoFrameResult::STRIKE, 1, Value(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, true});
    RunSeconds(0.5f);
    Capture(ZORVO_HUD_PNG_DIR "/hud-strike.png");
    EXPECT_TRUE(Shown("ThrowResult/Strike1"));
    EXPECT_EQ(hud->resultDisplay.Get()->m_scriptThrowScore.Get()->m_strScore, "+30")
        << "the strike's points fly";
}

TEST_F(HudWindow, TheEndOfAMatchShowsTheGaugeBoardAndThenTheResult)
{
    // The training lane stands still as the backdrop; the match's events come as the game room's do.
    lane->GetSceneObject().SetActive(false);
    lane->SetGameMode(LM::Mode::PVP);
    lane->SetTotalFrame(10);
    ZorvoNetData::PROFILE().name = "Ana";
    ZorvoNetData::PROFILE().star(1280);
    ZorvoNetData::PROFILE_RIVAL().name = "Bo";
    ZorvoNetData::PROFILE_RIVAL().star(940);
    ZorvoSocket::MatchDealInfo deal;
    deal.coin_deal = 1500;
    ZorvoNetData::Static->matchDealInfo = deal;
    hud->GetSceneObject().SetActive(false);
    hud->GetSceneObject().SetActive(true);
    WyEventListener::Broadcast("EVENT_UI_PLAY_INIT", {LM::Mode::PVP});
    WyEventListener::Broadcast("EVENT_ACTIVE_PLAYER", {true, true});
    WyEventListener::Broadcast("EVENT_UI_SCOREBOARD_INIT", {std::string("Ana"), std::string("Bo"), 0});
    const int mine[10] = {20, 39, 48, 68, 97, 116, 125, 145, 164, 183};
    const int rival[10] = {9, 27, 36, 45, 63, 81, 101, 110, 118, 136};
    ZorvoNetData& data = *ZorvoNetData::Static;
    for (int f = 0; f < 10; ++f)
    {
        data.scoreMine = mine[f];
        data.scoreRival = rival[f];
        WyEventListener::Broadcast("EVENT_UI_UPDATE_TOTAL_POINT", {mine[f]});
        WyEventListener::Broadcast("EVENT_UI_REFRESH_TOTAL_POINT");
        WyEventListener::Broadcast("EVENT_ACTIVE_FRAME_SCORE_BOARD", {true});
        RunSeconds(f == 9 ? 2.6f : 4.6f, f == 9 ? 60 : 20);
    }
    Capture(ZORVO_HUD_PNG_DIR "/hud-final-board.png");
    EXPECT_TRUE(Shown("FrameScoreBoard/Root"));
    EXPECT_EQ(Said("FrameScoreBoard/Root/Top/Blue/Total"), "183");
    EXPECT_EQ(Said("FrameScoreBoard/Root/Bottom/Red/Total"), "136");
    EXPECT_EQ(Said("TopRight/PlayerR/Point/Value"), "136");

    RunSeconds(2.0f);
    WyEventListener::Broadcast("EVENT_DISPLAY_GAMEOVER", {LM::GameResult::WIN});
    RunSeconds(1.5f);
    Capture(ZORVO_HUD_PNG_DIR "/hud-game-result.png");
    EXPECT_TRUE(Shown("GameResult/Win"));
    EXPECT_EQ(Said("GameResult/Mine/Point"), "183");
    EXPECT_EQ(Said("GameResult/Rival/Point"), "136");
}
} // namespace
} // namespace zorvo
