#pragma once
// A bare client for the server tests: blocking HTTP requests and a room WebSocket that reads and
// writes exact frame bytes, so the tests see the wire as the game's client will. Every read of the
// room socket gives up after a few seconds instead of hanging the test.

#include <utility> // before Asio: its awaitable header uses std::exchange

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::test
{
namespace raw
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct HttpResult
{
    unsigned status = 0;
    std::string body;
};

inline HttpResult Http(uint16_t port, http::verb method, const std::string& target,
                       const std::string& body = {})
{
    asio::io_context ioc;
    tcp::socket socket(ioc);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(method, target, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    request.set(http::field::content_type, "application/json");
    request.body() = body;
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return HttpResult{response.result_int(), response.body()};
}

class RoomSocket
{
public:
    RoomSocket(uint16_t port, const std::string& target) : m_ws(m_ioc)
    {
        m_ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        m_ws.binary(true);
        m_ws.handshake("127.0.0.1:" + std::to_string(port), target);
    }

    void Send(const std::vector<uint8_t>& frame) { m_ws.write(asio::buffer(frame)); }

    // The next frame; nothing when the socket closed (WaitClose() then tells how) or after 5 s.
    std::optional<std::vector<uint8_t>> Read()
    {
        if (m_closed)
            return std::nullopt;
        beast::flat_buffer buffer;
        beast::error_code ec = asio::error::timed_out;
        m_ws.async_read(buffer, [&](beast::error_code got, std::size_t) { ec = got; });
        m_ioc.restart();
        m_ioc.run_for(std::chrono::seconds(5));
        if (!m_ioc.stopped())
        {
            beast::error_code ignored;
            m_ws.next_layer().cancel(ignored);
            m_ioc.run();
        }
        if (ec)
        {
            m_closed = true;
            return std::nullopt;
        }
        const auto* data = static_cast<const uint8_t*>(buffer.cdata().data());
        return std::vector<uint8_t>(data, data + buffer.size());
    }

    // Reads until the socket closes; the close code the server sent (0 when none).
    int WaitClose()
    {
        while (Read())
        {
        }
        return m_ws.reason().code;
    }

    void Close(uint16_t code = 1000)
    {
        beast::error_code ec;
        m_ws.close(websocket::close_reason(code), ec);
    }

    // Drops the connection without a closing handshake (a lost link).
    void Drop()
    {
        beast::error_code ec;
        m_ws.next_layer().close(ec);
    }

private:
    asio::io_context m_ioc;
    websocket::stream<tcp::socket> m_ws;
    bool m_closed = false;
};
} // namespace raw
} // namespace zorvo::test
