#pragma once
// What a room knows of one player's socket. Implemented by the WebSocket session; tests may fake it.
// Both calls are thread-safe and return at once: the socket sends or closes on its own strand.

#include <cstdint>
#include <memory>
#include <vector>

namespace zorvo::server
{
class RoomPeer
{
public:
    virtual ~RoomPeer() = default;
    // Sends one binary frame. Frames go out in the order given.
    virtual void Send(std::shared_ptr<const std::vector<uint8_t>> frame) = 0;
    // Sends what is queued, then closes with the WebSocket close code.
    virtual void Close(uint16_t code) = 0;
};

// WebSocket close codes the server uses.
namespace close_code
{
inline constexpr uint16_t kNormal = 1000;
inline constexpr uint16_t kGoingAway = 1001; // the server shuts down
inline constexpr uint16_t kPolicy = 1008;    // refused join, flood, bad frames, no join acknowledgement
inline constexpr uint16_t kReplaced = 4000;  // the session reconnected on another socket
} // namespace close_code
} // namespace zorvo::server
