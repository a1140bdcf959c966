#pragma once
// A test harness for the lobby message components: the data model and the component on one object,
// and a link whose hooks write every send, raise and analytics event into one ordered log, so a test
// can compare the whole sequence of effects of an answer.
//
// Log lines: "send <cmd>" and "game <cmd>" (lobby or game room), "raise <EVENT>(<args>)",
// "analytics <name>" ("analytics once <name>" for one-time events), "reward <type>:<groups>".
// Arguments print as numbers, booleans, "text", and records by a short form.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/codec/GameMessage.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketAccount.h"
#include "game/net/lobby/LobbyNetLink.h"
#include "tests/support/RuntimeFixture.h"

#include <fmt/format.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zorvo::test
{
inline std::string Describe(const Value& v)
{
    using namespace ZorvoSocket;
    switch (v.GetKind())
    {
    case Value::Kind::Null:
        return "null";
    case Value::Kind::Bool:
        return v.AsBool() ? "true" : "false";
    case Value::Kind::Int:
        return std::to_string(v.AsInt());
    case Value::Kind::Enum:
        return std::to_string(v.AsEnum().value);
    case Value::Kind::String:
        return "\"" + v.AsString() + "\"";
    case Value::Kind::Float:
        return fmt::format("{}", v.AsFloat());
    case Value::Kind::Double:
        return fmt::format("{}", v.AsDouble());
    case Value::Kind::Object:
        break;
    }
    if (const auto* item = detail::ObjectPointer<UserItem>(v))
        return fmt::format("item({},{},{},{},{})", item->item_type, item->item_id, item->item_level,
                           item->item_qty, item->item_equip);
    if (const auto* items = detail::ObjectPointer<std::vector<UserItem>>(v))
        return fmt::format("items[{}]", items->size());
    if (const auto* chest = detail::ObjectPointer<UserChest>(v))
        return fmt::format("chest(free {}, vic {}, slot0 {}/{})", chest->free_cnt, chest->vic_cnt,
                           chest->slot_status0, chest->slot_id0);
    if (const auto* store = detail::ObjectPointer<UserStore>(v))
        return fmt::format("store({},{},{})", store->item1, store->item2, store->item3);
    if (const auto* ranks = detail::ObjectPointer<std::vector<UserRank>>(v))
        return fmt::format("ranks[{}]", ranks->size());
    if (const auto* list = detail::ObjectPointer<std::vector<UserMission>>(v))
        return fmt::format("missions[{}]", list->size());
    if (const auto* list = detail::ObjectPointer<std::vector<UserAchievement>>(v))
        return fmt::format("achievements[{}]", list->size());
    if (const auto* list = detail::ObjectPointer<std::vector<UserInbox>>(v))
        return fmt::format("inbox[{}]", list->size());
    if (const auto* mail = detail::ObjectPointer<UserInbox>(v))
        return fmt::format("mail({})", mail->inbox_id);
    if (const auto* league = detail::ObjectPointer<UserLeagueList>(v))
        return fmt::format("league({}->{})", league->prev_league, league->next_league);
    if (const auto* links = detail::ObjectPointer<std::vector<UserPlatform>>(v))
        return fmt::format("links[{}]", links->size());
    if (const auto* groups = detail::ObjectPointer<std::vector<RewardItems>>(v))
        return fmt::format("groups[{}]", groups->size());
    if (const auto* args = detail::ObjectPointer<ValueList>(v))
    {
        std::string s = "[";
        for (size_t i = 0; i < args->size(); ++i)
            s += (i ? "," : "") + Describe((*args)[i]);
        return s + "]";
    }
    return "object";
}

inline std::string DescribeSend(const char* room, const net::MsgValue& message)
{
    const auto cmd = net::ReadCommand(message);
    return std::string(room) + " " + (cmd ? std::to_string(*cmd) : "?");
}

template <class Component> class LobbyNetTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(std::make_unique<platform::PreferencesStore>(std::filesystem::path{}));
        SceneObject* o = SceneObject::Create("Network");
        netData = o->AddComponent<ZorvoNetData>();
        net = o->AddComponent<Component>();
        Record(net->link, true);
    }
    void TearDown() override
    {
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }

    // Hooks that log; with the bus left in place when `raises` is false.
    void Record(LobbyNetLink& link, bool raises)
    {
        link.sendLobby = [this](net::MsgValue m)
        {
            log.push_back(DescribeSend("send", m));
            sent.push_back(std::move(m));
        };
        link.sendGame = [this](net::MsgValue m)
        {
            log.push_back(DescribeSend("game", m));
            sent.push_back(std::move(m));
        };
        link.analytics = [this](bool once, std::string_view name)
        { log.push_back(std::string("analytics ") + (once ? "once " : "") + std::string(name)); };
        link.addReward = [this](ZorvoSocket::REWARD_TYPE type, const std::vector<ZorvoSocket::RewardItems>& g)
        { log.push_back(fmt::format("reward {}:{}", static_cast<int>(type), g.size())); };
        if (raises)
            link.broadcast = [this](std::string_view name, const ValueList& args)
            {
                raised[std::string(name)] = args;
                std::string line = "raise " + std::string(name) + "(";
                for (size_t i = 0; i < args.size(); ++i)
                    line += (i ? "," : "") + Describe(args[i]);
                log.push_back(line + ")");
            };
        else
            link.broadcast = nullptr;
    }

    ZorvoNetData* netData = nullptr;
    // Call its handlers through their member pointers with std::invoke(handler, net, data): GCC 12,
    // with AddressSanitizer and UBSan's vptr check, instruments `(net->*handler)(data)` on a member
    // of a base class wrongly and reports a fault (heap-use-after-free, stack underflow or a bad vptr)
    // in a correct call.
    Component* net = nullptr;
    std::vector<std::string> log;
    std::vector<net::MsgValue> sent;
    std::map<std::string, ValueList> raised; // the last arguments of each raised event
};
} // namespace zorvo::test
