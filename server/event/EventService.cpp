#include "server/event/EventService.h"

#include "game/codec/GameMessage.h"
#include "game/codec/ZorvoPacket.h"
#include "server/Matchmaker.h"
#include "server/ResultAnswer.h"
#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/event/EventPlays.h"
#include "server/event/EventRoom.h"
#include "server/game/PlayerWire.h"

namespace zorvo::server
{
using net::MsgValue;
using ZorvoSocket::ZorvoPacket;

namespace
{

std::vector<MsgValue> Refusal(ZorvoPacket res)
{
    return {ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, res),
            ResultAnswer(ZorvoPacket::CM_MATCH_MAKING_FAILED, res)};
}
} // namespace

EventService::EventService(Matchmaker& matchmaker, Store& store, EventRules rules)
    : m_matchmaker(matchmaker), m_store(store), m_rules(std::move(rules))
{
}

std::optional<std::vector<MsgValue>> EventService::Request(int64_t accountIdx, int alleyId)
{
    const EventRule* rule = m_rules.Find(alleyId);
    if (rule == nullptr)
        return std::nullopt;
    const auto account = m_store.FindByIdx(accountIdx);
    const auto wallet = m_store.GetWallet(accountIdx);
    if (!account || !wallet)
        return Refusal(ZorvoPacket::RESPONSE_FAILED);

    const std::string password = RandomHex(12);
    std::string roomId;
    {
        const EventRoom::MakingScope making;
        roomId = m_matchmaker.CreateRoom("game", password, {accountIdx});
    }
    const auto room = std::dynamic_pointer_cast<EventRoom>(m_matchmaker.FindRoom(roomId));
    if (!room)
    {
        log::Error("event: the room {} for stage {} could not be set up", roomId, alleyId);
        return Refusal(ZorvoPacket::RESPONSE_FAILED);
    }
    const EventEntry entry =
        EventPlays::Enter(m_store, accountIdx, alleyId, rule->fee, rule->firstEntryFree, "entry:" + roomId);
    if (entry.result == ChangeResult::OutOfCoin)
        return Refusal(ZorvoPacket::RESPONSE_OUT_OF_COIN);
    if (entry.result != ChangeResult::Applied)
    {
        log::Error("event: the entry into stage {} was not stored ({})", alleyId,
                   static_cast<int>(entry.result));
        return Refusal(ZorvoPacket::RESPONSE_FAILED);
    }

    EventSettings settings;
    settings.rule = *rule;
    settings.roomId = roomId;
    settings.account = accountIdx;
    settings.feePaid = entry.charged;
    settings.seed = static_cast<uint32_t>(std::stoul(RandomHex(4), nullptr, 16));
    room->Configure(std::move(settings));
    const uint32_t oil = rule->oilZones.empty()
                             ? 0
                             : rule->oilZones[std::stoul(RandomHex(2), nullptr, 16) % rule->oilZones.size()];

    MsgValue success = MsgValue::EmptyMap();
    success.Set("opponent", UserInfoMap(*account, m_store.GetWallet(accountIdx).value_or(Wallet{})));
    success.Set("opp_remote", MsgValue(false));
    success.Set("gameUrl", MsgValue(""));
    success.Set("roomId", MsgValue(roomId));
    success.Set("password", MsgValue(password));
    success.Set("alley_id", net::IntValue(alleyId));
    success.Set("oil_zone", net::UIntValue(oil));
    success.Set("opp_inven", ItemList(m_store.GetItems(accountIdx)));
    MsgValue deal = MsgValue::EmptyMap();
    deal.Set("deal", MsgValue::UInt(static_cast<uint64_t>(entry.charged)));
    deal.Set("before", MsgValue::Int(entry.coinBefore));
    deal.Set("after", MsgValue::Int(entry.coinAfter));
    log::Info("event: room {} on stage {} made ({} coins taken)", roomId, alleyId, entry.charged);
    return std::vector<MsgValue>{ResultAnswer(ZorvoPacket::AK_MATCH_MAKING, ZorvoPacket::RESPONSE_OK),
                                 net::MakeMessage(ZorvoPacket::CM_MATCH_MAKING_SUCCESS, std::move(success)),
                                 net::MakeMessage(ZorvoPacket::CM_MATCH_DEAL, std::move(deal))};
}
} // namespace zorvo::server
