// The decoders of the lobby session and profile messages (ZorvoPacketDecode).

#include "game/net/session/ZorvoPacketDecode.h"

namespace zorvo::ZorvoSocket
{
using net::MsgFieldReader;
using net::MsgValue;

void ZorvoPacketDecode::AK_SERVER_VERSION(const MsgValue& data, std::string& version, int32_t& major,
                                          int32_t& minor, int32_t& micro)
{
    // The outputs belong to the caller and may hold older values, so they are reset before
    // anything can fail. An answer without "minor" then gives the version text and major, with
    // minor and micro at 0.
    version.clear();
    major = minor = micro = 0;
    Guarded("AK_SERVER_VERSION",
            [&]
            {
                const MsgFieldReader in(data);
                in.Read("version", version);
                in.Read("major", major);
                in.Read("minor", minor);
                in.Read("micro", micro);
            });
}

void ZorvoPacketDecode::AK_LOBBY_ENTER(const MsgValue& data, int32_t& tutStep)
{
    tutStep = 0;
    Guarded("AK_LOBBY_ENTER",
            [&]
            {
                const MsgFieldReader in(data);
                // The step sits one map deeper, so a second reader is opened on "tut"; an error in
                // either level ends the same guarded step and leaves 0.
                const MsgFieldReader tut(in.Required("tut"));
                tut.Read("tut_step", tutStep);
            });
}

void ZorvoPacketDecode::AK_LOBBY_CHANGE_NICKNAME(const MsgValue& data, ZorvoPacket& resultOut)
{
    // No Guarded is needed around this call, because ReadResult has its own and turns a failure
    // into ED_PACKET. The name serves only the log line. The next two decoders work the same way.
    resultOut = ReadResult(data, "AK_LOBBY_CHANGE_NICKNAME");
}

void ZorvoPacketDecode::AK_LOBBY_CHANGE_ACCOUNT(const MsgValue& data, ZorvoPacket& resultOut)
{
    resultOut = ReadResult(data, "AK_LOBBY_CHANGE_ACCOUNT");
}

void ZorvoPacketDecode::AK_LOBBY_USER_UNREG(const MsgValue& data, ZorvoPacket& resultOut)
{
    resultOut = ReadResult(data, "AK_LOBBY_USER_UNREG");
}

void ZorvoPacketDecode::AK_LOBBY_USER_INFO(const MsgValue& data, UserInfo& info,
                                           std::vector<UserAlley>& alleys, UserRank& rank, bool& newuser)
{
    info = UserInfo{};
    alleys.clear();
    rank = UserRank{};
    newuser = false;
    const bool read = Guarded("AK_LOBBY_USER_INFO",
                              [&]
                              {
                                  const MsgFieldReader in(data);
                                  // Both parts are looked up before either is decoded, so an
                                  // answer without "alleys" leaves info reset too, even when its
                                  // userinfo was good.
                                  const MsgValue& userinfo = in.Required("userinfo");
                                  const MsgValue& list = in.Required("alleys");
                                  // This reader catches its own errors, so a bad field inside
                                  // userinfo shortens info but does not stop the alleys, name,
                                  // rank and score from being read.
                                  DECODE_USER_INFO(userinfo, info);
                                  // Called only for its error; the result is dropped.
                                  // DECODE_USER_ALLEY does the same conversion but swallows the
                                  // failure, so without this line a wrong kind of "alleys" would
                                  // not stop the reads below.
                                  net::ToList(list);
                                  DECODE_USER_ALLEY(list, alleys);
                                  in.Read("name", rank.name);
                                  in.Read("rank", rank.rank);
                                  in.Read("score", rank.score);
                                  in.Read("newuser", newuser);
                              });
    // newuser is the last key, so an earlier stop has left it false already; this also covers a
    // failure in its own read.
    if (!read)
        newuser = false;
}

void ZorvoPacketDecode::AK_LOBBY_USER_ALLEY(const MsgValue& data, std::vector<UserAlley>& alleys)
{
    alleys.clear();
    Guarded("AK_LOBBY_USER_ALLEY",
            [&]
            {
                const MsgFieldReader in(data);
                const MsgValue& list = in.Required("alleys");
                // As in AK_LOBBY_USER_INFO, this makes a wrong kind of list fail under this
                // decoder's name.
                net::ToList(list);
                DECODE_USER_ALLEY(list, alleys);
            });
}

void ZorvoPacketDecode::AK_LOBBY_USER_INVENTORY(const MsgValue& data, std::vector<UserItem>& items)
{
    items.clear();
    // The map check has to come before Find. A missing key gives an empty list without a log line,
    // whereas a "userinven" that is no list is logged by ReadList.
    const MsgValue* list = data.IsMap() ? data.Find("userinven") : nullptr;
    if (list != nullptr)
        DECODE_USER_ITEMS(*list, items);
}

bool ZorvoPacketDecode::AK_LOBBY_USER_CHEST(const MsgValue& data, UserChest& chest)
{
    chest = UserChest{};
    const MsgValue* map = data.IsMap() ? data.Find("chest") : nullptr;
    // Unlike the inventory, a missing chest counts as a failure: the caller gets false and should
    // not take the reset record for a real one.
    if (map == nullptr)
    {
        LogFailure("AK_LOBBY_USER_CHEST", "no chest record");
        return false;
    }
    return DECODE_USER_CHEST(*map, chest);
}

void ZorvoPacketDecode::NT_COMMON_NOTICE(const MsgValue& data, std::vector<GameNotice>& notices)
{
    notices.clear();
    const MsgValue* list = data.IsMap() ? data.Find("notices") : nullptr;
    // Elements are decoded one by one, so a notice that stops early still takes its place in the
    // list.
    if (list != nullptr)
        DECODE_GAME_NOTICE_LIST(*list, notices);
}

std::string ZorvoPacketDecode::NT_LOBBY_MESSAGE(const MsgValue& data)
{
    // No guard surrounds this check, so the exception goes to the caller, which must be ready to
    // catch net::ConvertError.
    if (!data.IsString())
        throw net::ConvertError("NT_LOBBY_MESSAGE: the text is no string");
    return data.AsString();
}
} // namespace zorvo::ZorvoSocket
