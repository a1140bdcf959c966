// MessagePack game messages as the client decodes them: the limited decoder, the command, and every
// record reader on the message and on its data.

#include "engine/core/Log.h"
#include "game/codec/GameMessage.h"
#include "game/net/session/ZorvoPacketDecode.h"

#include <cstddef>
#include <cstdint>

using namespace zorvo::ZorvoSocket;

namespace
{
// Runs the record readers one after another on the same value, whatever record it really holds, so
// each also meets fields that are absent or of another type. Every reader gets its own new output
// object, and the results are dropped: only the reading itself matters.
void ReadAll(const zorvo::net::MsgValue& v)
{
    UserInfo info;
    ZorvoPacketDecode::DECODE_USER_INFO(v, info);
    std::vector<UserItem> items;
    ZorvoPacketDecode::DECODE_USER_ITEMS(v, items);
    UserChest chest;
    ZorvoPacketDecode::DECODE_USER_CHEST(v, chest);
    UserStore store;
    ZorvoPacketDecode::DECODE_USER_STORE(v, store);
    std::vector<UserAlley> alleys;
    ZorvoPacketDecode::DECODE_USER_ALLEY(v, alleys);
    std::vector<UserAchievement> achievements;
    ZorvoPacketDecode::DECODE_USER_ACHIEVEMENT_LIST(v, achievements);
    std::vector<UserMission> missions;
    ZorvoPacketDecode::DECODE_USER_MISSION_LIST(v, missions);
    std::vector<MetaEvent> events;
    ZorvoPacketDecode::DECODE_META_EVENT_LIST(v, events);
    std::vector<MetaEventReward> rewards;
    ZorvoPacketDecode::DECODE_META_EVENT_REWARD_LIST(v, rewards);
    std::vector<GameNotice> notices;
    ZorvoPacketDecode::DECODE_GAME_NOTICE_LIST(v, notices);
    std::vector<UserInbox> inbox;
    ZorvoPacketDecode::DECODE_USER_INBOX_LIST(v, inbox);
    (void)ResultText(ZorvoPacketDecode::ReadResult(v, "fuzz"));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A static initialiser runs once, on the first input, so logging is turned off a single time
    // for the whole process.
    static const bool quiet = []
    {
        zorvo::log::SetLevel(zorvo::log::Level::Off);
        return true;
    }();
    (void)quiet;
    const zorvo::net::MsgDecodeResult decoded = zorvo::net::DecodeMsgPack(data, size);
    // Bytes that do not decode end here, since there is no value for the readers.
    if (!decoded.ok)
        return 0;
    (void)zorvo::net::ReadCommand(decoded.value);
    ReadAll(decoded.value);
    // The data part is read as well only when the message has one; a null result skips it.
    if (const zorvo::net::MsgValue* payload = zorvo::net::MessageData(decoded.value))
        ReadAll(*payload);
    (void)zorvo::net::EncodeMsgPack(decoded.value);
    return 0;
}
