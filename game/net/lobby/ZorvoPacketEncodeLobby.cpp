// The encoders of the lobby economy and social requests.

#include "game/net/session/ZorvoPacketEncode.h"

namespace zorvo::ZorvoSocket
{
using net::IntValue;
using net::MakeMessage;
using net::MsgValue;
using net::UIntValue;

namespace
{
// Builds a message whose body is a map with one key. For example, slot 2 sent with the key "slot"
// gives the body {slot: 2}. `value` is taken by value and moved into the pair, which saves a copy
// at that step.
MsgValue One(ZorvoPacket cmd, const char* key, MsgValue value)
{
    return MakeMessage(cmd, MsgValue(MsgValue::Map{{key, std::move(value)}}));
}

// Both account requests have the same body, so it is built once and only the command differs.
MsgValue Account(ZorvoPacket cmd, const std::optional<std::string>& firebase,
                 const std::optional<std::string>& platformId, const std::optional<std::string>& platformType,
                 const std::optional<std::string>& email, const std::optional<std::string>& password)
{
    // All five keys are written every time, including those whose optional is empty, so the shape
    // of the body doesn't depend on which credentials the caller has. The four optionals after
    // `firebase` have the same type; swapping two of them would compile and send values under the
    // wrong keys.
    return MakeMessage(cmd, MsgValue(MsgValue::Map{{"firebase", MsgValue::String(firebase)},
                                                   {"platform_id", MsgValue::String(platformId)},
                                                   {"platform_type", MsgValue::String(platformType)},
                                                   {"email", MsgValue::String(email)},
                                                   {"password", MsgValue::String(password)}}));
}
} // namespace

MsgValue ZorvoPacketEncode::RQ_LOBBY_USER_STORE_REFLASH(bool ad)
{
    // The flag is sent as a boolean value, not as 0 or 1.
    return One(ZorvoPacket::RQ_LOBBY_USER_STORE_REFLASH, "ad", MsgValue(ad));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_BUY_BOWL(int32_t item)
{
    return One(ZorvoPacket::RQ_LOBBY_BUY_BOWL, "item", IntValue(item));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_BUY_PINS(int32_t item)
{
    return One(ZorvoPacket::RQ_LOBBY_BUY_PINS, "item", IntValue(item));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_BUY_ITEM(const std::optional<std::string>& type, int32_t item,
                                              const std::optional<std::string>& receipt)
{
    // The only purchase here with a body of three keys: besides the item number it carries `type`
    // and `receipt`, both optional, and both keys are present even without a value.
    return MakeMessage(ZorvoPacket::RQ_LOBBY_BUY_ITEM,
                       MsgValue(MsgValue::Map{{"type", MsgValue::String(type)},
                                              {"item", IntValue(item)},
                                              {"receipt", MsgValue::String(receipt)}}));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_EQUIP_PINS(int32_t item)
{
    return One(ZorvoPacket::RQ_LOBBY_EQUIP_PINS, "item", IntValue(item));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_EQUIP_ITEM(const std::optional<std::string>& item)
{
    // The item is a string here, whereas the purchases and the pins request send a number under
    // the same "item" key. The two forms can't be swapped.
    return One(ZorvoPacket::RQ_LOBBY_EQUIP_ITEM, "item", MsgValue::String(item));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_UPGRADE_BOWL(int32_t bowl)
{
    return One(ZorvoPacket::RQ_LOBBY_UPGRADE_BOWL, "bowl", IntValue(bowl));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_OPEN_FREEBOX(bool ad, bool gold)
{
    // Both flags are sent even when false, so the receiver needs no default for a missing key.
    return MakeMessage(ZorvoPacket::RQ_LOBBY_OPEN_FREEBOX,
                       MsgValue(MsgValue::Map{{"ad", MsgValue(ad)}, {"gold", MsgValue(gold)}}));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_OPEN_SLOTBOX(uint32_t slot, bool gold)
{
    // Slots are unsigned and go through UIntValue, unlike the signed item numbers. The slot isn't
    // checked against any range here; that is left to the caller.
    return MakeMessage(ZorvoPacket::RQ_LOBBY_OPEN_SLOTBOX,
                       MsgValue(MsgValue::Map{{"slot", UIntValue(slot)}, {"gold", MsgValue(gold)}}));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_UNLOCK_SLOTBOX(uint32_t slot)
{
    return One(ZorvoPacket::RQ_LOBBY_UNLOCK_SLOTBOX, "slot", UIntValue(slot));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_AD_SLOTBOX(uint32_t slot)
{
    return One(ZorvoPacket::RQ_LOBBY_AD_SLOTBOX, "slot", UIntValue(slot));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_BUY_SLOTBOX(uint32_t slot)
{
    return One(ZorvoPacket::RQ_LOBBY_BUY_SLOTBOX, "slot", UIntValue(slot));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_DROP_SLOTBOX(uint32_t slot)
{
    // The ad, buy, drop and unlock requests have identical bodies, so only the command tells the
    // receiver what to do with the slot. A wrong command here would still make a well-formed
    // message.
    return One(ZorvoPacket::RQ_LOBBY_DROP_SLOTBOX, "slot", UIntValue(slot));
}

MsgValue ZorvoPacketEncode::RQ_COMMON_RANK(int32_t ranktype)
{
    // The rank type goes through EnumValue, not IntValue, in both rank requests; keep the two
    // alike.
    return One(ZorvoPacket::RQ_COMMON_RANK, "ranktype", net::EnumValue(ranktype));
}
MsgValue ZorvoPacketEncode::RQ_COMMON_RANK_LIST(int32_t ranktype, int32_t start, int32_t stop)
{
    // `start` and `stop` are sent as given. They are neither ordered nor limited here, so the
    // caller has to pass the range it wants.
    return MakeMessage(ZorvoPacket::RQ_COMMON_RANK_LIST,
                       MsgValue(MsgValue::Map{{"ranktype", net::EnumValue(ranktype)},
                                              {"start", IntValue(start)},
                                              {"stop", IntValue(stop)}}));
}
MsgValue ZorvoPacketEncode::RQ_FRIEND_RANK_LIST(const std::optional<std::string>& platformType,
                                                const std::vector<std::string>& list, int32_t start,
                                                int32_t stop)
{
    // The ids are copied into an array value, in the caller's order and with duplicates kept. An
    // empty list gives an empty array, and the "list" key is still sent.
    MsgValue::Array ids;
    ids.reserve(list.size());
    for (const std::string& id : list)
        ids.emplace_back(id);
    // `ids` is moved into its value and must not be used after this statement.
    return MakeMessage(ZorvoPacket::RQ_FRIEND_RANK_LIST,
                       MsgValue(MsgValue::Map{{"platform_type", MsgValue::String(platformType)},
                                              {"list", MsgValue(std::move(ids))},
                                              {"start", IntValue(start)},
                                              {"stop", IntValue(stop)}}));
}
MsgValue ZorvoPacketEncode::RQ_AUTH_REGIST(const std::optional<std::string>& firebase,
                                           const std::optional<std::string>& platformId,
                                           const std::optional<std::string>& platformType,
                                           const std::optional<std::string>& email,
                                           const std::optional<std::string>& password)
{
    return Account(ZorvoPacket::RQ_AUTH_REGIST, firebase, platformId, platformType, email, password);
}
MsgValue ZorvoPacketEncode::RQ_AUTH_EXIST(const std::optional<std::string>& firebase,
                                          const std::optional<std::string>& platformId,
                                          const std::optional<std::string>& platformType,
                                          const std::optional<std::string>& email,
                                          const std::optional<std::string>& password)
{
    // The body is the same as for RQ_AUTH_REGIST; the command alone makes it a question about an
    // account instead of a registration.
    return Account(ZorvoPacket::RQ_AUTH_EXIST, firebase, platformId, platformType, email, password);
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_ACHIEVEMENT_REWARD(uint32_t achid)
{
    return One(ZorvoPacket::RQ_LOBBY_ACHIEVEMENT_REWARD, "achid", UIntValue(achid));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_MISSION_REWARD(uint32_t misid)
{
    // The reward and complete requests both send the mission id as "misid", so again only the
    // command separates them. Their answers return it as "mis".
    return One(ZorvoPacket::RQ_LOBBY_MISSION_REWARD, "misid", UIntValue(misid));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_MISSION_COMPLETE(uint32_t misid)
{
    return One(ZorvoPacket::RQ_LOBBY_MISSION_COMPLETE, "misid", UIntValue(misid));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_EVENT_REWARD_LIST(uint32_t evid)
{
    return One(ZorvoPacket::RQ_LOBBY_EVENT_REWARD_LIST, "evid", UIntValue(evid));
}
MsgValue ZorvoPacketEncode::RQ_LOBBY_INBOX_GET(uint32_t inboxid)
{
    // Only the mail's id is sent; the answer brings a whole mail back under "inbox", which
    // AK_LOBBY_INBOX_GET decodes.
    return One(ZorvoPacket::RQ_LOBBY_INBOX_GET, "inboxid", UIntValue(inboxid));
}
} // namespace zorvo::ZorvoSocket
