// The default mode: opens the portrait game window through the game host and runs the frame loop
// in real time until the window is closed (or, with --frames N, for N frames, which is how the smoke
// test runs it). The game itself boots as far as it is built; today that is a training game on the
// first tour's alley, started through the game master.

#include "app/AppMode.h"
#include "app/FrameCount.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/core/PrefsMgr.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "server/EmbeddedServer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace zorvo::app
{
namespace
{
// No game server is configured (the LOCAL environment): this game hosts its own on the loopback at
// the default port, or joins the one another game on this machine already runs there.
std::unique_ptr<server::EmbeddedServer> StartOwnServer()
{
    server::ServerConfig config;
    for (const std::filesystem::path& root : platform::Assets::Roots())
        if (std::filesystem::exists(root / "fixtures" / "server"))
        {
            config.assets = root;
            break;
        }
    try
    {
        return server::EmbeddedServer::StartOrJoin(config);
    }
    catch (const std::exception& e)
    {
        log::Warn("no game server on this machine: {}", e.what());
        return nullptr;
    }
}

int RunPlay(const std::vector<std::string>& args)
{
    const std::optional<int> frames = FramesArg(args, 0); // 0: until the window closes
    if (!frames)
        return 2;
    const int frameLimit = *frames;
    platform::Assets::ConfigureFromArgs(args);

    const std::unique_ptr<server::EmbeddedServer> ownServer = StartOwnServer();
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Window});
    // Until the lobby exists: --mode practice plays against the computer rival; --mode boot starts
    // at the logo and the title, which waits for the network session.
    const std::string mode = ArgValue(args, "--mode", "training");
    if (mode == "boot")
        BootScenes::StartBoot();
    else if (mode == "practice")
        PlayScreens::StartPractice();
    else
        PlayScreens::StartTraining();
    host.Run(frameLimit);
    PrefsMgr::Instance().Flush();
    return 0;
}
} // namespace

ZORVO_APP_MODE("--play",
               "open the game window (the default; --frames N stops after N frames; --mode practice plays "
               "against the computer rival, --mode boot starts at the logo and the title)",
               RunPlay);
} // namespace zorvo::app
