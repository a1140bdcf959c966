#pragma once
// The 1-vs-1 sync records as they travel under a game message's `sync` key: an aim sample, the
// release of a throw, a rigid-body snapshot and an item-box hit. Shared by the client (its sync sender
// and receiver) and the server, which checks and relays them (zorvo_net_codec).
//
// Wire form: insertion-ordered maps, keys in the order below; floats as 32-bit MessagePack floats,
// integers in their shortest form.
//   ControlInfo {k: uint16, v: [3 floats]}     ThrowInfo {v: [9 floats]}
//   RollSync    {i: uint16, f: uint16, v: [13 floats]}   ItemSync {i: uint16, f: uint16}
//
// Decoding follows the decoder rule: the keys are read in order and the elements of `v` one by one
// into the fixed-length array from index 0. Fewer elements leave the rest 0; more elements, or a value
// that does not convert, end the decoding (false), keeping what was read.
//
// Peer values are outside input: Sanitize() is what a receiver applies before a record touches a body
// or is relayed. It refuses non-finite numbers and a body id outside 0..10, normalises the snapshot's
// quaternion (a zero one becomes the identity), and clamps the aim ratios to -1..1 (power 0..1).

#include "game/codec/MsgValue.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zorvo::net
{
struct SyncControlInfo
{
    static constexpr uint16_t kMove = 0;
    static constexpr uint16_t kSpin = 1;
    static constexpr float kNothing = -3.4028235e38f; // the lowest float: a move sample's unused slot

    uint16_t kind = kMove;
    std::array<float, 3> v{};

    static SyncControlInfo CreateMove(float x, float dt) { return {kMove, {x, kNothing, dt}}; }
    static SyncControlInfo CreateSpin(float power, float xRatio, float dt)
    {
        return {kSpin, {power, xRatio, dt}};
    }
    float GetV1() const { return v[0]; }
    float GetV2() const { return v[1]; }
    float GetDT() const { return v[2]; }
    bool IsSpin() const { return kind == kSpin; }

    MsgValue EncodePacket() const;
    bool DecodePacket(const MsgValue& in);
    bool Sanitize();
};

struct SyncThrowInfo
{
    std::array<float, 9> v{}; // position x y z, velocity x y z, angular velocity x y z

    MsgValue EncodePacket() const;
    bool DecodePacket(const MsgValue& in);
    bool Sanitize();
};

struct SyncRollSync
{
    static constexpr uint16_t kBallId = 0;
    static constexpr uint16_t kLastPinId = 10;

    uint16_t Id = 0;           // 0 the ball, 1..10 the pin with that number
    uint16_t f = 0;            // the sender's step count at the snapshot
    std::array<float, 13> v{}; // position 0-2, rotation quaternion x y z w 3-6, velocity 7-9, spin 10-12

    // Every component of position, rotation, velocity and angular velocity within 0.001.
    bool IsEqual(const SyncRollSync& other) const;

    MsgValue EncodePacket() const;
    bool DecodePacket(const MsgValue& in);
    bool Sanitize();
};

struct SyncItemSync
{
    uint16_t Id = 0;
    uint16_t f = 0;

    MsgValue EncodePacket() const;
    bool DecodePacket(const MsgValue& in);
};

// Lists of records (NT_GAME_SYNC_PINS, NT_GAME_SYNC_ITEMS): a list is required; each element is
// decoded in turn and the decoding stops at the first that fails (false), keeping those before it.
template <class Record> bool DecodeSyncList(const MsgValue& in, std::vector<Record>& out);
template <class Record> MsgValue EncodeSyncList(const std::vector<Record>& records);
} // namespace zorvo::net
