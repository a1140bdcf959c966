#pragma once
// A signed-in player in the real server's lobby room, over a raw socket: logs in as a guest, joins
// the lobby through the handshake, sends game messages and reads the answers, skipping any push in
// between. Blocking, one request at a time; every read gives up after a few seconds.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgValue.h"
#include "tests/server/RawClient.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zorvo::test
{
class LobbySocket
{
public:
    // `credential`: 64 lower-case hex digits (the same one signs in as the same account).
    LobbySocket(uint16_t port, const std::string& credential)
    {
        using raw::http::verb;
        const auto login =
            raw::Http(port, verb::post,
                      "/auth?firebase=" + credential +
                          "&pushtoken=&pushalarm=3&platform_type=&timezone=&country=US&language=en");
        const nlohmann::json account = nlohmann::json::parse(login.body, nullptr, false);
        accountIdx = account.value("account_idx", int64_t(0));
        nlohmann::json options{{"create", true},
                               {"version", "0.1"},
                               {"token", account.value("token", "")},
                               {"session", account.value("session", "")}};
        const auto seat = nlohmann::json::parse(
            raw::Http(port, verb::post, "/matchmake/joinOrCreate/lobby", options.dump()).body, nullptr,
            false);
        if (!seat.contains("sessionId"))
            return;
        m_socket =
            std::make_unique<raw::RoomSocket>(port, "/" + seat["room"]["processId"].get<std::string>() + "/" +
                                                        seat["room"]["roomId"].get<std::string>() +
                                                        "?sessionId=" + seat["sessionId"].get<std::string>());
        if (!m_socket->Read()) // JOIN_ROOM
            return;
        m_socket->Send({0x91, 0x0A});
        joined = m_socket->Read().has_value(); // the full state
    }

    // Sends a message in a room-data frame.
    void Send(const net::MsgValue& message)
    {
        net::Bytes frame{0x92, 0x0D};
        net::EncodeMsgPack(message, frame);
        m_socket->Send(frame);
    }

    // The next message whose command is `cmd` (pushes before it are kept in `pushes`); nil when none
    // came in time.
    net::MsgValue Await(int cmd)
    {
        while (auto frame = m_socket->Read())
        {
            if (frame->empty() || (*frame)[0] != 0x0D)
                continue;
            auto decoded = net::DecodeMsgPack(frame->data() + 1, frame->size() - 1);
            if (!decoded.ok)
                continue;
            if (net::ReadCommand(decoded.value) == cmd)
                return decoded.value;
            pushes.push_back(std::move(decoded.value));
        }
        if (!quiet)
            ADD_FAILURE() << "no answer " << cmd;
        return net::MsgValue();
    }

    // Sends a request and gives its answer's data.
    net::MsgValue Ask(const net::MsgValue& request)
    {
        Send(request);
        const net::MsgValue answer = Await(*net::ReadCommand(request) + 1);
        const net::MsgValue* data = net::MessageData(answer);
        return data ? *data : net::MsgValue();
    }

    int64_t accountIdx = 0;
    bool joined = false;
    bool quiet = false; // a missing answer is expected (the server may be gone)
    std::vector<net::MsgValue> pushes;

private:
    std::unique_ptr<raw::RoomSocket> m_socket;
};
} // namespace zorvo::test
