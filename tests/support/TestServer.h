/*
 * Ties a running GameServer to the life of one object: the constructor starts it, the destructor
 * stops it. The config is put together in a lambda while the members are initialized and reaches
 * m_server before Start. The port and addresses are asked of the server, since the config does not
 * know the port.
 */
#pragma once
// The real game server for tests: loopback, a port it picks itself, a fresh store in the test's own
// scratch folder, the source tree's assets. Link zorvo_server to use it.
//
//   zorvo::test::TestServer server;            // started
//   server.Url();                              // ws://127.0.0.1:<port>/
//   server.HttpBase();                         // http://127.0.0.1:<port>

#include "server/GameServer.h"
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <functional>
#include <string>

namespace zorvo::test
{
class TestServer
{
public:
    explicit TestServer(const std::function<void(server::ServerConfig&)>& adjust = {})
        : m_folder(FreshTestFolder("zorvo-server")), m_server(
                                                         [&]
                                                         {
                                                             server::ServerConfig config;
                                                             config.listenAddress = "127.0.0.1";
                                                             // Port 0 lets the system choose a free port, so
                                                             // tests running side by side do not collide.
                                                             config.port = 0;
                                                             config.assets = ZORVO_TEST_ASSETS;
                                                             config.dataFile = m_folder / "store.sqlite";
                                                             config.threads = 2;
                                                             // Called last, so a test can replace the defaults
                                                             // above.
                                                             if (adjust)
                                                                 adjust(config);
                                                             return config;
                                                         }())
    {
        m_server.Start();
    }
    ~TestServer()
    {
        m_server.Stop();
        // The store lies in this folder, so it goes only after the server has stopped. With an
        // error_code a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    server::GameServer& Server() { return m_server; }
    uint16_t Port() const { return m_server.Port(); }
    std::string Url() const { return m_server.Url(); }
    std::string HttpBase() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()); }
    const std::filesystem::path& Folder() const { return m_folder; }

private:
    // Declared before m_server, whose initializer reads it.
    std::filesystem::path m_folder;
    server::GameServer m_server;
};
} // namespace zorvo::test
