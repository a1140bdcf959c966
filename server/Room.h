#pragma once
// One room on its own strand: the players whose sockets claimed a seat, the join handshake, and the
// game messages they send.
//
// Joining: the socket claims its seat (Matchmaker), then Attach() sends JOIN_ROOM naming the "schema"
// serializer with the description of the room's state class. The player's acknowledgement makes it
// joined, and the full state follows. A player that does not acknowledge within kJoinSeconds is
// closed.
//
// Every frame from a player is checked before anything reads it: the frame shape and MessagePack
// limits, the join state and the command (its rate was charged by the socket as it arrived, see
// RoomRules). A bad frame is dropped with a log line (the first few); a player that keeps sending bad
// frames is closed (1008). NT_PING
// is answered with NT_PONG in every room. Developer commands are refused unless the server runs in
// developer mode. Subclasses answer the commands of their room kind through OnMessage().
//
// Threads: the public calls may come from any thread; each posts onto the room's strand, where all
// state lives. Subclass hooks run on the strand.

#include "game/codec/MsgValue.h"
#include "server/RoomPeer.h"

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/strand.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorvo::server
{
class Matchmaker;

// The socket charges each frame to its player's token bucket as it arrives and drops the frames over
// the rate; a player that goes on past floodLimit is closed (1008).
struct RoomRules
{
    bool developerMode = false;
    double messagesPerSecond = 100; // sustained rate per player
    double messageBurst = 200;      // bucket size
    int badFrameLimit = 20;         // bad frames before the player is closed
    int floodLimit = 400;           // frames dropped for rate before the player is closed
    std::function<double()> clock;  // steady seconds (ServerConfig::steadyClock); empty: the real one
};

class Room : public std::enable_shared_from_this<Room>
{
public:
    static constexpr double kJoinSeconds = 10;

    Room(boost::asio::any_io_executor executor, std::string name, std::string roomId, Matchmaker& matchmaker,
         RoomRules rules);
    virtual ~Room();
    Room(const Room&) = delete;
    Room& operator=(const Room&) = delete;

    const std::string& Name() const { return m_name; }
    const std::string& Id() const { return m_roomId; }
    std::size_t PlayerCount() const { return m_playerCount; }

    // A socket claimed seat `sessionId` (Matchmaker::ClaimSeat) with `generation`.
    void Attach(uint64_t peerId, std::shared_ptr<RoomPeer> peer, std::string sessionId, int64_t accountIdx,
                uint64_t generation);
    // One binary frame from the socket; `handled` (if set) runs on the room's strand once the room is
    // done with it, so the socket hands over the next one only then.
    void Frame(uint64_t peerId, std::vector<uint8_t> bytes, std::function<void()> handled = {});
    // The socket closed (whatever the reason).
    void Closed(uint64_t peerId);
    // Periodic work (join time limits); `now` in steady seconds.
    void Tick(double now);
    // Closes every player with 1001 (server shutting down).
    void Shutdown();

protected:
    struct Player
    {
        std::shared_ptr<RoomPeer> peer;
        std::string sessionId;
        int64_t accountIdx = 0;
        uint64_t generation = 0;
        bool joined = false;
        bool leaving = false;
        double joinDeadline = 0;
        int badFrames = 0;
    };

    // A game message of a joined player, `cmd` checked to be 0..65535; `data` is null when the
    // message had no data key. Return false when the room does not handle the command (the base then
    // logs and drops it).
    virtual bool OnMessage(Player& player, uint16_t cmd, const net::MsgValue* data);
    // A player acknowledged the join (its full state is on its way). May Kick() it.
    virtual void OnJoined(uint64_t peerId, Player& player);
    // A joined player's socket is gone: `consented` when it left the room, otherwise the link was lost
    // (its seat then waits for a reconnection). The player is still listed during the call.
    virtual void OnLeft(uint64_t peerId, const Player& player, bool consented);
    // About once a second, after the join time limits were checked.
    virtual void OnTick(double now);
    // The description of the room's state class (handshake) and its full state.
    virtual net::Bytes Handshake() const;
    virtual net::Bytes FullState() const;

    void Send(Player& player, const net::MsgValue& message);
    // Sends to a listed player; nothing when the peer is gone.
    void SendTo(uint64_t peerId, const net::MsgValue& message);
    // Closes a player (1008 unless told), as a refused join or a policy breach.
    void Kick(uint64_t peerId, uint16_t closeCode);
    // Calls fn(peerId, player) for every listed player.
    template <class F> void ForEachPlayer(F&& fn)
    {
        for (auto& [peerId, player] : m_players)
            fn(peerId, player);
    }
    // Runs fn on the room's strand (from any thread).
    void Post(std::function<void()> fn);
    const RoomRules& Rules() const { return m_rules; }
    Matchmaker& GetMatchmaker() { return m_matchmaker; }
    double Now() const;

private:
    void DoFrame(uint64_t peerId, const std::vector<uint8_t>& bytes);
    void Dispatch(uint64_t peerId, Player& player, const net::MsgValue& message);
    void BadFrame(uint64_t peerId, Player& player, const std::string& reason);
    void Remove(uint64_t peerId, uint16_t closeCode);

    boost::asio::strand<boost::asio::any_io_executor> m_strand;
    const std::string m_name;
    const std::string m_roomId;
    Matchmaker& m_matchmaker;
    const RoomRules m_rules;
    std::map<uint64_t, Player> m_players; // by peer id
    std::atomic<std::size_t> m_playerCount{0};
};
} // namespace zorvo::server
