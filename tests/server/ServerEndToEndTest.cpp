// The real server on an ephemeral loopback port, spoken to byte by byte.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgValue.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/ZorvoPacket.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "tests/server/RawClient.h"
#include "tests/support/TestServer.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

namespace zorvo::test
{
namespace
{
using nlohmann::json;
using raw::http::verb;
using Bytes = std::vector<uint8_t>;

// A MessagePack array of one element, the frame code 10. The leave frame below has the same shape
// with code 12.
const Bytes kJoinAck = {0x91, 0x0A};
const Bytes kLeave = {0x91, 0x0C};
const Bytes kPing = {0x92, 0x0D, 0x81, 0xA3, 'c', 'm', 'd', 0x50}; // [13, {cmd: 80}]
// Frames from the server are not built like those from the client: the code byte stands in front
// of the MessagePack value, while a client's frame is one MessagePack array with the code as its
// first element.
const Bytes kPong = {0x0D, 0x82, 0xA3, 'c', 'm', 'd', 0x51,
                     0xA4, 'd',  'a',  't', 'a', 0xC0};                      // {cmd: 81, data: nil}
const Bytes kVersionRequest = {0x92, 0x0D, 0x81, 0xA3, 'c', 'm', 'd', 0x0A}; // [13, {cmd: 10}]

// JOIN_ROOM naming "schema", with the description {type 0: x "number"}, root type 0.
const Bytes kJoinRoom = {0x0A, 6,    's',  'c',  'h',  'e', 'm', 'a', // id
                         0x00, 0x01, 0x01, 0x00,                      // types: 1 item, item 0
                         0x00, 0x00,                                  //   id 0
                         0x01, 0x01, 0x01, 0x00,                      //   fields: 1 item, item 0
                         0x00, 0xA1, 'x',  0x01, 0xA6, 'n', 'u', 'm', 'b', 'e', 'r', 0xC1, //
                         0xC1,       //   end of the type
                         0x01, 0x00, // rootType 0
                         0xC1};
const Bytes kFullState = {0x0E, 0x00, 0x00, 0xC1}; // x = 0

// What one player holds before connecting: the login answer, whose token and session the later
// requests repeat, and the reservation, which names the room and the seat.
struct Seat
{
    json login;
    json reservation;
    // Builds "/<processId>/<roomId>?sessionId=<id>" from the reservation. The parts are put in as
    // they came, without percent-encoding, and a missing field throws.
    std::string SocketTarget() const
    {
        return "/" + reservation["room"]["processId"].get<std::string>() + "/" +
               reservation["room"]["roomId"].get<std::string>() +
               "?sessionId=" + reservation["sessionId"].get<std::string>();
    }
};

// Runs a server per test and collects its log lines. Login, Reserve and Join build on one another:
// an account, then a seat in a room, then an open socket that has passed the handshake.
class ServerEndToEndTest : public ::testing::Test
{
protected:
    // Declared first, so it is destroyed last, after the mutex and the lines that the log capture
    // writes to. That is why TearDown has to remove the capture while all of them still exist.
    TestServer server;
    std::mutex logMutex;
    std::vector<std::string> logLines;

    // The server member is already constructed when this runs, so lines logged during its start
    // are not collected. The lines come from the server's threads, hence the lock, and each is
    // copied because a view may not outlive the call.
    void SetUp() override
    {
        server::log::SetCapture(
            [this](server::log::Level, std::string_view line)
            {
                const std::lock_guard lock(logMutex);
                logLines.emplace_back(line);
            });
    }
    void TearDown() override { server::log::SetCapture({}); }

    // Takes logMutex itself, so a caller must not hold it already: std::mutex cannot be locked
    // twice by the same thread.
    bool Logged(std::string_view part)
    {
        const std::lock_guard lock(logMutex);
        for (const auto& line : logLines)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The credential is the given character repeated 64 times, so a test that needs a second
    // account passes another character.
    json Login(char credentialDigit = 'a')
    {
        const auto reply =
            raw::Http(server.Port(), verb::post,
                      "/auth?firebase=" + std::string(64, credentialDigit) +
                          "&pushtoken=&pushalarm=3&platform_type=&timezone=&country=US&language=en");
        EXPECT_EQ(reply.status, 200u);
        return json::parse(reply.body);
    }

    // The path is what follows "/matchmake/". Without a login argument the JSON value is null and
    // a new login is made; a test that compares the login's secrets later passes its own. The
    // token and session are written into a copy of the options, replacing any the caller had set.
    Seat Reserve(const std::string& path, json options = {{"create", true}, {"version", "0.1"}},
                 json login = {})
    {
        Seat seat;
        seat.login = login.is_null() ? Login() : login;
        options["token"] = seat.login["token"];
        options["session"] = seat.login["session"];
        const auto reply = raw::Http(server.Port(), verb::post, "/matchmake/" + path, options.dump());
        EXPECT_EQ(reply.status, 200u);
        seat.reservation = json::parse(reply.body);
        EXPECT_TRUE(seat.reservation.contains("sessionId")) << reply.body;
        return seat;
    }

    // Joins through the whole handshake.
    std::unique_ptr<raw::RoomSocket> Join(const Seat& seat)
    {
        // The order is fixed: the server describes its state first, the client acknowledges, and
        // only then does the full state come. Both frames are read here, so the next Read() of a
        // caller sees the answer to what it sent itself. The socket is returned by pointer because
        // it owns an io_context, which cannot be moved.
        auto socket = std::make_unique<raw::RoomSocket>(server.Port(), seat.SocketTarget());
        EXPECT_EQ(socket->Read(), kJoinRoom);
        socket->Send(kJoinAck);
        EXPECT_EQ(socket->Read(), kFullState);
        return socket;
    }
};

TEST_F(ServerEndToEndTest, LoginTablesAndTheLobbyWithHandshakeVersionPingAndLeave)
{
    const json login = Login();
    EXPECT_EQ(login["success"], true);

    const json api = json::parse(raw::Http(server.Port(), verb::get, "/api").body);
    for (const char* table : {"alleys", "consumes", "pins", "store", "bowls", "achievements", "missions",
                              "reward", "chest", "leagues"})
    {
        // The address of each table is taken from the /api answer, so the test fails when the
        // index and the served paths disagree.
        const auto reply = raw::Http(server.Port(), verb::get, api[table].get<std::string>());
        EXPECT_EQ(reply.status, 200u) << table;
        EXPECT_TRUE(json::parse(reply.body)["message"].is_array()) << table;
    }
    EXPECT_EQ(json::parse(raw::Http(server.Port(), verb::get, "/version").body)["VERSION"], "1.0.0");

    // The login made above is handed on, so the tokens searched for in the log at the end are the
    // ones this seat really used.
    const Seat seat = Reserve("joinOrCreate/lobby", {{"create", true}, {"version", "0.1"}}, login);
    EXPECT_EQ(seat.reservation["room"]["name"], "lobby");
    EXPECT_EQ(seat.reservation["room"]["url"], server.Url());
    auto lobby = Join(seat);

    lobby->Send(kPing);
    EXPECT_EQ(lobby->Read(), kPong);

    // The version answer carries the client's own table version (000.table/version.csv: 1,0,0).
    lobby->Send(kVersionRequest);
    const auto answer = lobby->Read();
    ASSERT_TRUE(answer);
    // The code byte is checked by itself and then skipped, since only the bytes after it are
    // MessagePack. The command inside is 11, the answer to request 10.
    ASSERT_EQ((*answer)[0], 0x0D);
    const auto decoded = net::DecodeMsgPack(answer->data() + 1, answer->size() - 1);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(net::ReadCommand(decoded.value), 11);
    const net::MsgValue* data = net::MessageData(decoded.value);
    ASSERT_TRUE(data && data->IsMap());
    EXPECT_EQ(data->Find("version")->AsString(), "1.0.0");
    EXPECT_EQ(data->Find("major")->AsUInt(), 1u);
    EXPECT_EQ(data->Find("minor")->AsUInt(), 0u);

    lobby->Send(kLeave);
    // 1000 is the WebSocket code for a normal closure, where the refusals in the tests below end
    // in 1008, a policy violation.
    EXPECT_EQ(lobby->WaitClose(), 1000);
    // A consented leave gives the seat up: the session cannot come back.
    const auto again =
        raw::Http(server.Port(), verb::post,
                  "/matchmake/joinById/" + seat.reservation["room"]["roomId"].get<std::string>(),
                  json{{"sessionId", seat.reservation["sessionId"]}, {"token", login["token"]}}.dump());
    EXPECT_TRUE(json::parse(again.body).contains("error"));

    // Nothing secret reached the log on the way.
    const std::lock_guard lock(logMutex);
    // The lines are read under the lock because the server is still running and may log at any
    // time. The 64 characters are the credential that Login() sent.
    for (const std::string& line : logLines)
        for (const std::string& secret :
             {std::string(64, 'a'), login["token"].get<std::string>(), login["session"].get<std::string>(),
              seat.reservation["sessionId"].get<std::string>()})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Join() compares the same handshake bytes here as for the lobby, so this also pins that the match
// room describes its state the same way.
TEST_F(ServerEndToEndTest, PingIsAnsweredInEveryRoom)
{
    auto match = Join(Reserve("joinOrCreate/match"));
    match->Send(kPing);
    EXPECT_EQ(match->Read(), kPong);
}

TEST_F(ServerEndToEndTest, AnUnknownSessionGetsAJoinError)
{
    const Seat seat = Reserve("joinOrCreate/lobby");
    // Process and room are real and only the session is wrong, so the target parses and the
    // WebSocket opens. The refusal comes as a frame on the open socket, not as an HTTP error.
    const std::string forged = "/" + seat.reservation["room"]["processId"].get<std::string>() + "/" +
                               seat.reservation["room"]["roomId"].get<std::string>() + "?sessionId=forged";
    raw::RoomSocket socket(server.Port(), forged);
    const auto frame = socket.Read();
    ASSERT_TRUE(frame);
    // Keeps the index below in range and the subtraction from wrapping around.
    ASSERT_GE(frame->size(), 2u);
    EXPECT_EQ((*frame)[0], 11);
    // The second byte is the length of the text. The message has 36 characters, so the whole frame
    // is 38 bytes long.
    EXPECT_EQ((*frame)[1], frame->size() - 2);
    EXPECT_EQ(std::string(frame->begin() + 2, frame->end()), "no seat is reserved for this session");
    EXPECT_EQ(socket.WaitClose(), 1008);
    // The real seat is untouched and still joins.
    Join(seat);
}

TEST_F(ServerEndToEndTest, AClosedSocketReconnectsWithItsSessionId)
{
    const Seat seat = Reserve("joinOrCreate/lobby");
    {
        // The block ends the first connection's life before the seat is asked for again. The
        // socket has read the room's description but sent no acknowledgement, so the seat is
        // dropped halfway through the handshake.
        raw::RoomSocket early(server.Port(), seat.SocketTarget());
        EXPECT_EQ(early.Read(), kJoinRoom);
        early.Drop(); // gone before acknowledging the join
    }
    // Asking for the room by its id with the old session is what gives the seat back. The answer
    // must name the same session; a new one would mean a second seat.
    const auto reply =
        raw::Http(server.Port(), verb::post,
                  "/matchmake/joinById/" + seat.reservation["room"]["roomId"].get<std::string>(),
                  json{{"sessionId", seat.reservation["sessionId"]},
                       {"token", seat.login["token"]},
                       {"session", seat.login["session"]}}
                      .dump());
    const json again = json::parse(reply.body);
    ASSERT_EQ(again["sessionId"], seat.reservation["sessionId"]) << reply.body;
    // Only the reservation is replaced, and the login stays. Join() then goes through the whole
    // handshake again on the new connection.
    Seat back = seat;
    back.reservation = again;
    auto lobby = Join(back);
    lobby->Send(kPing);
    EXPECT_EQ(lobby->Read(), kPong);
}

TEST_F(ServerEndToEndTest, BadFramesAreDroppedAndTheRoomGoesOn)
{
    auto lobby = Join(Reserve("joinOrCreate/lobby"));
    // Each entry breaks a different rule of the frame format. The value 65536 is one more than 16
    // bits hold and would turn into command 0 if it were cut short. The map's claimed size has no
    // bytes behind it, so a decoder must not reserve memory by that number.
    const Bytes bad[] = {
        {0xFF},                                                                // not MessagePack
        {0x93, 0x0D, 0x80, 0x80},                                              // three elements
        {0x92, 0x0D, 0xA1, 'x'},                                               // a message that is no map
        {0x92, 0x0D, 0x81, 0xA3, 'c', 'm', 'd', 0xD2, 0x00, 0x01, 0x00, 0x00}, // cmd 65536
        {0x92, 0x0D, 0xDF, 0xFF, 0xFF, 0xFF, 0xFF}, // a map claiming 4 billion entries
        {0x91, 0x0A},                               // a second join acknowledgement
        {0x92, 0x63, 0x80},                         // unknown frame code
    };
    for (const Bytes& frame : bad)
        lobby->Send(frame);
    lobby->Send(kPing);
    // The pong is the very next frame, so none of the bad frames was answered, and seven of them
    // are not enough to close the connection.
    EXPECT_EQ(lobby->Read(), kPong);
    EXPECT_TRUE(Logged("bad frame dropped"));
}

TEST_F(ServerEndToEndTest, MessagesWithoutACommandCountAsBadFramesAndCloseAFlooder)
{
    auto lobby = Join(Reserve("joinOrCreate/lobby"));
    // The envelope is valid here and only the command is missing. The test shows that such
    // messages count towards the limit that closes a connection, and 25 are enough to pass it.
    for (int i = 0; i < 25; ++i)
        lobby->Send({0x92, 0x0D, 0x80}); // a message with no cmd
    EXPECT_EQ(lobby->WaitClose(), 1008);
    const std::lock_guard lock(logMutex);
    // The matching lines are counted under the lock. At most three are allowed for 25 messages, so
    // a flood of frames cannot become a flood of log lines.
    EXPECT_LE(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line)
                            { return line.find("without a readable command") != std::string::npos; }),
              3)
        << "a few lines, not one per message";
}

TEST_F(ServerEndToEndTest, DeveloperCommandsAreRefusedOutsideDeveloperMode)
{
    auto lobby = Join(Reserve("joinOrCreate/lobby"));
    // [13, {cmd: 20000 (NT_GAME_CHEAT_WIN), data: {}}]
    lobby->Send({0x92, 0x0D, 0x82, 0xA3, 'c', 'm', 'd', 0xD1, 0x4E, 0x20, 0xA4, 'd', 'a', 't', 'a', 0x80});
    // Frames of one socket are answered in order, so once the pong is read the command before it
    // has been dealt with and its log line can be looked for. The pong also shows that the refusal
    // does not close the connection.
    lobby->Send(kPing);
    EXPECT_EQ(lobby->Read(), kPong);
    EXPECT_TRUE(Logged("developer command NT_GAME_CHEAT_WIN refused"));
}

// Uses no fixture, because it needs a server with another configuration. It therefore sets up its
// own log capture, before the server exists, and does the login, reservation and handshake itself.
TEST(ServerDeveloperModeTest, DeveloperCommandsPassTheGateInDeveloperMode)
{
    std::mutex mutex;
    std::vector<std::string> lines;
    server::log::SetCapture(
        [&](server::log::Level, std::string_view line)
        {
            const std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    {
        // The inner block destroys the server before the capture is taken away and the lines are
        // read. With no server thread left to write, the loop below needs no lock.
        TestServer developer([](server::ServerConfig& config) { config.developerMode = true; });
        const auto login = json::parse(
            raw::Http(developer.Port(), verb::post, "/auth?firebase=" + std::string(64, 'b')).body);
        const auto seat =
            json::parse(raw::Http(developer.Port(), verb::post, "/matchmake/joinOrCreate/lobby",
                                  json{{"token", login["token"]}, {"session", login["session"]}}.dump())
                            .body);
        raw::RoomSocket lobby(developer.Port(), "/" + seat["room"]["processId"].get<std::string>() + "/" +
                                                    seat["room"]["roomId"].get<std::string>() +
                                                    "?sessionId=" + seat["sessionId"].get<std::string>());
        EXPECT_EQ(lobby.Read(), kJoinRoom);
        lobby.Send(kJoinAck);
        EXPECT_EQ(lobby.Read(), kFullState);
        lobby.Send({0x92, 0x0D, 0x82, 0xA3, 'c', 'm', 'd', 0xD1, 0x4E, 0x20, 0xA4, 'd', 'a', 't', 'a', 0x80});
        lobby.Send(kPing);
        EXPECT_EQ(lobby.Read(), kPong);
    }
    server::log::SetCapture({});
    bool refused = false, reachedRoom = false;
    for (const std::string& line : lines)
    {
        // The flags gather over all lines. The first would show a stop at the gate; the second
        // shows that the command got past it to the room, which has no handler for it.
        refused |= line.find("refused (not in developer mode)") != std::string::npos;
        reachedRoom |= line.find("command NT_GAME_CHEAT_WIN is not handled here") != std::string::npos;
    }
    EXPECT_FALSE(refused);
    EXPECT_TRUE(reachedRoom); // the lobby has no cheats; the game room will
}

TEST(ServerStatusTest, TheStatusServiceOnItsOwnPortNamesTheServer)
{
    TestServer withStatus(
        [](server::ServerConfig& config)
        {
            config.serveStatus = true;
            // Port 0 lets the system choose a free port, so the test asks the server for the real
            // one. It must be neither 0 nor the game's port, or the checks at the end would prove
            // nothing.
            config.statusPort = 0;
        });
    const uint16_t statusPort = withStatus.Server().StatusPort();
    ASSERT_NE(statusPort, 0);
    ASSERT_NE(statusPort, withStatus.Port());
    const auto reply =
        raw::Http(statusPort, verb::get, "/API/GetServiceInfo.aspx?ssn=1&bundleid=b&market=12&version=1.0.0");
    ASSERT_EQ(reply.status, 200u);
    const json status = json::parse(reply.body);
    // The status answer gives the address of the game server, not of the status port it was asked
    // on.
    EXPECT_EQ(status["Code"], 0);
    EXPECT_EQ(status["Url"], withStatus.Url());
    // The status port serves nothing else, and the game port no status.
    EXPECT_EQ(raw::Http(statusPort, verb::get, "/version").status, 404u);
    EXPECT_EQ(raw::Http(withStatus.Port(), verb::get, "/API/GetServiceInfo.aspx").status, 404u);
}

TEST_F(ServerEndToEndTest, AFloodingPlayerIsClosed)
{
    auto lobby = Join(Reserve("joinOrCreate/lobby"));
    // All pings are sent before any answer is read, so the rate is as high as the socket allows.
    for (int i = 0; i < 1000; ++i)
        lobby->Send(kPing);
    int pongs = 0;
    while (lobby->Read())
        ++pongs;
    // Between 1 and 999 answers are accepted: the player is served at first and cut off before the
    // end. The exact number depends on timing, so it is not fixed.
    EXPECT_LT(pongs, 1000);
    EXPECT_GT(pongs, 0);
    // The loop above has already read up to the close, so this returns at once with the code that
    // came with it.
    EXPECT_EQ(lobby->WaitClose(), 1008);
}

// The second number in /proc/self/statm counts the resident pages; times the page size it gives
// bytes. Server and clients share this process, so the figure covers both.
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(ServerEndToEndTest, APlayerSendingFasterThanItsRoomAnswersIsHeldBackThenClosed)
{
    // The bystander has another account and sits in another room, so its answers do not wait
    // behind the flooder's messages.
    auto bystander = Join(Reserve("joinOrCreate/match", {{"create", true}}, Login('c')));
    auto flooder = Join(Reserve("joinOrCreate/lobby"));
    // Ranking pages padded to 28 KB, as fast as the socket takes them.
    net::MsgValue::Map request{
        {"ranktype", net::IntValue(1)}, {"start", net::IntValue(40000)}, {"stop", net::IntValue(40019)}};
    // Four pads of 7000 bytes bring each request to a little over 28,000 bytes. The frame is
    // encoded once and sent again and again, so the client's own memory does not grow with the
    // flood.
    for (const char* pad : {"p1", "p2", "p3", "p4"})
        request.emplace_back(pad, net::MsgValue(std::string(7000, 'p')));
    const Bytes page = net::EncodeRoomData(
        net::MakeMessage(ZorvoSocket::ZorvoPacket::RQ_COMMON_RANK_LIST, net::MsgValue(request)));

    // The store is held, as behind a slow query: the lobby's first answer waits for it.
    std::promise<void> holding, release;
    // The transaction runs on its own thread and stays open until release is set. The two promises
    // work in turn: holding tells the test that the store is taken, and release tells the
    // transaction to end.
    auto held = std::async(std::launch::async,
                           [&]
                           {
                               server.Server().GetStore().Transact(
                                   [&](SQLite::Database&)
                                   {
                                       holding.set_value();
                                       release.get_future().wait();
                                       return false;
                                   });
                           });
    // Waits until the store is really held. If the flood began earlier, the lobby could answer
    // some requests and the server might not have to pause the socket.
    holding.get_future().wait();
    const size_t before = ResidentBytes();
    constexpr int kFrames = 2000; // 56 MB
    std::atomic<int> sent{0};
    // Send() blocks once the socket buffers are full, so the flood needs its own thread. It throws
    // when the server closes the connection, which is the expected end, and sent grows only after
    // a Send() that returned.
    auto flood = std::async(std::launch::async,
                            [&]
                            {
                                try
                                {
                                    for (int i = 0; i < kFrames; ++i, ++sent)
                                        flooder->Send(page);
                                }
                                catch (const std::exception&)
                                {
                                }
                            });
    // The server stops reading the flooder once a little waits for its room; TCP holds back the rest.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends on the first of three events: a socket is paused, all frames have gone out, or 20
    // seconds have passed. The checks below tell which one it was.
    while (server.Server().PausedSockets() == 0 && sent < kFrames &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // These checks are EXPECTs on purpose: leaving the test here would skip the release, and the
    // future from std::async waits in its destructor for a transaction that would then never end.
    EXPECT_EQ(server.Server().PausedSockets(), 1);
    EXPECT_LT(sent.load(), kFrames);
    // The flood is 2000 x 28 KB = 56 MB, so a server that kept all of it in memory would go well
    // past the 24 MB allowed here.
    EXPECT_LT(ResidentBytes(), before + 24 * 1024 * 1024) << "the server's memory stays bounded";
    bystander->Send(kPing);
    EXPECT_EQ(bystander->Read(), kPong) << "a player of another room is answered meanwhile";

    // Once its room answers again, the flood is read at its own pace and closed for its rate.
    release.set_value();
    // The store's thread is joined first, because the flood can only move on once the room
    // answers. The flood is joined before WaitClose(), so that the flooder's socket is never used
    // from two threads at once.
    held.get();
    flood.get();
    EXPECT_EQ(flooder->WaitClose(), 1008);
}

// The status line of what the server answers to these raw bytes (0 when nothing came).
unsigned RawStatus(uint16_t port, const std::string& bytes)
{
    raw::asio::io_context ioc;
    raw::tcp::socket socket(ioc);
    socket.connect(raw::tcp::endpoint(raw::asio::ip::make_address("127.0.0.1"), port));
    // The bytes go out exactly as given, without an HTTP library to correct them, so a test can
    // send requests that no normal client would.
    raw::asio::write(socket, raw::asio::buffer(bytes));
    raw::beast::flat_buffer buffer;
    raw::http::response<raw::http::string_body> response;
    raw::beast::error_code ec;
    // The overload with an error code is used so that a connection closed without an answer gives
    // 0 instead of throwing.
    raw::http::read(socket, buffer, response, ec);
    return ec ? 0 : response.result_int();
}

TEST_F(ServerEndToEndTest, AnOversizedRequestIsRefused)
{
    const json login = Login();
    // The pad alone is 64 KB, so the body with its token and JSON around it is larger than that.
    // The second request has no body and puts 16 KB into one header, which tests the header limit
    // apart from the body limit.
    json options{{"token", login["token"]}, {"pad", std::string(64 * 1024, 'p')}};
    EXPECT_EQ(raw::Http(server.Port(), verb::post, "/matchmake/joinOrCreate/lobby", options.dump()).status,
              413u);
    EXPECT_EQ(RawStatus(server.Port(), "GET /version HTTP/1.1\r\nHost: x\r\nX-Pad: " +
                                           std::string(16 * 1024, 'p') + "\r\n\r\n"),
              413u)
        << "headers over their limit";
    // The server still serves.
    EXPECT_EQ(raw::Http(server.Port(), verb::get, "/version").status, 200u);
}

TEST_F(ServerEndToEndTest, AMalformedRequestGetsABadRequestAnswer)
{
    // The three requests fail at different points: the request line, a header without a colon, and
    // a Content-Length that is not a number. Each must be answered with 400 rather than by a
    // silent close.
    for (const std::string bytes : {"NOT HTTP AT ALL\r\n\r\n", "GET /version HTTP/1.1\r\nHost x\r\n\r\n",
                                    "POST /auth HTTP/1.1\r\nContent-Length: zz\r\n\r\n"})
        EXPECT_EQ(RawStatus(server.Port(), bytes), 400u) << bytes;
    EXPECT_EQ(raw::Http(server.Port(), verb::get, "/version").status, 200u);
}

TEST(ServerLimitsTest, ConnectionsOverTheCapAreAnsweredBusyAndTheServerGoesOn)
{
    TestServer capped([](server::ServerConfig& config) { config.maxConnectionsPerAddress = 2; });
    raw::asio::io_context ioc;
    // Open connections count towards the cap even when they send nothing. The sockets stay in this
    // vector so that both places remain taken while the third connection is tried.
    std::vector<raw::tcp::socket> held;
    for (int i = 0; i < 2; ++i)
    {
        held.emplace_back(ioc);
        held.back().connect(raw::tcp::endpoint(raw::asio::ip::make_address("127.0.0.1"), capped.Port()));
    }
    // The accept of both is seen before the third: a request on the first one is answered.
    raw::http::request<raw::http::empty_body> request(verb::get, "/version", 11);
    request.set(raw::http::field::host, "x");
    raw::http::write(held[0], request);
    raw::beast::flat_buffer buffer;
    raw::http::response<raw::http::string_body> first;
    raw::http::read(held[0], buffer, first);
    EXPECT_EQ(first.result_int(), 200u);
    EXPECT_EQ(RawStatus(capped.Port(), "GET /version HTTP/1.1\r\nHost: x\r\n\r\n"), 503u);
    // Destroying the sockets closes them. The server learns of it a moment later, so the loop
    // below keeps asking for up to 5 seconds instead of expecting a free place at once.
    held.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    unsigned status = 0;
    // Each try asks for the connection to be closed after its answer, so that the tries themselves
    // do not fill the two places.
    while (status != 200 && std::chrono::steady_clock::now() < deadline)
        status = RawStatus(capped.Port(), "GET /version HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(status, 200u) << "the slots come back when the connections close";
}

TEST(ServerStartTest, ANamedLoopbackListenerIsResolved)
{
    // A host name is given in place of a numeric address, so the server has to look it up before
    // it can listen.
    TestServer named([](server::ServerConfig& config) { config.listenAddress = "localhost"; });
    EXPECT_NE(named.Port(), 0);
    EXPECT_EQ(raw::Http(named.Port(), verb::get, "/version").status, 200u);
}

TEST(ServerStartTest, AListenerOffTheLoopbackNeedsTlsOrAnExplicitInsecure)
{
    // GameServer is used directly because Start() is expected to throw here, and the test has to
    // call it itself.
    server::ServerConfig config;
    config.listenAddress = "0.0.0.0";
    config.port = 0;
    config.assets = ZORVO_TEST_ASSETS;
    config.dataFile = FreshTestFolder("zorvo-offloop") / "store.sqlite";
    {
        // The block destroys the refused server before a second one is made from the same
        // configuration with the same data file. A failed start must also leave Running() false.
        server::GameServer refused(config);
        EXPECT_THROW(refused.Start(), std::runtime_error);
        EXPECT_FALSE(refused.Running());
    }
    // Nothing else changes between the two servers, so the different outcome comes from this flag
    // alone.
    config.allowInsecure = true;
    server::GameServer allowed(config);
    EXPECT_NO_THROW(allowed.Start());
    EXPECT_TRUE(allowed.Running());
    // The server is stopped before the folder that holds its store is removed.
    allowed.Stop();
    std::filesystem::remove_all(config.dataFile.parent_path());
}
} // namespace
} // namespace zorvo::test
