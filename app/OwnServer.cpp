#include "app/OwnServer.h"

#include "engine/platform/Assets.h"

#include <exception>
#include <filesystem>

namespace zorvo::app
{
std::unique_ptr<server::EmbeddedServer> HostOrJoinOwnServer(uint16_t port, std::string& error)
{
    server::ServerConfig config;
    config.welcomeNewAccounts = true;
    config.port = port;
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
        error = e.what();
        return nullptr;
    }
}
} // namespace zorvo::app
