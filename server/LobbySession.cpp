/*
 * Answers the lobby's questions about one account by reading the store and building reply
 * messages. Handle picks the reply by command and returns it as a list, or returns no value for a
 * command it does not know, which lets LobbyRoom go on to its own check. The object keeps no state
 * besides the store reference, so calls need no particular order. Only the nickname change and the
 * tutorial report write to the store. Many counters in the replies are constant zeros, not stored
 * figures.
 */
#include "server/LobbySession.h"

#include "game/codec/GameMessage.h"
#include "game/codec/ZorvoPacket.h"
#include "server/ResultAnswer.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/event/EventPlays.h"

#include <algorithm>
#include <cstdint>

namespace zorvo::server
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{
// A nickname the lobby shows: 2 to 12 characters of valid UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF), none of them a control character (C0, DEL or C1).
bool IsPlainNickname(const std::string& name)
{
    size_t points = 0;
    // points counts code points, not bytes, and goes up once per decoded character. A 12-character
    // name may therefore take up to 48 bytes.
    for (size_t at = 0; at < name.size(); ++points)
    {
        const auto lead = static_cast<unsigned char>(name[at]);
        size_t length = 0;
        uint32_t point = 0;
        // The lead byte gives the length and the top bits of the code point. 0x80 to 0xC1 cannot
        // start a character, since they are continuation bytes or would begin an overlong pair,
        // and 0xF5 upwards would pass U+10FFFF.
        if (lead < 0x80)
            length = 1, point = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, point = lead & 0x1Fu;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, point = lead & 0x0Fu;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, point = lead & 0x07u;
        else
            return false;
        // A sequence cut off by the end of the name is refused here, before the loop below would
        // read past it.
        if (name.size() - at < length)
            return false;
        for (size_t i = 1; i < length; ++i)
        {
            const auto next = static_cast<unsigned char>(name[at + i]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits. For C3 A9 the lead leaves 3, and 3 shifted by
            // six with 0x29 added gives 0xE9.
            point = (point << 6) | (next & 0x3Fu);
        }
        // Two-byte overlong forms are already excluded by the lead range. E0 80 AF decodes to
        // 0x2F, below 0x800, and is refused here. The test on points fails at the thirteenth
        // character, when twelve have been counted.
        const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
        if (overlong || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) || point < 0x20 ||
            (point >= 0x7F && point <= 0x9F) || points >= 12)
            return false;
        at += length;
    }
    return points >= 2;
}
} // namespace

// The account must come from the caller's signed-in player, as nothing here checks it. data may be
// null, and the commands that read it test for that and for a map first.
std::optional<std::vector<MsgValue>> LobbySession::Handle(int64_t account, uint16_t cmd, const MsgValue* data)
{
    switch (static_cast<ZorvoPacket>(cmd))
    {
    case ZorvoPacket::RQ_LOBBY_ENTER:
    {
        MsgValue tut = MsgValue::EmptyMap();
        // An account with no stored step is reported at kNewAccountTutorialStep, the same start
        // that the completion case below hands to the store.
        tut.Set("tut_step",
                net::IntValue(m_store.GetTutorialStep(account).value_or(kNewAccountTutorialStep)));
        MsgValue answer = MsgValue::EmptyMap();
        answer.Set("tut", std::move(tut));
        return std::vector{net::MakeMessage(ZorvoPacket::AK_LOBBY_ENTER, std::move(answer))};
    }
    case ZorvoPacket::RQ_LOBBY_USER_INFO:
        return std::vector{UserInfo(account)};
    case ZorvoPacket::RQ_LOBBY_USER_INVENTORY:
        return std::vector{Inventory(account)};
    case ZorvoPacket::RQ_LOBBY_USER_CHEST:
    {
        // Every field is a constant zero, with no store access. The numbered keys run from
        // slot_status0 to slot_ad4, five per prefix, except that slot_coin has only index 0.
        MsgValue chest = MsgValue::EmptyMap();
        for (const char* key : {"free_cnt", "free_time", "free_gold", "free_id", "vic_cnt"})
            chest.Set(key, net::IntValue(0));
        for (const char* prefix : {"slot_status", "slot_id", "slot_time", "slot_gold"})
            for (int i = 0; i < 5; ++i)
                chest.Set(prefix + std::to_string(i), net::IntValue(0));
        chest.Set("slot_coin0", net::IntValue(0));
        for (int i = 0; i < 5; ++i)
            chest.Set("slot_ad" + std::to_string(i), net::IntValue(0));
        MsgValue answer = MsgValue::EmptyMap();
        answer.Set("chest", std::move(chest));
        return std::vector{net::MakeMessage(ZorvoPacket::AK_LOBBY_USER_CHEST, std::move(answer))};
    }
    case ZorvoPacket::RQ_LOBBY_CHANGE_NICKNAME:
        return std::vector{ChangeNickname(account, data)};
    case ZorvoPacket::RQ_LOBBY_CHANGE_ACCOUNT:
    {
        // The value must be the string "0" or "3"; a number, another string or a missing field is
        // answered with RESPONSE_FAILED. The case only checks the value and writes nothing to the
        // store.
        const MsgValue* alarm = data != nullptr && data->IsMap() ? data->Find("pushalarm") : nullptr;
        const bool known =
            alarm != nullptr && alarm->IsString() && (alarm->AsString() == "0" || alarm->AsString() == "3");
        return std::vector{ResultAnswer(ZorvoPacket::AK_LOBBY_CHANGE_ACCOUNT,
                                        known ? ZorvoPacket::RESPONSE_OK : ZorvoPacket::RESPONSE_FAILED)};
    }
    case ZorvoPacket::RQ_LOBBY_TUT_COMPLETE:
        // The answer is the same empty map whether or not the store returned a step; only the log
        // line depends on it.
        if (const auto step =
                m_store.AdvanceTutorialStep(account, kNewAccountTutorialStep, kTutorialStepPast))
            log::Info("lobby: account {} is at tutorial step {}", account, *step);
        return std::vector{net::MakeMessage(ZorvoPacket::AK_LOBBY_TUT_COMPLETE, MsgValue::EmptyMap())};
    case ZorvoPacket::RQ_LOBBY_USER_UNREG:
        return std::vector{ResultAnswer(ZorvoPacket::AK_LOBBY_USER_UNREG, ZorvoPacket::RESPONSE_FAILED)};
    default:
        return std::nullopt;
    }
}

MsgValue LobbySession::UserInfo(int64_t account) const
{
    // If the account is not found the reply is still complete, with empty strings, and a missing
    // wallet is read as a default one.
    const std::optional<Account> who = m_store.FindByIdx(account);
    const Wallet wallet = m_store.GetWallet(account).value_or(Wallet{});
    MsgValue info = MsgValue::EmptyMap();
    info.Set("account_id", MsgValue(who ? who->accountId : std::string()));
    info.Set("name", MsgValue(who ? who->name : std::string()));
    info.Set("name_cnt", net::IntValue(0));
    info.Set("pic_url", MsgValue(std::string()));
    info.Set("country", MsgValue(who ? who->country : std::string()));
    info.Set("tour", net::IntValue(1));
    info.Set("league", net::IntValue(0));
    info.Set("gold", MsgValue::Int(wallet.gold));
    info.Set("coin", MsgValue::Int(wallet.coin));
    info.Set("all_coin", MsgValue::Int(wallet.coin));
    info.Set("star", MsgValue::Int(wallet.star));
    for (const char* key : {"win_cnt", "lose_cnt", "extra_cnt", "play_cnt"})
        info.Set(key, net::IntValue(0));
    info.Set("win_ratio", MsgValue::Float32(0.0f));
    for (const char* key : {"win_straight", "spare_cnt", "strike_cnt", "double_cnt", "turky_cnt", "four_cnt",
                            "five_cnt", "six_cnt", "seven_cnt", "eight_cnt", "nine_cnt", "perfect_cnt"})
        info.Set(key, net::IntValue(0));
    info.Set("elo", net::IntValue(0));

    MsgValue answer = MsgValue::EmptyMap();
    answer.Set("userinfo", std::move(info));
    // The stages entered so far (the event challenges'): the game's first-entry offers read them.
    MsgValue::Array alleys;
    // One row per stage the account has plays on, so an account with none gets an empty array.
    for (const StagePlays& stage : EventPlays::Of(m_store, account))
    {
        MsgValue row = MsgValue::EmptyMap();
        row.Set("alley", net::IntValue(stage.alleyId));
        row.Set("star", net::UIntValue(0));
        // The count is clamped before it is narrowed to 32 bits: -1 becomes 0 and 5000000000
        // becomes 4294967295, where a bare cast would wrap.
        row.Set("play_cnt",
                net::UIntValue(static_cast<uint32_t>(std::clamp<int64_t>(stage.plays, 0, UINT32_MAX))));
        alleys.push_back(std::move(row));
    }
    answer.Set("alleys", MsgValue(std::move(alleys)));
    answer.Set("name", MsgValue(who ? who->name : std::string()));
    answer.Set("rank", net::IntValue(0));
    answer.Set("score", net::IntValue(0));
    // True only for an account that exists and has no name yet. An unknown account gives false,
    // although its name is sent empty too.
    answer.Set("newuser", MsgValue(who && who->name.empty()));
    return net::MakeMessage(ZorvoPacket::AK_LOBBY_USER_INFO, std::move(answer));
}

MsgValue LobbySession::Inventory(int64_t account) const
{
    MsgValue::Array items;
    // An account without items gets an empty userinven array, so the key is there either way.
    for (const OwnedItem& item : m_store.GetItems(account))
    {
        MsgValue row = MsgValue::EmptyMap();
        row.Set("item_type", MsgValue(item.itemType));
        row.Set("item_id", net::IntValue(item.itemId));
        row.Set("item_level", net::IntValue(item.level));
        row.Set("item_before_qty", net::IntValue(0));
        row.Set("item_qty", MsgValue::Int(item.qty));
        row.Set("item_equip", net::IntValue(item.equip));
        items.push_back(std::move(row));
    }
    MsgValue answer = MsgValue::EmptyMap();
    answer.Set("userinven", MsgValue(std::move(items)));
    return net::MakeMessage(ZorvoPacket::AK_LOBBY_USER_INVENTORY, std::move(answer));
}

MsgValue LobbySession::ChangeNickname(int64_t account, const MsgValue* data)
{
    // Each test guards the next: Find is called only on a map and AsString only on a string. A
    // name that fails any of them never reaches the store.
    const MsgValue* name = data != nullptr && data->IsMap() ? data->Find("nickname") : nullptr;
    if (name == nullptr || !name->IsString() || !IsPlainNickname(name->AsString()))
        return ResultAnswer(ZorvoPacket::AK_LOBBY_CHANGE_NICKNAME, ZorvoPacket::RESPONSE_FAILED);
    // The store can still turn down a well-formed name, and the client gets the same failure
    // answer as for a malformed one.
    const bool kept = m_store.SetName(account, name->AsString());
    return ResultAnswer(ZorvoPacket::AK_LOBBY_CHANGE_NICKNAME,
                        kept ? ZorvoPacket::RESPONSE_OK : ZorvoPacket::RESPONSE_FAILED);
}
} // namespace zorvo::server
