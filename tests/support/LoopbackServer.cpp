/*
 * Accepts connections with blocking calls on one thread and gives each its own thread, which
 * serves a single request and either answers it over HTTP or turns into a WebSocket echo loop. TLS
 * and plain sockets share the serving code through a template. One mutex guards the lists that the
 * accept thread, the connection threads and the owner share. Shutdown relies on the list of open
 * sockets: it wakes the blocked threads by shutting their sockets down, then joins them.
 */
#include "tests/support/LoopbackServer.h"

#include "tests/support/SelfSignedCertificate.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace zorvo::test
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct LoopbackServer::Impl
{
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    std::unique_ptr<asio::ssl::context> ssl;
    std::string certFile;
    std::thread acceptThread;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::string> targets;
    std::vector<std::thread> connections;
    // Borrowed pointers: each socket belongs to its connection thread's closure, and the entry
    // must be gone before that closure is destroyed.
    std::vector<tcp::socket*> open;

    // Returning ends the connection, since there is no keep-alive loop; read and write errors are
    // treated as the client having gone.
    template <class Stream> void Serve(Stream& stream)
    {
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        boost::system::error_code ec;
        http::read(stream, buffer, request, ec);
        if (ec)
            return;
        if (websocket::is_upgrade(request))
        {
            {
                const std::lock_guard lock(mutex);
                targets.emplace_back(request.target());
            }
            websocket::stream<Stream&> ws(stream);
            ws.accept(request, ec);
            if (ec)
                return;
            ws.binary(true);
            while (true)
            {
                beast::flat_buffer message;
                ws.read(message, ec);
                if (ec)
                    return;
                const std::string text = beast::buffers_to_string(message.data());
                // The code starts after the six characters of the prefix, so "close:4001" closes
                // with 4001.
                if (text.rfind("close:", 0) == 0)
                {
                    ws.close(static_cast<websocket::close_code>(std::stoi(text.substr(6))), ec);
                    ws.read(message, ec); // until the client's close answer
                    return;
                }
                ws.write(message.data(), ec);
                if (ec)
                    return;
            }
        }
        const std::string target(request.target());
        http::response<http::string_body> response;
        response.version(request.version());
        // The eight characters of "/status/" are cut off before parsing, so "/status/404" answers
        // 404.
        response.result(target.rfind("/status/", 0) == 0 ? static_cast<unsigned>(std::stoi(target.substr(8)))
                                                         : 200u);
        response.body() = std::string(request.method_string()) + " " + target + " " + request.body() + "|" +
                          std::string(request[http::field::authorization]);
        response.prepare_payload();
        http::write(stream, response, ec);
    }

    void Connection(tcp::socket& socket)
    {
        if (ssl)
        {
            asio::ssl::stream<tcp::socket&> tls(socket, *ssl);
            boost::system::error_code ec;
            tls.handshake(asio::ssl::stream_base::server, ec);
            if (!ec)
                Serve(tls);
        }
        else
            Serve(socket);
        // Deregisters while the socket still exists, so the destructor cannot reach a dead one
        // through the list.
        const std::lock_guard lock(mutex);
        std::erase(open, &socket);
    }

    void Accept()
    {
        while (!stopping)
        {
            auto socket = std::make_unique<tcp::socket>(ioc);
            boost::system::error_code ec;
            acceptor.accept(*socket, ec);
            if (ec || stopping)
                return;
            // Held until the thread is stored; the new thread takes the same mutex first, so it
            // registers its socket only afterwards.
            const std::lock_guard lock(mutex);
            connections.emplace_back(
                [this, s = std::move(socket)]() mutable
                {
                    {
                        const std::lock_guard inner(mutex);
                        open.push_back(s.get());
                    }
                    Connection(*s);
                });
        }
    }
};

LoopbackServer::LoopbackServer(bool tls, std::string altNames) : m_impl(std::make_unique<Impl>())
{
    if (tls)
    {
        const auto [cert, key] = MakeSelfSignedCertificate(altNames);
        m_impl->ssl = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
        m_impl->ssl->use_certificate_chain(asio::buffer(cert));
        m_impl->ssl->use_private_key(asio::buffer(key), asio::ssl::context::pem);
        // Process id plus object address keeps servers alive at the same time from writing to one
        // file.
        m_impl->certFile = (std::filesystem::temp_directory_path() /
                            ("zorvo-loopback-" + std::to_string(::getpid()) + "-" +
                             std::to_string(reinterpret_cast<uintptr_t>(this)) + ".pem"))
                               .string();
        std::ofstream(m_impl->certFile) << cert;
    }
    const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), 0);
    m_impl->acceptor.open(at.protocol());
    m_impl->acceptor.bind(at);
    m_impl->acceptor.listen();
    m_impl->acceptThread = std::thread([impl = m_impl.get()] { impl->Accept(); });
}

LoopbackServer::~LoopbackServer()
{
    // Set before the acceptor is woken, so the accept loop leaves instead of taking another
    // connection.
    m_impl->stopping = true;
    boost::system::error_code ec;
    m_impl->acceptor.cancel(ec);
    ::shutdown(m_impl->acceptor.native_handle(), SHUT_RDWR);
    m_impl->acceptor.close(ec);
    // Once this thread is joined, connections can no longer grow, so it can be walked below
    // without the lock.
    m_impl->acceptThread.join();
    {
        const std::lock_guard lock(m_impl->mutex);
        for (tcp::socket* s : m_impl->open)
            ::shutdown(s->native_handle(), SHUT_RDWR);
    }
    // The mutex must be free here, because each connection thread takes it to deregister before it
    // ends.
    for (std::thread& t : m_impl->connections)
        t.join();
    if (!m_impl->certFile.empty())
        std::filesystem::remove(m_impl->certFile);
}

uint16_t LoopbackServer::Port() const
{
    return m_impl->acceptor.local_endpoint().port();
}
const std::string& LoopbackServer::CertificateFile() const
{
    return m_impl->certFile;
}
std::vector<std::string> LoopbackServer::SocketTargets() const
{
    // Copied under the lock because connection threads may still be appending.
    const std::lock_guard lock(m_impl->mutex);
    return m_impl->targets;
}
} // namespace zorvo::test
