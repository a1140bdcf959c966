// --autoplay (developer builds only): the game in a shown window, playing itself as a player would,
// for the end-to-end run of two games on one machine. It hosts the game server on the loopback port
// (or joins the one another game there already runs), signs in as the player of its state folder,
// takes the lobby's 1 VS 1 button to the stage carousel and starts the focused stage, and bowls each of its
// turns through the pointer (take the ball, pull it back, let go as the aiming arrow crosses the middle); the
// rival's rolls are replayed as in any game. At the aim of its second throw it writes the window as a PNG
// (--shot). Once the server's result is in, it shows the end for a few seconds, prints one line with the
// result and quits.
//
//   zorvo --autoplay [--port 8011] [--shot mid.png] [--timeout 600]
//
// Exit code 0 when the game ended with the server's result, 1 when it did not within the time limit.

#ifdef ZORVO_DEVELOPER

#include "app/AppMode.h"
#include "app/OwnServer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lobby/channel/UIChannelCtrl.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerNet.h"
#include "game/match/ZorvoShootArrow.h"
#include "game/net/session/NetSession.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zorvo::app
{
namespace
{
using LM = ZorvoLaneMaster;
using Clock = std::chrono::steady_clock;

// The 1 VS 1 button in the start slot of the lobby's home block, and the stage carousel it opens.
constexpr const char* kMatchButton = "Canvas/Lobby/Main/Content/StartSlot/Match";
constexpr const char* kCarousel = "Canvas/Lobby/Channel/Carousel";

// The start button of the carousel's focused card, when the carousel is up.
SceneObject* FocusedStart(ui::UITestDriver& driver)
{
    SceneObject* o = driver.Find(kCarousel);
    const UIChannelMgr* carousel = o ? o->GetComponent<UIChannelMgr>() : nullptr;
    if (carousel == nullptr || !o->ActiveInHierarchy())
        return nullptr;
    const UIChannelCtrl* card = carousel->FocusedCard();
    return card ? card->m_buttonStart.Get() ? &card->m_buttonStart.Get()->GetSceneObject() : nullptr
                : nullptr;
}

std::unique_ptr<server::EmbeddedServer> HostOrJoinServer(uint16_t port)
{
    std::string error;
    std::unique_ptr<server::EmbeddedServer> own = HostOrJoinOwnServer(port, error);
    if (!own)
        log::Error("autoplay: no game server on port {}: {}", port, error);
    return own;
}

class AutoPlayer
{
public:
    AutoPlayer(GameHost& host, Clock::time_point limit) : m_host(host), m_driver(host.GetUi()), m_limit(limit)
    {
    }

    // One frame of real time, the window's events pumped (the scripted input reads none of them).
    void Tick()
    {
        SDL_PumpEvents();
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - m_last).count();
        m_last = now;
        m_host.Tick(std::min(dt, 0.1));
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    bool RunUntil(const std::function<bool()>& done)
    {
        while (!done())
        {
            if (Clock::now() > m_limit || m_host.GetInput().IsQuitRequested())
                return false;
            Tick();
        }
        return true;
    }
    void Wait(double seconds)
    {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        RunUntil([&] { return Clock::now() >= until; });
    }

    // The lobby's 1 VS 1 button, once the player's coins are in, then the focused stage's start in the
    // carousel; again after a failed match-making.
    bool ClickMatch()
    {
        const auto ready = [](SceneObject* o)
        {
            const ui::Button* button = o ? o->GetComponent<ui::Button>() : nullptr;
            return button != nullptr && o->ActiveInHierarchy() && button->IsInteractable() &&
                   ZorvoNetData::Static != nullptr && ZorvoNetData::PROFILE().coin() > 0;
        };
        if (!RunUntil([&] { return ready(m_driver.Find(kMatchButton)); }))
            return false;
        Wait(1.0); // the fades settle
        if (!ready(m_driver.Find(kMatchButton)))
            return false;
        m_driver.Click(*m_driver.Find(kMatchButton));
        if (!RunUntil([&] { return ready(FocusedStart(m_driver)); }))
            return false;
        Wait(1.0); // the cards settle
        if (!ready(FocusedStart(m_driver)))
            return false;
        m_driver.Click(*FocusedStart(m_driver));
        return true;
    }

    bool InGame() const
    {
        const LM* lane = LM::Static;
        return lane != nullptr && lane->modeGame == LM::Mode::PVP && lane->dicPlayer.size() == 2;
    }

    bool OurAim() const
    {
        LM* lane = LM::Static;
        return lane != nullptr && lane->IsLocalTurn() && lane->GetState() == LM::State::CONTROL_READY &&
               dynamic_cast<const ZorvoPlayerLocalNet*>(lane->ActivePlayer()) != nullptr &&
               lane->scriptBall.Get() != nullptr;
    }

    // Take the ball, pull it straight back and let go as the arrow crosses the middle.
    void Throw(LM& lane)
    {
        input::ScriptedInput& script = *m_host.GetScriptedInput();
        const render::Camera* camera = render::Camera::GetMain();
        const ZorvoBall* ball = lane.scriptBall.Get();
        if (camera == nullptr || ball == nullptr)
            return;
        const glm::vec3 onBall = camera->WorldToScreenPoint(ball->GetPosition());
        const float pull = render::Camera::GetScreenSize().y * 0.25f;
        const auto next = [&] { return m_host.GetRuntime().GetClock().GetFrameCount() + 1; };
        constexpr int kSteps = 30;
        script.Down(next(), {onBall.x, onBall.y});
        for (int i = 1; i <= kSteps; ++i)
        {
            script.Move(next(), {onBall.x, onBall.y - pull * static_cast<float>(i) / kSteps});
            Tick();
        }
        const auto crossed = [&]
        {
            const ZorvoShootArrow* arrow = lane.GetArrow();
            return arrow == nullptr || arrow->AngleBetweenArrow() < 0.6f;
        };
        const auto swing = Clock::now() + std::chrono::seconds(8);
        RunUntil([&] { return crossed() || Clock::now() > swing; });
        script.Up(next(), {onBall.x, onBall.y - pull});
        Tick();
    }

    void Shot(const std::string& path)
    {
        if (path.empty())
            return;
        const std::optional<render::Image> image = m_host.GetRenderer().Capture();
        if (image && image->SavePng(path))
            log::Info("autoplay: the window is written to {}", path);
        else
            log::Warn("autoplay: the window could not be written to {}", path);
    }

private:
    GameHost& m_host;
    ui::UITestDriver m_driver;
    Clock::time_point m_limit;
    Clock::time_point m_last = Clock::now();
};

int RunAutoPlay(const std::vector<std::string>& args)
{
    platform::Assets::ConfigureFromArgs(args);
    const int port = std::atoi(ArgValue(args, "--port", "8011").c_str());
    const double timeout = std::atof(ArgValue(args, "--timeout", "600").c_str());
    const std::string shot = ArgValue(args, "--shot", "");
    if (port <= 0 || port > 65535 || timeout <= 0)
    {
        std::fprintf(stderr, "usage: zorvo --autoplay [--port N] [--shot out.png] [--timeout seconds]\n");
        return 2;
    }
    const std::unique_ptr<server::EmbeddedServer> server = HostOrJoinServer(static_cast<uint16_t>(port));
    if (!server)
        return 1;
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Window,
                                  .resizable = false,
                                  .silent = true,
                                  .scriptedInput = true,
                                  .title = "Zorvo Bowling (autoplay)"});
    NetSession::signInOnTitle = true;
    NetSession::localServerUrl = server->Url();
    BootScenes::StartBoot();

    AutoPlayer player(host, Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(timeout)));
    const auto ended = [] { return ZorvoNetData::Static != nullptr && ZorvoNetData::Static->gameResultMine; };
    bool finished = false;
    int throws = 0;
    while (!finished)
    {
        if (!player.ClickMatch())
            break;
        // Matched, or back in the lobby when match-making failed.
        const auto matchedOrBack = Clock::now() + std::chrono::seconds(90);
        if (!player.RunUntil([&] { return player.InGame() || Clock::now() > matchedOrBack; }) ||
            !player.InGame())
            continue;
        finished = player.RunUntil(
            [&]
            {
                if (ended())
                    return true;
                if (player.OurAim())
                {
                    player.Wait(0.5);
                    if (LM* lane = LM::Static; lane != nullptr && player.OurAim())
                    {
                        if (++throws == 2)
                            player.Shot(shot);
                        player.Throw(*lane);
                    }
                }
                return false;
            });
        break;
    }
    if (!finished)
    {
        log::Error("autoplay: the game did not end with a result in time");
        PrefsMgr::Instance().Flush();
        return 1;
    }
    player.Wait(4.0); // the end of the game shows
    const ZorvoNetData& data = *ZorvoNetData::Static;
    std::printf("autoplay: %s, score %d to %d, coins %lld, throws %d\n", data.gameResultMine->result.c_str(),
                data.scoreMine, data.scoreRival, static_cast<long long>(data.gameResultMine->coin_after),
                throws);
    std::fflush(stdout);
    PrefsMgr::Instance().Flush();
    return 0;
}
} // namespace

ZORVO_APP_MODE("--autoplay",
               "developer: the game in a window plays a whole 1-vs-1 game by itself through the server "
               "(--port N, --shot mid.png at its second throw, --timeout seconds)",
               RunAutoPlay);
} // namespace zorvo::app

#endif // ZORVO_DEVELOPER
