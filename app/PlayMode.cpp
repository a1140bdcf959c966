// The default mode: opens the portrait game window through the game host and runs the frame loop
// in real time until the window is closed (or, with --frames N, for N frames, which is how the smoke

#include "app/AppMode.h"
#include "app/FrameCount.h"
#include "app/OwnServer.h"
#include "engine/core/Log.h"
#include "engine/platform/Assets.h"
#include "game/core/PrefsMgr.h"
#include "game/host/BootScenes.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/net/session/NetSession.h"
#include "game/services/IAPManager.h"

#include <algorithm>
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
    std::string error;
    std::unique_ptr<server::EmbeddedServer> own = HostOrJoinOwnServer(server::ServerConfig{}.port, error);
    if (!own)
        log::Warn("no game server on this machine: {}", error);
    return own;
}

int RunPlay(const std::vector<std::string>& args)
{
    const std::optional<int> frames = FramesArg(args, 0); // 0: until the window closes
    if (!frames)
        return 2;
    const int frameLimit = *frames;
    // A server given on the command line (a LAN's zorvo-server) is used as it is; without one, the
    // game hosts or joins its own.
    const std::optional<std::string> givenServer = ServerArg(args);
    if (!givenServer)
        return 2;
    platform::Assets::ConfigureFromArgs(args);

    const std::unique_ptr<server::EmbeddedServer> ownServer =
        givenServer->empty() ? StartOwnServer() : nullptr;
    GameHost host(GameHostOptions{.display = GameHostOptions::Display::Window});
    NetSession::signInOnTitle = true;
    if (!givenServer->empty())
        NetSession::localServerUrl = *givenServer;
    else if (ownServer)
    {
        NetSession::localServerUrl = ownServer->Url();
        // The desktop store's receipts, signed with the key this machine's server checks them with.
        if (!ownServer->Keys().receipt.empty())
            IAPManager::receiptSigner = [store = server::StoreStandIn(ownServer->Keys().receipt)](
                                            std::string_view productId) { return store.Buy(productId); };
    }
    // The logo, the title (signing in to the game server) and the lobby; --mode practice and
    // --mode training go straight to an offline game.
    const std::string mode = ArgValue(args, "--mode", "boot");
    if (mode == "practice")
        PlayScreens::StartPractice();
    else if (mode == "training")
        PlayScreens::StartTraining();
    else
        BootScenes::StartBoot();
    host.Run(frameLimit);
    PrefsMgr::Instance().Flush();
    return 0;
}
} // namespace

ZORVO_APP_MODE("--play",
               "open the game window (the default: the logo, the title's sign-in and the lobby; --frames N "
               "stops after N frames; --mode practice plays against the computer rival, --mode training "
               "the training game; --server ws://HOST:PORT/ or wss://HOST:PORT/ plays on that game "
               "server instead of the game's own)",
               RunPlay);
} // namespace zorvo::app
