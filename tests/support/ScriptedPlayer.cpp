#include "tests/support/ScriptedPlayer.h"

#include <utility> // before Asio: its awaitable header uses std::exchange

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/SyncRecords.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace zorvo::test
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{
// Opens a fresh connection for one request. A refused connection, a status other than 200 and a
// body that is not JSON all give nothing, so callers test a single condition.
std::optional<nlohmann::json> Post(uint16_t port, const std::string& target, const std::string& body)
{
    try
    {
        asio::io_context ioc;
        tcp::socket socket(ioc);
        socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        http::request<http::string_body> request(http::verb::post, target, 11);
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
        request.set(http::field::content_type, "application/json");
        request.body() = body;
        request.prepare_payload();
        http::write(socket, request);
        beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response);
        if (response.result_int() != 200)
            return std::nullopt;
        auto parsed = nlohmann::json::parse(response.body(), nullptr, false);
        if (parsed.is_discarded())
            return std::nullopt;
        return parsed;
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// A missing key, or data that is not a map, reads as 0, so the caller cannot tell it from a real
// zero.
uint32_t Get(const MsgValue& data, const char* key)
{
    const MsgValue* v = data.IsMap() ? data.Find(key) : nullptr;
    return v ? net::ToUInt32(*v) : 0;
}
} // namespace

// Owns the I/O context together with the stream, because asynchronous work advances only while
// Read runs the context.
struct ScriptedPlayer::Socket
{
    asio::io_context ioc;
    websocket::stream<tcp::socket> ws{ioc};
    bool closed = false;
    // One read stays pending across calls: a time limit leaves it running instead of cancelling it,
    // which would leave the stream unusable.
    bool pending = false, done = false;
    beast::flat_buffer buffer;
    beast::error_code ec;

    // Turns an asynchronous read into a blocking one with a time limit. An empty result means
    // either that time ran out, with the read still pending, or that the link failed; closed tells
    // them apart.
    std::optional<std::vector<uint8_t>> Read(double seconds)
    {
        if (closed)
            return std::nullopt;
        if (!pending)
        {
            pending = true;
            done = false;
            buffer.clear();
            ws.async_read(buffer,
                          [this](beast::error_code got, std::size_t)
                          {
                              ec = got;
                              done = true;
                          });
        }
        // A context that ran out of work stays stopped, and run_for would return at once without
        // this.
        ioc.restart();
        ioc.run_for(std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000)));
        if (!done)
            return std::nullopt; // nothing yet; the read goes on
        pending = false;
        if (ec)
        {
            closed = true;
            return std::nullopt;
        }
        const auto* data = static_cast<const uint8_t*>(buffer.cdata().data());
        return std::vector<uint8_t>(data, data + buffer.size());
    }
};

ScriptedPlayer::ScriptedPlayer(uint16_t port, uint32_t seed) : m_port(port)
{
    // Pads to 64 hex digits: seed 1 gives 56 zeros followed by 5eed0001, so equal seeds sign in
    // with the same credential.
    const std::string credential = fmt::format("{:064x}", 0x5eed0000ull + seed);
    const auto login = Post(port,
                            "/auth?firebase=" + credential +
                                "&pushtoken=&pushalarm=3&platform_type=&timezone=&country=US&language=en",
                            "");
    if (!login)
        return;
    m_token = login->value("token", "");
    m_session = login->value("session", "");
    m_accountId = login->value("account_id", "");
    m_accountIdx = login->value("account_idx", int64_t{0});
}

ScriptedPlayer::~ScriptedPlayer() = default;

// Asks for a seat over HTTP first, because the WebSocket address is built from the process, room
// and session ids in the answer. The stored ids change only when the grant is usable.
bool ScriptedPlayer::Join(const std::string& path, const std::string& body)
{
    const auto grant = Post(m_port, "/matchmake/" + path, body);
    if (!grant || !grant->contains("sessionId") || !grant->contains("room"))
        return false;
    m_processId = (*grant)["room"].value("processId", "");
    m_roomId = (*grant)["room"].value("roomId", "");
    m_sessionId = (*grant).value("sessionId", "");
    return OpenSocket();
}

// The order is fixed: connect, upgrade, wait for the JOIN_ROOM frame, acknowledge it, then wait
// for one more frame. Any earlier socket is replaced at the start. Only the arrival of the last
// frame counts; its content is not looked at.
bool ScriptedPlayer::OpenSocket()
{
    try
    {
        m_socket = std::make_unique<Socket>();
        m_socket->ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_port));
        m_socket->ws.next_layer().set_option(tcp::no_delay(true));
        m_socket->ws.binary(true);
        m_socket->ws.handshake("127.0.0.1:" + std::to_string(m_port),
                               "/" + m_processId + "/" + m_roomId + "?sessionId=" + m_sessionId);
        const auto joinRoom = m_socket->Read(5);
        if (!joinRoom || joinRoom->empty() ||
            (*joinRoom)[0] != static_cast<uint8_t>(ZorvoSocket::Protocol::JOIN_ROOM))
            return false;
        const auto ack = net::EncodeJoinAck();
        m_socket->ws.write(asio::buffer(ack));
        const auto state = m_socket->Read(5);
        return state.has_value();
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool ScriptedPlayer::JoinMatchRoom()
{
    nlohmann::json body{{"token", m_token}, {"session", m_session}};
    return Join("joinOrCreate/match", body.dump());
}

bool ScriptedPlayer::JoinGameRoom(const std::string& roomId, const std::string& password)
{
    nlohmann::json body{{"password", password}, {"token", m_token}, {"session", m_session}};
    return Join("joinById/" + roomId, body.dump());
}

// Closes the TCP socket under the WebSocket, so no close frame is sent. The room and session ids
// stay for Reconnect.
void ScriptedPlayer::DropLink()
{
    if (!m_socket)
        return;
    beast::error_code ec;
    m_socket->ws.next_layer().close(ec);
    m_socket.reset();
}

// Runs the same path as a first join, but names the old session instead of a room password; the
// ids are then taken from the new grant.
bool ScriptedPlayer::Reconnect()
{
    nlohmann::json body{{"sessionId", m_sessionId}, {"token", m_token}, {"session", m_session}};
    return Join("joinById/" + m_roomId, body.dump());
}

// Reads on after the request until the link closes or two seconds pass without a frame, throwing
// away what arrives. The socket is released even when the write throws.
void ScriptedPlayer::Leave()
{
    if (!m_socket)
        return;
    try
    {
        const auto leave = net::EncodeLeaveRequest();
        m_socket->ws.write(asio::buffer(leave));
        while (m_socket->Read(2))
        {
        }
    }
    catch (const std::exception&)
    {
    }
    m_socket.reset();
}

void ScriptedPlayer::Send(ZorvoPacket cmd)
{
    if (!m_socket)
        return;
    const auto frame = net::EncodeRoomData(net::MakeMessage(cmd));
    beast::error_code ec;
    m_socket->ws.write(asio::buffer(frame), ec);
}

void ScriptedPlayer::Send(ZorvoPacket cmd, MsgValue data)
{
    if (!m_socket)
        return;
    const auto frame = net::EncodeRoomData(net::MakeMessage(cmd, std::move(data)));
    beast::error_code ec;
    m_socket->ws.write(asio::buffer(frame), ec);
}

// The limit covers the whole call, not each frame: with 5 seconds given and a skipped frame after
// 2, the next read gets 3.
std::optional<MsgValue> ScriptedPlayer::Next(double seconds)
{
    if (!m_socket)
        return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
        const auto frame = m_socket->Read(std::max(left, 0.01));
        if (!frame)
            return std::nullopt;
        if (frame->empty() || (*frame)[0] != static_cast<uint8_t>(ZorvoSocket::Protocol::ROOM_DATA))
            continue;
        // The first byte is the protocol code and the rest is the MessagePack payload; a payload
        // that does not decode is skipped too.
        auto decoded = net::DecodeMsgPack(frame->data() + 1, frame->size() - 1);
        if (decoded.ok)
            return std::move(decoded.value);
    }
    return std::nullopt;
}

// Messages of other commands are read and lost, so wait for commands in the order they arrive.
std::optional<MsgValue> ScriptedPlayer::WaitFor(ZorvoPacket cmd, double seconds)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
        auto message = Next(std::max(left, 0.01));
        if (!message)
            return std::nullopt;
        if (net::ReadCommand(*message) == static_cast<uint16_t>(cmd))
            return message;
    }
    return std::nullopt;
}

// Success takes two messages: one names the room, the other carries the stake and ends the wait.
// The loop therefore goes on after the first, and both sets of fields are filled only if the stake
// comes last.
ScriptedPlayer::Match ScriptedPlayer::AskForMatch(int alleyId, double seconds)
{
    Match match;
    Send(ZorvoPacket::RQ_MATCH_MAKING, MsgValue(MsgValue::Map{{"alleyId", net::IntValue(alleyId)}}));
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until)
    {
        const auto message = Next(1);
        if (!message)
            continue;
        const MsgValue* data = net::MessageData(*message);
        switch (static_cast<ZorvoPacket>(net::ReadCommand(*message).value_or(0)))
        {
        case ZorvoPacket::CM_MATCH_MAKING_FAILED:
            match.failure = data ? Get(*data, "res") : 30;
            return match;
        case ZorvoPacket::CM_MATCH_MAKING_SUCCESS:
            match.roomId = data->Find("roomId")->AsString();
            match.password = data->Find("password")->AsString();
            match.alleyId = static_cast<int>(Get(*data, "alley_id"));
            match.oilZone = Get(*data, "oil_zone");
            match.rivalAccountId = data->Find("opponent")->Find("account_id")->AsString();
            break;
        case ZorvoPacket::CM_MATCH_DEAL:
            match.deal = net::ToInt64(*data->Find("deal"));
            match.before = net::ToInt64(*data->Find("before"));
            match.after = net::ToInt64(*data->Find("after"));
            return match;
        default:
            break;
        }
    }
    // Set here rather than by the server when time runs out, even if the room had already been
    // named.
    match.failure = 40;
    return match;
}

// A loop driven by what the server sends: a turn message sets whose turn it is and is answered
// with ready, the returned ready starts the throw, the echoed throw brings the pin report, and a
// score update is answered with the end of the turn. It ends on the result message, the time limit
// or a closed socket, and finished is true only in the first case.
ScriptedPlayer::Board ScriptedPlayer::PlayGame(const std::vector<int>& rolls, int giveUpAtRoll,
                                               double seconds, double rollSeconds)
{
    Board board;
    bool myTurn = false;
    // Pin p is bit p, so 0x7FE has bits 1 to 10 set: all ten pins up.
    uint16_t standing = 0x7FE;
    int frame = 0;
    size_t rollIndex = 0;

    // The recorded streams of a throw: two aim samples, the release, a ball and a pin snapshot.
    const auto sendSync = [&](ZorvoPacket cmd, MsgValue sync)
    {
        Send(cmd, MsgValue(MsgValue::Map{{"sync", std::move(sync)}}));
        ++board.sent[static_cast<uint16_t>(cmd)];
    };
    std::chrono::steady_clock::time_point thrownAt;
    Send(ZorvoPacket::NT_GAME_READY);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!board.finished && std::chrono::steady_clock::now() < until)
    {
        // Silence is waited out (the other client may be loading its lane); a closed socket ends it.
        const auto message = Next(1);
        if (!message)
        {
            // Next gives nothing in both cases, so the socket itself has to be asked.
            if (!m_socket || m_socket->closed)
                break;
            continue;
        }
        const uint16_t cmd = net::ReadCommand(*message).value_or(0);
        const MsgValue empty = MsgValue::EmptyMap();
        const MsgValue& data = net::MessageData(*message) ? *net::MessageData(*message) : empty;
        switch (static_cast<ZorvoPacket>(cmd))
        {
        case ZorvoPacket::NT_GAME_START:
            board.mySlot = static_cast<int>(Get(data, "slot"));
            break;
        case ZorvoPacket::NT_GAME_UPDATE_FRAME:
            frame = static_cast<int>(Get(data, "frame"));
            // The pins for the next roll come from the server, not from this player's own last
            // report.
            standing = static_cast<uint16_t>(Get(data, "remained"));
            break;
        case ZorvoPacket::CM_GAME_START_TURN:
        case ZorvoPacket::CM_GAME_WAIT_TURN:
            myTurn = cmd == static_cast<uint16_t>(ZorvoPacket::CM_GAME_START_TURN);
            Send(ZorvoPacket::NT_GAME_ACTION_READY);
            break;
        case ZorvoPacket::NT_GAME_ACTION_READY:
            if (!myTurn)
                break;
            // rollIndex counts this player's own throws from 0, and the default of -1 matches none
            // of them.
            if (static_cast<int>(rollIndex) == giveUpAtRoll)
            {
                Send(ZorvoPacket::RQ_GAME_GIVEUP);
                break;
            }
            if (static_cast<int>(rollIndex) == drawAtRoll)
            {
                Send(ZorvoPacket::NT_GAME_CHEAT_DRAW);
                break;
            }
            sendSync(ZorvoPacket::NT_GAME_ACTION_CONTROL,
                     net::SyncControlInfo::CreateMove(0.05f, 0).EncodePacket());
            sendSync(ZorvoPacket::NT_GAME_ACTION_CONTROL,
                     net::SyncControlInfo::CreateSpin(0.8f, -0.1f, 0.25f).EncodePacket());
            thrownAt = std::chrono::steady_clock::now();
            sendSync(ZorvoPacket::NT_GAME_ACTION_SHOOT,
                     net::SyncThrowInfo{{0.05f, 0.108f, 0.5f, -0.2f, 0, 8.5f, -30, 0, 4}}.EncodePacket());
            break;
        // Only the player's own throw is answered. Snapshots go first, then the roll's time
        // passes, then the pins are reported.
        case ZorvoPacket::NT_GAME_ACTION_SHOOT:
            if (myTurn)
            {
                board.echoMicros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - thrownAt)
                        .count());
                net::SyncRollSync ball{0, 30, {0.04f, 0.108f, 5, 0, 0, 0, 1, -0.2f, 0, 8.2f, -28, 0, 4}};
                sendSync(ZorvoPacket::NT_GAME_SYNC_ROLL, ball.EncodePacket());
                net::SyncRollSync pin{1, 240, {0, 0.19f, 18.3f, 0.1f, 0, 0, 0.995f, 0.5f, 0, 1, 0, 2, 0}};
                sendSync(ZorvoPacket::NT_GAME_SYNC_PINS,
                         net::EncodeSyncList(std::vector<net::SyncRollSync>{pin}));
                // With a pace clock the roll lasts in its time; otherwise the thread sleeps in
                // real time. Zero or less skips the wait.
                if (rollSeconds > 0 && m_pace)
                    m_pace->Sleep(rollSeconds);
                else if (rollSeconds > 0)
                    std::this_thread::sleep_for(std::chrono::duration<double>(rollSeconds));
                // Knock down the next count of the script, lowest-numbered standing pins first.
                int wanted = rollIndex < rolls.size() ? rolls[rollIndex] : 0;
                ++rollIndex;
                uint16_t remained = standing;
                int down = 0;
                // With 0x7FE standing and 3 wanted, pins 1 to 3 fall and 0x7F0 remains; with only
                // 0x600 standing and 5 wanted, pins 9 and 10 fall and 2 is reported.
                for (int p = 1; p <= 10 && down < wanted; ++p)
                    if (remained & (1u << p))
                    {
                        remained = static_cast<uint16_t>(remained & ~(1u << p));
                        ++down;
                    }
                Send(ZorvoPacket::NT_GAME_ACTION_PINS,
                     MsgValue(MsgValue::Map{{"pins", net::IntValue(down)},
                                            {"frame", net::IntValue(frame)},
                                            {"remained", net::UShortValue(remained)}}));
            }
            break;
        case ZorvoPacket::NT_GAME_ACTION_CONTROL:
        case ZorvoPacket::NT_GAME_SYNC_ROLL:
        case ZorvoPacket::NT_GAME_SYNC_PINS:
        case ZorvoPacket::NT_GAME_SYNC_ITEMS:
            ++board.relayed[cmd];
            break;
        case ZorvoPacket::NT_GAME_ACTION_TIMEOUT:
            ++board.timeouts;
            break;
        case ZorvoPacket::NT_GAME_WAIT_LEAVE_OPPONENT:
            ++board.rivalLeft;
            break;
        case ZorvoPacket::NT_GAME_REJOIN_OPPONENT:
            ++board.rivalBack;
            break;
        case ZorvoPacket::NT_GAME_UPDATE_MARK:
            board.marks.push_back(fmt::format("{}:{}:{}:{}", Get(data, "slot"), Get(data, "frame"),
                                              Get(data, "index"), data.Find("mark")->AsString()));
            break;
        case ZorvoPacket::NT_GAME_UPDATE_SCORE:
            // Masking keeps the index inside the two-slot array.
            board.score[Get(data, "slot") & 1] = static_cast<int>(Get(data, "score"));
            // Sent for every score update, whichever slot it names.
            Send(ZorvoPacket::NT_GAME_END_TURN);
            break;
        // Only stores the text; the loop goes on, since the records arrive in the separate result
        // message.
        case ZorvoPacket::NT_GAME_END:
            board.result = data.Find("result")->AsString();
            break;
        case ZorvoPacket::NT_GAME_RESULT:
            board.records = data.Find("result")->AsArray();
            if (const MsgValue* next = data.Find("nextGame"); next && next->IsBool() && next->AsBool())
            {
                board.nextRoomId = data.Find("roomId")->AsString();
                board.nextPassword = data.Find("password")->AsString();
                board.nextAlleyId = Get(data, "alleyId");
                board.nextOilZone = Get(data, "oil_zone");
            }
            board.finished = true;
            break;
        default:
            break;
        }
    }
    return board;
}
} // namespace zorvo::test
