/*
 * Each accepted socket becomes an HttpSession that reads a request, answers it and reads again
 * until an error or a request without keep-alive. An upgrade request moves the stream into an
 * EchoSocket, which loops over WebSocket frames in the same way. Nothing holds a list of
 * connections: the pending callback keeps its object alive through a shared_ptr, so a connection
 * closes once no new operation is started. Each socket runs on its own strand, so its callbacks
 * never overlap and the members need no lock.
 */
#pragma once
// The reference beside the game server's load benchmark: a bare Boost.Beast server on the same
// loopback doing the same work with nothing of ours in it. It answers any HTTP request with a fixed
// login-sized JSON body, and on a WebSocket answers every binary frame with the pong frame the game
// server sends. Blocks serving until the process is killed (it runs in a child process).

#include <utility> // before Asio: its awaitable header uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace zorvo::bench
{
namespace bare
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline const std::vector<uint8_t>& PongFrame()
{
    // Static because asio::buffer only points at the bytes: they must outlive every pending write,
    // on any thread.
    static const std::vector<uint8_t> pong = {0x0D, 0x82, 0xA3, 'c', 'm', 'd', 0x51,
                                              0xA4, 'd',  'a',  't', 'a', 0xC0};
    return pong;
}

class EchoSocket : public std::enable_shared_from_this<EchoSocket>
{
public:
    explicit EchoSocket(beast::tcp_stream&& stream) : m_ws(std::move(stream)) {}
    // Takes the request HttpSession has already read off the socket; an accept without it would
    // wait for a second one.
    void Run(http::request<http::string_body> request)
    {
        m_ws.binary(true);
        m_ws.async_accept(request,
                          [self = shared_from_this()](beast::error_code ec)
                          {
                              if (!ec)
                                  self->Read();
                          });
    }

private:
    void Read()
    {
        m_ws.async_read(m_buffer,
                        [self = shared_from_this()](beast::error_code ec, std::size_t)
                        {
                            if (ec)
                                return;
                            // async_read appends to the buffer, so it is emptied here or it would
                            // grow with each frame.
                            self->m_buffer.consume(self->m_buffer.size());
                            // The next read starts only once this write is done, so a socket never
                            // has two writes in flight.
                            self->m_ws.async_write(asio::buffer(PongFrame()),
                                                   [self](beast::error_code ec2, std::size_t)
                                                   {
                                                       if (!ec2)
                                                           self->Read();
                                                   });
                        });
    }
    websocket::stream<beast::tcp_stream> m_ws;
    beast::flat_buffer m_buffer;
};

class HttpSession : public std::enable_shared_from_this<HttpSession>
{
public:
    explicit HttpSession(tcp::socket&& socket) : m_stream(std::move(socket)) {}
    void Read()
    {
        // The read needs an empty message, and this one still holds the previous request.
        m_request = {};
        http::async_read(
            m_stream, m_buffer, m_request,
            [self = shared_from_this()](beast::error_code ec, std::size_t)
            {
                if (ec)
                    return;
                // The stream is moved away here, so this session must not read or write again.
                if (websocket::is_upgrade(self->m_request))
                    return std::make_shared<EchoSocket>(std::move(self->m_stream))
                        ->Run(std::move(self->m_request));
                // Shared with the write callback, because async_write uses the message until it
                // completes.
                auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, 11);
                response->set(http::field::content_type, "application/json");
                response->body() =
                    R"({"token":"0000000000000000000000000000000000000000000000000000000000000000",)"
                    R"("session":"000000000000000000000000","success":true,"account_id":"G0"})";
                response->keep_alive(self->m_request.keep_alive());
                // Sets Content-Length from the body, so it must come after the body is assigned.
                response->prepare_payload();
                http::async_write(self->m_stream, *response,
                                  [self, response](beast::error_code ec2, std::size_t)
                                  {
                                      if (!ec2 && response->keep_alive())
                                          self->Read();
                                  });
            });
    }

private:
    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    http::request<http::string_body> m_request;
};

// Serves on 127.0.0.1 with `threads` threads; `onListening` gets the port once bound.
inline void Serve(int threads, const std::function<void(uint16_t)>& onListening)
{
    asio::io_context ioc(threads);
    // Port 0 lets the system pick a free one. The socket already listens here, so clients may
    // connect before run() starts.
    tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::function<void()> accept = [&]
    {
        // The strand belongs to the new connection, not to the acceptor.
        acceptor.async_accept(asio::make_strand(ioc),
                              [&](beast::error_code ec, tcp::socket socket)
                              {
                                  if (!ec)
                                      std::make_shared<HttpSession>(std::move(socket))->Read();
                                  accept();
                              });
    };
    // Queued before run(), which would return at once with no work pending.
    accept();
    onListening(acceptor.local_endpoint().port());
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread serves too: 2 threads means one in the pool plus this
    // one.
    for (int i = 1; i < threads; ++i)
        pool.emplace_back([&] { ioc.run(); });
    ioc.run();
}
} // namespace bare
} // namespace zorvo::bench
