/*
 * Runs the players of one room: it takes in claimed sockets, checks their frames, hands game
 * commands to the subclass hooks and reports closed seats to the matchmaker. The public calls only
 * post to the strand, so the player map needs no lock; the atomic count is its copy for other
 * threads. A frame goes through DoFrame, which handles join and leave, then Dispatch, then
 * OnMessage. Remove and Closed both end a player, and whichever comes first erases the entry, so
 * the other finds nothing to do.
 */
#include "server/Room.h"

#include "game/codec/GameMessage.h"
#include "game/codec/RoomProtocol.h"
#include "game/codec/SchemaCodec.h"
#include "game/codec/ZorvoPacket.h"
#include "server/Matchmaker.h"
#include "server/ServerLog.h"

#include <boost/asio/post.hpp>
#include <chrono>

namespace zorvo::server
{
namespace
{
using ZorvoSocket::Protocol;
using ZorvoSocket::ZorvoPacket;

// Limits on a client frame's MessagePack value: far above anything the game sends, far below what
// could hurt the server.
net::MsgLimits FrameLimits()
{
    net::MsgLimits limits;
    limits.maxDepth = 16;
    limits.maxArrayItems = 1024;
    limits.maxMapEntries = 256;
    limits.maxStringBytes = 8 * 1024;
    limits.maxBinaryBytes = 16 * 1024;
    return limits;
}

// Tests an inclusive range, so a command whose value lies between the two ends is treated as a
// developer command too.
bool IsDeveloperCommand(uint16_t cmd)
{
    return cmd >= static_cast<uint16_t>(ZorvoPacket::NT_GAME_CHEAT_WIN) &&
           cmd <= static_cast<uint16_t>(ZorvoPacket::NT_GAME_CHEAT_TUT_RECORD);
}

std::string CommandName(uint16_t cmd)
{
    // A code without a known name is logged as its number.
    const char* name = ZorvoSocket::ZorvoPacketName(static_cast<ZorvoPacket>(cmd));
    return name ? name : std::to_string(cmd);
}
} // namespace

Room::Room(boost::asio::any_io_executor executor, std::string name, std::string roomId,
           Matchmaker& matchmaker, RoomRules rules)
    : m_strand(boost::asio::make_strand(executor)), m_name(std::move(name)), m_roomId(std::move(roomId)),
      m_matchmaker(matchmaker), m_rules(rules)
{
}

Room::~Room() = default;

double Room::Now() const
{
    // Join deadlines are set from this clock and compared with the time given to Tick(), so both
    // must count from the same start.
    if (m_rules.clock)
        return m_rules.clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

net::Bytes Room::Handshake() const
{
    // One state class: {0 x: number}, the room types' common shape.
    net::ReflectionDesc reflection;
    reflection.types.push_back(net::ReflectionTypeDesc{0, {net::ReflectionFieldDesc{"x", "number", {}}}});
    reflection.rootType = 0;
    return net::EncodeReflection(reflection);
}

net::Bytes Room::FullState() const
{
    // The bytes have to fit the state class Handshake() describes, here one number, so a subclass
    // that changes one of the two must keep the other in step.
    net::SchemaWriter writer;
    writer.WriteUInt8(0);
    writer.WriteNumber(0);
    writer.WriteMarker(ZorvoSocket::Schema::SPEC::END_OF_STRUCTURE);
    return writer.Take();
}

void Room::Attach(uint64_t peerId, std::shared_ptr<RoomPeer> peer, std::string sessionId, int64_t accountIdx,
                  uint64_t generation)
{
    // The captured shared pointer keeps the room alive until the work has run. It also means the
    // room must already be owned by a shared_ptr when this is called. The lambda is mutable so
    // that it can move its captures into the player.
    boost::asio::post(m_strand,
                      [self = shared_from_this(), peerId, peer = std::move(peer),
                       sessionId = std::move(sessionId), accountIdx, generation]() mutable
                      {
                          // A reconnection on a new socket replaces the old one of the same session.
                          for (auto it = self->m_players.begin(); it != self->m_players.end(); ++it)
                              if (it->second.sessionId == sessionId)
                              {
                                  // Remove() erases the entry the iterator points to, so the loop
                                  // must stop here. The old seat is reported with its own
                                  // generation, which lets the matchmaker tell it from the new
                                  // socket's seat.
                                  self->Remove(it->first, close_code::kReplaced);
                                  break;
                              }
                          Player player;
                          player.peer = std::move(peer);
                          player.sessionId = std::move(sessionId);
                          player.accountIdx = accountIdx;
                          player.generation = generation;
                          // The player is listed from now on but not joined; until it
                          // acknowledges, its room data counts as bad frames and Tick() may close
                          // it.
                          player.joinDeadline = self->Now() + kJoinSeconds;
                          player.peer->Send(std::make_shared<const net::Bytes>(
                              net::EncodeJoinRoom("schema", self->Handshake())));
                          self->m_players.emplace(peerId, std::move(player));
                          self->m_playerCount = self->m_players.size();
                      });
}

void Room::Frame(uint64_t peerId, std::vector<uint8_t> bytes, std::function<void()> handled)
{
    boost::asio::post(
        m_strand,
        [self = shared_from_this(), peerId, bytes = std::move(bytes), handled = std::move(handled)]
        {
            // The callback follows even when the frame was dropped or the player is no longer
            // listed; without it a socket waiting to hand over its next frame would stall.
            self->DoFrame(peerId, bytes);
            if (handled)
                handled();
        });
}

void Room::Closed(uint64_t peerId)
{
    boost::asio::post(m_strand,
                      [self = shared_from_this(), peerId]
                      {
                          // A player the room itself removed is already gone from the map, so its
                          // socket's later close does not report the seat or call OnLeft() a
                          // second time.
                          const auto it = self->m_players.find(peerId);
                          if (it == self->m_players.end())
                              return;
                          // Only joined players had OnJoined(), so only they get OnLeft(). It runs
                          // before the erase because the hook may still look the player up.
                          if (it->second.joined)
                              self->OnLeft(peerId, it->second, it->second.leaving);
                          self->m_matchmaker.SeatLeft(self->m_roomId, it->second.sessionId,
                                                      it->second.generation, it->second.leaving);
                          self->m_players.erase(it);
                          self->m_playerCount = self->m_players.size();
                      });
}

void Room::Tick(double now)
{
    boost::asio::post(m_strand,
                      [self = shared_from_this(), now]
                      {
                          // Late players are collected first because Remove() erases from the map,
                          // which would invalidate the iterator of a loop over it. With a 10
                          // second limit, a player attached at 100 is closed by the first tick at
                          // 110 or later.
                          std::vector<uint64_t> late;
                          for (const auto& [peerId, player] : self->m_players)
                              if (!player.joined && player.joinDeadline <= now)
                                  late.push_back(peerId);
                          for (const uint64_t peerId : late)
                          {
                              log::Warn("room {} {}: a player did not acknowledge the join in time; closed",
                                        self->m_name, self->m_roomId);
                              self->Remove(peerId, close_code::kPolicy);
                          }
                          self->OnTick(now);
                      });
}

void Room::Shutdown()
{
    boost::asio::post(m_strand,
                      [self = shared_from_this()]
                      {
                          // Neither OnLeft() nor SeatLeft() is called here, and with the map
                          // emptied a later Closed() for these sockets does nothing.
                          for (auto& [peerId, player] : self->m_players)
                              player.peer->Close(close_code::kGoingAway);
                          self->m_players.clear();
                          self->m_playerCount = 0;
                      });
}

void Room::Remove(uint64_t peerId, uint16_t closeCode)
{
    const auto it = m_players.find(peerId);
    if (it == m_players.end())
        return;
    // A replaced socket is the same player coming back: its successor joins in its place.
    if (it->second.joined && closeCode != close_code::kReplaced)
        OnLeft(peerId, it->second, it->second.leaving);
    // The leaving flag decides the seat's fate: set by a LEAVE_ROOM frame it gives the seat up,
    // while a kick or a join timeout leaves it false, so the seat waits for a reconnection.
    m_matchmaker.SeatLeft(m_roomId, it->second.sessionId, it->second.generation, it->second.leaving);
    it->second.peer->Close(closeCode);
    m_players.erase(it);
    m_playerCount = m_players.size();
}

// Counts a refused frame against the player. With the default limit of 20, the first three are
// logged, the next ones are dropped silently and the 21st closes the player. Remove() then
// destroys the entry, so `player` is dangling on return and callers must return at once.
void Room::BadFrame(uint64_t peerId, Player& player, const std::string& reason)
{
    ++player.badFrames;
    if (player.badFrames <= 3)
        log::Warn("room {} {}: bad frame dropped: {}", m_name, m_roomId, reason);
    if (player.badFrames > m_rules.badFrameLimit)
    {
        log::Warn("room {} {}: a player sent {} bad frames; closed", m_name, m_roomId, player.badFrames);
        Remove(peerId, close_code::kPolicy);
    }
}

void Room::DoFrame(uint64_t peerId, const std::vector<uint8_t>& bytes)
{
    // Frames still queued on the strand after the player was removed end here.
    const auto it = m_players.find(peerId);
    if (it == m_players.end() || it->second.leaving)
        return;
    Player& player = it->second;
    std::string error;
    const auto frame = net::DecodeClientFrame(bytes.data(), bytes.size(), FrameLimits(), &error);
    if (!frame)
        return BadFrame(peerId, player, error);
    switch (frame->code)
    {
    case Protocol::JOIN_ROOM:
        if (player.joined)
            return BadFrame(peerId, player, "second join acknowledgement");
        // The flag is set and the state sent before OnJoined(), so messages the hook sends arrive
        // after the full state. The hook may kick the player, so nothing may use the reference
        // after it.
        player.joined = true;
        player.peer->Send(std::make_shared<const net::Bytes>(net::EncodeRoomState(FullState())));
        return OnJoined(peerId, player);
    case Protocol::LEAVE_ROOM:
        // Must be set before Remove(), which passes it on as consent to both OnLeft() and the
        // matchmaker.
        player.leaving = true;
        return Remove(peerId, close_code::kNormal);
    case Protocol::ROOM_DATA:
        if (!player.joined)
            return BadFrame(peerId, player, "room data before the join acknowledgement");
        return Dispatch(peerId, player, frame->message);
    default:
        return BadFrame(peerId, player, "unknown frame code " + std::to_string(frame->code));
    }
}

void Room::Dispatch(uint64_t peerId, Player& player, const net::MsgValue& message)
{
    std::string error;
    const auto cmd = net::ReadCommand(message, &error);
    if (!cmd)
        return BadFrame(peerId, player, "message without a readable command: " + error);
    // Null when the message has no data key; OnMessage() has to allow for that.
    const net::MsgValue* data = net::MessageData(message);
    // Answered before the hook is asked, so a subclass never sees a ping.
    if (*cmd == static_cast<uint16_t>(ZorvoPacket::NT_PING))
        return Send(player, net::MakeMessage(ZorvoPacket::NT_PONG, net::MsgValue()));
    // A refused developer command is logged and dropped but does not count towards the bad frame
    // limit, and neither does a command the room does not handle.
    if (IsDeveloperCommand(*cmd) && !m_rules.developerMode)
    {
        log::Warn("room {} {}: developer command {} refused (not in developer mode)", m_name, m_roomId,
                  CommandName(*cmd));
        return;
    }
    if (!OnMessage(player, *cmd, data))
        log::Info("room {} {}: command {} is not handled here; dropped", m_name, m_roomId, CommandName(*cmd));
}

bool Room::OnMessage(Player&, uint16_t, const net::MsgValue*)
{
    // The base room handles no command, so each one that reaches it is logged and dropped by
    // Dispatch().
    return false;
}

void Room::OnJoined(uint64_t, Player&) {}

void Room::OnLeft(uint64_t, const Player&, bool) {}

void Room::OnTick(double) {}

void Room::SendTo(uint64_t peerId, const net::MsgValue& message)
{
    // A peer id kept from earlier may belong to a player that has since gone; the message is then
    // dropped. Like the other protected helpers that touch the map, this must run on the strand.
    const auto it = m_players.find(peerId);
    if (it != m_players.end())
        Send(it->second, message);
}

void Room::Kick(uint64_t peerId, uint16_t closeCode)
{
    // Erases the player at once, so a hook must not use its Player reference afterwards, nor kick
    // from inside ForEachPlayer().
    Remove(peerId, closeCode);
}

void Room::Post(std::function<void()> fn)
{
    // Holding the room here keeps it alive until `fn` has run, so `fn` may use the room without
    // owning it.
    boost::asio::post(m_strand, [self = shared_from_this(), fn = std::move(fn)] { fn(); });
}

void Room::Send(Player& player, const net::MsgValue& message)
{
    player.peer->Send(std::make_shared<const net::Bytes>(net::EncodeServerRoomData(message)));
}
} // namespace zorvo::server
