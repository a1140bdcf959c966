#pragma once
// A scripted player for tests and benchmarks: it signs in to a real server, joins rooms through the
// matchmaking requests and speaks the room protocol over its own WebSocket, as the game's client
// does. PlayGame() then plays a whole 1-vs-1 game from a script of knocked-down counts, streaming
// recorded aim samples, its throw and its snapshots the way a bowling client does, and keeping what it
// is told (the score board, the result).
//
// Blocking, one thread per player; every read gives up after a few seconds.

#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "tests/support/VirtualClock.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvo::test
{
class ScriptedPlayer
{
public:
    // Signs in with a guest credential made from `seed` (one account per seed).
    ScriptedPlayer(uint16_t port, uint32_t seed);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    int64_t AccountIdx() const { return m_accountIdx; }
    const std::string& AccountId() const { return m_accountId; }

    // joinOrCreate "match" (true when the room was joined through the whole handshake).
    bool JoinMatchRoom();
    // joinById of a game room with its password.
    bool JoinGameRoom(const std::string& roomId, const std::string& password);
    // Drops the link without a goodbye, then reconnects the same seat by its session id.
    void DropLink();
    bool Reconnect();
    void Leave();

    void Send(ZorvoSocket::ZorvoPacket cmd);
    void Send(ZorvoSocket::ZorvoPacket cmd, net::MsgValue data);
    // The next game message (other frames skipped); nothing after the time limit or a close.
    std::optional<net::MsgValue> Next(double seconds = 5);
    // Reads until a message of `cmd` arrives; nothing when it did not.
    std::optional<net::MsgValue> WaitFor(ZorvoSocket::ZorvoPacket cmd, double seconds = 5);

    // Match-making on a stage: the game room named by CM_MATCH_MAKING_SUCCESS and the stake.
    struct Match
    {
        std::string roomId;
        std::string password;
        int alleyId = 0;
        uint32_t oilZone = 0;
        std::string rivalAccountId;
        int64_t deal = 0, before = 0, after = 0;
        uint32_t failure = 0; // CM_MATCH_MAKING_FAILED's res, 0 when matched
    };
    Match AskForMatch(int alleyId, double seconds = 10);

    // What one game showed this player.
    struct Board
    {
        int mySlot = -1;
        std::array<int, 2> score{};         // last NT_GAME_UPDATE_SCORE per slot
        std::vector<std::string> marks;     // every NT_GAME_UPDATE_MARK, "slot:frame:index:mark"
        std::string result;                 // NT_GAME_END's text
        std::vector<net::MsgValue> records; // NT_GAME_RESULT's result array
        std::map<uint16_t, int> relayed;    // sync messages received, by command
        std::map<uint16_t, int> sent;       // sync messages sent, by command
        int timeouts = 0;
        int rivalLeft = 0, rivalBack = 0; // NT_GAME_WAIT_LEAVE_OPPONENT, NT_GAME_REJOIN_OPPONENT
        std::vector<double> echoMicros;   // from sending each throw to the server's echo of it
        bool finished = false;
        // NT_GAME_RESULT's next game of a death match; nextRoomId empty: none.
        std::string nextRoomId, nextPassword;
        uint32_t nextAlleyId = 0, nextOilZone = 0;
    };
    // Sends the developer draw (NT_GAME_CHEAT_DRAW) instead of this roll of its own; -1: never.
    int drawAtRoll = -1;
    // Plays a game in the joined game room: READY, then every turn; on its own turns it knocks down
    // the next count of `rolls` (the lowest-numbered standing pins first). `giveUpAtRoll` >= 0 sends
    // RQ_GAME_GIVEUP instead of that roll of its own. `rollSeconds` is how long its ball rolls before
    // it reports the pins (a real client settles its pins for several seconds; 0 reports at once),
    // counted on the clock given to PaceOn when there is one.
    Board PlayGame(const std::vector<int>& rolls, int giveUpAtRoll = -1, double seconds = 30,
                   double rollSeconds = 0);
    // The clock a game's rolls are paced on (the test server's virtual one), so the rival keeps the
    // pace of the game's frames rather than the wall's. It must outlive the player.
    void PaceOn(const VirtualClock& clock) { m_pace = &clock; }

private:
    bool Join(const std::string& path, const std::string& body);
    bool OpenSocket();

    struct Socket;
    uint16_t m_port;
    std::string m_token, m_session, m_accountId;
    int64_t m_accountIdx = 0;
    std::string m_processId, m_roomId, m_sessionId;
    std::unique_ptr<Socket> m_socket;
    const VirtualClock* m_pace = nullptr;
};
} // namespace zorvo::test
