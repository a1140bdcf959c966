// The game room's items, item boxes, bowl change, double-or-stop bet, ad bonus, chat and the rival's
// presence (the second half of GameNet).

#include "game/codec/GameMessage.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/LogMgr.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/net/match/GameNet.h"
#include "game/net/match/MessageReading.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/services/AnalyticsMgr.h"

namespace zorvo
{
using net::MsgValue;
using netmatch::Raise;
using netmatch::Read;
using ZorvoSocket::ZorvoPacket;
using ZorvoSocket::ZorvoPacketDecode;

namespace
{
// Picks the ball sequence a bowl change is written under. Without a lane master it falls back to
// FIRST, so a change that arrives then can still be stored in a profile.
eBALL_SEQUENCE Sequence()
{
    return ZorvoLaneMaster::Static != nullptr ? ZorvoLaneMaster::Static->CurSequence()
                                              : eBALL_SEQUENCE::FIRST;
}
} // namespace

void GameNet::Receive_NT_GAME_MESSAGE(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_MESSAGE");
    uint32_t imoji = 0;
    // The slot and the imoji are read separately. A message with a usable slot but no readable
    // imoji therefore still raises the chat event, carrying 0.
    Read("NT_GAME_MESSAGE", data, [&](const net::MsgFieldReader& in) { in.Read("imoji", imoji); });
    if (slot >= 0)
        Raise("EVENT_NET_RECEIVE_CHAT", {slot == MySlot(), static_cast<int>(imoji)});
}

void GameNet::Receive_AK_GAME_BUY_CONSUME_ITEM(const MsgValue& data)
{
    const ZorvoPacket res = ZorvoPacketDecode::ReadResult(data, "AK_GAME_BUY_CONSUME_ITEM");
    LogMgr::Instance().Log("consumable purchase answered " + ZorvoSocket::ResultText(res));
    AnalyticsMgr::Instance().ConsumeItemBuyEvent();
    // The panel took the price when it asked; anything but a purchase made gives it back.
    Raise("EVENT_NET_RECEIVE_GAME_BUY_CONSUME_ITEM", {res == ZorvoPacket::RESPONSE_OK});
}

void GameNet::Receive_NT_GAME_UPDATE_ITEM(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_UPDATE_ITEM");
    std::vector<ZorvoSocket::UserItem> items;
    // The list is optional here: data that is not a map, or has no "items" key, leaves the vector
    // empty, and the event below still goes out with the empty list.
    if (const MsgValue* list = data.IsMap() ? data.Find("items") : nullptr)
        ZorvoPacketDecode::DECODE_USER_ITEMS(*list, items);
    if (slot < 0)
        return;
    // The own player's list and the rival's go out under different events, so listeners need no
    // slot argument to tell them apart.
    if (slot == MySlot())
        Raise("EVENT_ITEM_COUNT_CHANGED", {Value(std::any(items))});
    else
    {
        Raise("EVENT_ITEM_UI_Disable");
        Raise("EVENT_ITEM_RIVAL_CHANGED", {Value(std::any(items))});
    }
}

void GameNet::Receive_NT_GAME_ACTION_USE_ITEM(const MsgValue& data)
{
    // Both values are used for the log line only; no item count or profile changes here.
    uint32_t slot = 0, itemId = 0;
    Read("NT_GAME_ACTION_USE_ITEM", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("slot", slot);
             in.Read("itemId", itemId);
         });
    LogMgr::Instance().Log("slot " + std::to_string(slot) + " used item " + std::to_string(itemId));
}

void GameNet::Receive_NT_GAME_ACTION_CHANGE_ITEM(const MsgValue& data)
{
    const int slot = SlotOf(data, "NT_GAME_ACTION_CHANGE_ITEM");
    uint32_t itemId = 0;
    Read("NT_GAME_ACTION_CHANGE_ITEM", data,
         [&](const net::MsgFieldReader& in) { in.Read("itemId", itemId); });
    // Without a usable slot or the net data there is no profile to write to, so the message ends
    // here and no ball is instantiated either.
    if (slot < 0 || ZorvoNetData::Static == nullptr)
        return;
    (slot == MySlot() ? ZorvoNetData::PROFILE() : ZorvoNetData::PROFILE_RIVAL())
        .invenBowl.SetBowlID(Sequence(), static_cast<int>(itemId));
    // Raised after the profile has the new id. The event carries the ball id alone, not whose ball
    // it is.
    Raise("EVENT_INSTANTIATE_FOR_CHANGE_BOWL", {static_cast<int>(itemId)});
}

void GameNet::Receive_NT_GAME_SPAWN_ITEMS_INDEX(const MsgValue& data)
{
    uint32_t slot = 0, index = 0;
    std::string itemtype;
    Read("NT_GAME_SPAWN_ITEMS_INDEX", data,
         [&](const net::MsgFieldReader& in)
         {
             in.Read("slot", slot);
             in.Read("index", index);
             // The type may arrive as text or as a number, and listeners get text in both cases:
             // the number 3 is passed on as "3".
             const MsgValue& type = in.Required("itemtype");
             itemtype = type.IsString() ? type.AsString() : std::to_string(net::ToInt64(type));
         });
    // The slot is unsigned, so this one test limits it to the two seats 0 and 1; slot 2 raises
    // nothing.
    if (slot <= 1)
        Raise("EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_INDEX",
              {static_cast<int>(slot), static_cast<int>(index), itemtype});
}

void GameNet::Receive_NT_GAME_SPAWN_ITEMS_SCORE(const MsgValue& data)
{
    uint32_t slot = 0, score = 0;
    Read("NT_GAME_SPAWN_ITEMS_SCORE", data,
         [&](const net::MsgFieldReader& in)
         {
             // The slot is not passed on, but it is read first: an error on it ends the reading
             // before the score, and the event then carries 0.
             in.Read("slot", slot);
             in.Read("score", score);
         });
    Raise("EVENT_NET_GAME_RECEIVE_SPAWN_ITEMS_SCORE", {static_cast<int>(score)});
}

void GameNet::Receive_AK_GAME_BET_GO(const MsgValue&)
{
    if (ZorvoLaneMaster* lane = ZorvoLaneMaster::Static)
    {
        // The flag and the count change before the event is raised. Each accepted bet adds one and
        // a stop clears both, so go, go, stop takes the count through 1, 2 and 0.
        lane->IsDoubleMode = true;
        ++lane->DoubleModeCount;
    }
    Raise("EVENT_NET_RECEIVE_DOUBLEMODE_GO");
}

void GameNet::Receive_AK_GAME_BET_STOP(const MsgValue&)
{
    if (ZorvoLaneMaster* lane = ZorvoLaneMaster::Static)
    {
        lane->IsDoubleMode = false;
        lane->DoubleModeCount = 0;
    }
    // Raised even when there is no lane master to reset, as the go event is.
    Raise("EVENT_NET_RECEIVE_DOUBLEMODE_STOP");
}

void GameNet::Receive_NT_GAME_EQUIP_BOWL(const MsgValue& data)
{
    const ZorvoPacket res = ZorvoPacketDecode::ReadResult(data, "NT_GAME_EQUIP_BOWL");
    // Starts as "no slot", so a reading that fails before the slot is known gets dropped by the
    // test below.
    int slot = -1;
    ZorvoSocket::UserItem bowl;
    Read("NT_GAME_EQUIP_BOWL", data,
         [&](const net::MsgFieldReader& in)
         {
             uint32_t s = 0;
             in.Read("slot", s);
             // Only seats 0 and 1 are kept: 1 stays 1, while 5 becomes -1 and the message is
             // ignored after logging.
             slot = s <= 1 ? static_cast<int>(s) : -1;
             ZorvoPacketDecode::DECODE_USER_ITEM(in.Required("bowl"), bowl);
         });
    LogMgr::Instance().Log("ball change answered " + ZorvoSocket::ResultText(res));
    if (res != ZorvoPacket::RESPONSE_OK || slot < 0)
        return;
    // This event is broadcast before the profile is written and brings the whole item, so a
    // listener should take the new ball from the argument rather than from the profile.
    Raise("EVENT_NET_RECEIVE_GAME_EQUIP_BOWL", {slot == MySlot(), Value(std::any(bowl))});
    if (ZorvoNetData::Static != nullptr)
        (slot == MySlot() ? ZorvoNetData::PROFILE() : ZorvoNetData::PROFILE_RIVAL())
            .invenBowl.SetBowlID(Sequence(), bowl.item_id);
    // Unlike the item-driven bowl change above, this is raised even without the net data, because
    // the id comes from the decoded item.
    Raise("EVENT_INSTANTIATE_FOR_CHANGE_BOWL", {bowl.item_id});
}

void GameNet::Receive_NT_GAME_WAIT_AD_BONUS(const MsgValue&)
{
    Raise("EVENT_UI_EVENT_MODE_GAME_OVER", {1}); // SPARE
}

void GameNet::Receive_AK_GAME_VIEW_AD_BONUS(const MsgValue& data)
{
    // The result goes to the log only. The event has no argument, so its listeners cannot tell one
    // result from another.
    LogMgr::Instance().Log("ad bonus answered " + ZorvoSocket::ResultText(ZorvoPacketDecode::ReadResult(
                                                      data, "AK_GAME_VIEW_AD_BONUS")));
    Raise("EVENT_NET_RECEIVE_GAME_VIEW_AD_BONUS");
}

void GameNet::Receive_NT_GAME_WAIT_LEAVE_OPPONENT(const MsgValue&)
{
    // True starts the wait for the rival; the rejoin handler below raises the same event with
    // false to end it.
    Raise("EVENT_NET_GAME_WAIT_RIVAL", {true});
}

void GameNet::Receive_NT_GAME_REJOIN_OPPONENT(const MsgValue& data)
{
    uint64_t remain = 0;
    Read("NT_GAME_REJOIN_OPPONENT", data,
         [&](const net::MsgFieldReader& in)
         {
             uint32_t slot = 0;
             in.Read("slot", slot);
             in.Read("remain_timer", remain);
         });
    Raise("EVENT_NET_GAME_WAIT_RIVAL", {false});
    // The remaining time is scaled by a thousandth: 15000 becomes 15.0. If the reading failed, the
    // wait still ends and the time is refreshed with 0.
    Raise("EVENT_REFRESH_REMAIN_TIME", {static_cast<float>(remain * 0.001)});
}
} // namespace zorvo
