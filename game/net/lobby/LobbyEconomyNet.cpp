/*
 * Turns screen requests raised on the event bus into lobby messages, and the server's answers back
 * into events for the screens. A request handler encodes its arguments, hands the message to link
 * and returns without waiting; the answer arrives later through the handler tables. Most answer
 * handlers decode into locals, let link.Accepted deal with a refusal, ask for fresh profile or
 * inventory data where needed, then raise an event with the decoded values. Apart from link the
 * component holds no state of its own: the equipped and upgraded balls go into the shared profile
 * in ZorvoNetData, and the new-ball mark into the preferences.
 */
#include "game/net/lobby/LobbyEconomyNet.h"

#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/net/lobby/LobbyNetEnums.h"
#include "game/net/session/ZorvoPacketDecode.h"
#include "game/net/session/ZorvoPacketEncode.h"

#include <array>

namespace zorvo
{
using ZorvoSocket::UserChest;
using ZorvoSocket::UserItem;
using ZorvoSocket::UserStore;
using ZorvoSocket::ZorvoPacket;
using Decode = ZorvoSocket::ZorvoPacketDecode;
using Encode = ZorvoSocket::ZorvoPacketEncode;

// clang-format off
ZORVO_CLASS_INFO(LobbyEconomyNet,
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_STORE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_PIN)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_OPEN_VICBOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_UNLOCK_SLOTBOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_AD_SLOTBOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_SLOTBOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_DROP_SLOT_BOX)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN))

std::span<const LobbyEconomyNet::Entry> LobbyEconomyNet::LobbyTable()
{
    // The returned span points into this array, so it has to be static: a local one would be gone
    // before the caller read it. The size is written by hand and must follow the rows. A row too
    // many does not compile, but a size too large compiles and leaves entries whose handler is a
    // null member pointer.
    static const std::array<Entry, 18> table{{
        {ZorvoPacket::AK_LOBBY_BUY_BOWL, &LobbyEconomyNet::Receive_AK_LOBBY_BUY_BOWL},
        {ZorvoPacket::AK_LOBBY_BUY_PINS, &LobbyEconomyNet::Receive_AK_LOBBY_BUY_PINS},
        {ZorvoPacket::AK_LOBBY_BUY_ITEM, &LobbyEconomyNet::Receive_AK_LOBBY_BUY_ITEM},
        {ZorvoPacket::AK_LOBBY_EQUIP_BOWL, &LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_BOWL},
        {ZorvoPacket::AK_LOBBY_EQUIP_PINS, &LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_PINS},
        {ZorvoPacket::AK_LOBBY_EQUIP_ITEM, &LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_ITEM},
        {ZorvoPacket::AK_LOBBY_UPGRADE_BOWL, &LobbyEconomyNet::Receive_AK_LOBBY_UPGRADE_BOWL},
        {ZorvoPacket::AK_LOBBY_OPEN_FREEBOX, &LobbyEconomyNet::Receive_AK_LOBBY_OPEN_FREEBOX},
        {ZorvoPacket::AK_LOBBY_OPEN_VICBOX, &LobbyEconomyNet::Receive_AK_LOBBY_OPEN_VICBOX},
        {ZorvoPacket::AK_LOBBY_OPEN_SLOTBOX, &LobbyEconomyNet::Receive_AK_LOBBY_OPEN_SLOTBOX},
        {ZorvoPacket::AK_LOBBY_UNLOCK_SLOTBOX, &LobbyEconomyNet::Receive_AK_LOBBY_UNLOCK_SLOTBOX},
        {ZorvoPacket::AK_LOBBY_AD_SLOTBOX, &LobbyEconomyNet::Receive_AK_LOBBY_AD_SLOTBOX},
        {ZorvoPacket::AK_LOBBY_BUY_SLOTBOX, &LobbyEconomyNet::Receive_AK_LOBBY_BUY_SLOTBOX},
        {ZorvoPacket::AK_LOBBY_DROP_SLOTBOX, &LobbyEconomyNet::Receive_AK_LOBBY_DROP_SLOTBOX},
        {ZorvoPacket::AK_LOBBY_SIDEVIEW_AD_COIN, &LobbyEconomyNet::Receive_AK_LOBBY_SIDEVIEW_AD_COIN},
        {ZorvoPacket::AK_LOBBY_USER_STORE, &LobbyEconomyNet::Receive_AK_LOBBY_USER_STORE},
        {ZorvoPacket::AK_LOBBY_USER_STORE_REFLASH, &LobbyEconomyNet::Receive_AK_LOBBY_USER_STORE_REFLASH},
        {ZorvoPacket::NT_INVENTORY_NEW, &LobbyEconomyNet::Receive_NT_INVENTORY_NEW},
    }};
    return table;
}
// clang-format on

std::span<const LobbyEconomyNet::Entry> LobbyEconomyNet::GameTable()
{
    // The inventory notice is the one message also taken in the game room, through the same method
    // as in LobbyTable(). That method sends nothing, so it does not depend on which room the
    // notice came from.
    static const std::array<Entry, 1> table{{
        {ZorvoPacket::NT_INVENTORY_NEW, &LobbyEconomyNet::Receive_NT_INVENTORY_NEW},
    }};
    return table;
}

// Puts the ZORVO_HANDLER methods on the bus. The Receive_ methods are not in that list; they are
// reached through the two tables instead. A new request therefore needs its row in
// ZORVO_CLASS_INFO, a new answer its row in a table.
void LobbyEconomyNet::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

// Undoes Awake. The bus was given this object's own pointer, which must not stay registered once
// the component is gone.
void LobbyEconomyNet::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Requests.

void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_USER_STORE()
{
    link.SendLobby(Encode::RQ_LOBBY_USER_STORE());
}
// isAd goes to the server unchanged. The new cards arrive with the answer, so the refresh needs no
// separate store request.
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH(bool isAd)
{
    link.SendLobby(Encode::RQ_LOBBY_USER_STORE_REFLASH(isAd));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL(int item)
{
    link.SendLobby(Encode::RQ_LOBBY_BUY_BOWL(item));
}
// The bus name says PIN and the message says PINS. Screens raise the first and the answer comes
// back as AK_LOBBY_BUY_PINS, so the two spellings cannot be swapped.
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_BUY_PIN(int iPinID)
{
    link.SendLobby(Encode::RQ_LOBBY_BUY_PINS(iPinID));
}
// Passes the row and the receipt on without looking at them. The answer names its row by a store
// id, which Receive_AK_LOBBY_BUY_ITEM hands to the screens.
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM(std::string item_type, int item, std::string receipt)
{
    link.SendLobby(Encode::RQ_LOBBY_BUY_ITEM(item_type, item, receipt));
}
// Nothing is stored here. The ball enters its slot in Receive_AK_LOBBY_EQUIP_BOWL once the server
// has agreed, so a refusal leaves nothing to undo.
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL(int iBowlID, int iEquip)
{
    link.SendLobby(Encode::RQ_LOBBY_EQUIP_BOWL(iBowlID, iEquip));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN(int iPinID)
{
    link.SendLobby(Encode::RQ_LOBBY_EQUIP_PINS(iPinID));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL(int iBowlID)
{
    link.SendLobby(Encode::RQ_LOBBY_UPGRADE_BOWL(iBowlID));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX(bool bAd, bool bGold)
{
    link.SendLobby(Encode::RQ_LOBBY_OPEN_FREEBOX(bAd, bGold));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_OPEN_VICBOX()
{
    link.SendLobby(Encode::RQ_LOBBY_OPEN_VICBOX());
}
// SLOT_BOX in the event name but SLOTBOX in the message: the event is found by its name, so the
// underscore has to stay, as in the drop request below.
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX(uint32_t uiSlot, bool bGold)
{
    link.SendLobby(Encode::RQ_LOBBY_OPEN_SLOTBOX(uiSlot, bGold));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_UNLOCK_SLOTBOX(uint32_t uiSlot)
{
    link.SendLobby(Encode::RQ_LOBBY_UNLOCK_SLOTBOX(uiSlot));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_AD_SLOTBOX(uint32_t uiSlot)
{
    link.SendLobby(Encode::RQ_LOBBY_AD_SLOTBOX(uiSlot));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_BUY_SLOTBOX(uint32_t uiSlot)
{
    link.SendLobby(Encode::RQ_LOBBY_BUY_SLOTBOX(uiSlot));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_DROP_SLOT_BOX(uint32_t uiSlot)
{
    link.SendLobby(Encode::RQ_LOBBY_DROP_SLOTBOX(uiSlot));
}
void LobbyEconomyNet::EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN()
{
    link.SendLobby(Encode::RQ_LOBBY_SIDEVIEW_AD_COIN());
}

// Answers.

namespace
{
// Shows a ready-made notice at the top of the screen. Notices that need values filled into their
// text use EVENT_UI_SHOW_NOTI_WITH_ARGS instead, as the ad coin does.
void Notice(const LobbyNetLink& link, eCENTER_NOTI notice)
{
    link.Raise("EVENT_UI_SHOW_NOTI", {notice, eNOTI_POSITION::TOP});
}

// Gives the player's ball inventory inside the shared profile, or null with a warning when there
// is no data model. Callers test for null, skip their local update and still raise their event.
// The pointer belongs to the profile and is not to be kept or deleted.
netdata::InventoryBowl* MyBowls()
{
    if (!ZorvoNetData::Static)
    {
        LogMgr::Instance().LogWarning("lobby messages: no data model for the ball inventory");
        return nullptr;
    }
    return &ZorvoNetData::PROFILE().invenBowl;
}
} // namespace

// This answer is decoded without a result code, so there is nothing to pass to Accepted and the
// store is raised as it was read.
void LobbyEconomyNet::Receive_AK_LOBBY_USER_STORE(const net::MsgValue& data)
{
    UserStore store;
    Decode::AK_LOBBY_USER_STORE(data, store);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_USER_STORE", {store});
}

// A refusal ends with the popup alone: no event tells the screens, and the store they show stays
// as it is. On success the profile is asked for again, because balances are taken from the server
// and not worked out here.
void LobbyEconomyNet::Receive_AK_LOBBY_USER_STORE_REFLASH(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserStore store;
    Decode::AK_LOBBY_USER_STORE_REFLASH(data, res, store);
    if (!link.Accepted(res))
        return;
    link.RequestInfo();
    link.Raise("EVENT_NET_RECEIVE_LOBBY_USER_STORE_REFLASH", {store});
    Notice(link, eCENTER_NOTI::STORE_CARD_REFRESH_COMPLETED);
}

// Both outcomes use the same event, with false or true, so a waiting screen needs one listener. A
// refusal raises it after the popup, inside Accepted.
void LobbyEconomyNet::Receive_AK_LOBBY_BUY_BOWL(const net::MsgValue& data)
{
    ZorvoPacket res;
    Decode::AK_LOBBY_BUY_BOWL(data, res);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_BUY_BOWL", {false}))
        return;
    link.RequestInfo();
    link.RequestInventory();
    // The store is asked for again as well, which the pin and item purchases do not do. Its answer
    // comes through Receive_AK_LOBBY_USER_STORE as a separate event, after the purchase event
    // below.
    link.SendLobby(Encode::RQ_LOBBY_USER_STORE());
    Notice(link, eCENTER_NOTI::PURCHASE_COMPLETED);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_BUY_BOWL", {true});
    link.Analytics(false, "ITEM_04");
}

void LobbyEconomyNet::Receive_AK_LOBBY_BUY_PINS(const net::MsgValue& data)
{
    ZorvoPacket res;
    Decode::AK_LOBBY_BUY_PINS(data, res);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_BUY_PINS", {false}))
        return;
    link.RequestInfo();
    link.RequestInventory();
    Notice(link, eCENTER_NOTI::PURCHASE_COMPLETED);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_BUY_PINS", {true});
    link.Analytics(false, "ITEM_03");
}

// The store id goes out with both outcomes, so a screen can tell which row the answer belongs to.
// It starts at 0 in case the decode does not set it. Only the profile is refreshed, not the
// inventory.
void LobbyEconomyNet::Receive_AK_LOBBY_BUY_ITEM(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint32_t storeid = 0;
    Decode::AK_LOBBY_BUY_ITEM(data, res, storeid);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_BUY_ITEM", {false, storeid}))
        return;
    link.RequestInfo();
    Notice(link, eCENTER_NOTI::PURCHASE_COMPLETED);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_BUY_ITEM", {true, storeid});
}

void LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_BOWL(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserItem bowl;
    Decode::AK_LOBBY_EQUIP_BOWL(data, res, bowl);
    if (!link.Accepted(res))
        return;
    // Must come before the cast below: the server counts equip slots from 1, the inventory from 0.
    // Slot 1 becomes sequence 0 and slot 2 becomes 1, while a 0 would become -1. Any other slot is
    // logged and dropped, with no event raised.
    if (bowl.item_equip != 1 && bowl.item_equip != 2)
    {
        LogMgr::Instance().LogWarningFormat("AK_LOBBY_EQUIP_BOWL: slot {} is no equip slot", bowl.item_equip);
        return;
    }
    if (netdata::InventoryBowl* bowls = MyBowls())
        bowls->SetBowlID(static_cast<eBALL_SEQUENCE>(bowl.item_equip - 1), bowl.item_id);
    link.Raise("EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL", {bowl});
}

// The event goes out first, with either outcome, and the popup follows a refusal. That is the
// reverse of Accepted, which opens the popup before it raises anything. The equipped set is not
// written to the profile here.
void LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_PINS(const net::MsgValue& data)
{
    ZorvoPacket res;
    Decode::AK_LOBBY_EQUIP_PINS(data, res);
    const bool ok = res == ZorvoPacket::RESPONSE_OK;
    link.Raise("EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS", {ok});
    if (!ok)
        link.FailurePopup(res);
}

// The result is just logged: no popup, no event and no change to the inventory.
void LobbyEconomyNet::Receive_AK_LOBBY_EQUIP_ITEM(const net::MsgValue& data)
{
    ZorvoPacket res;
    Decode::AK_LOBBY_EQUIP_ITEM(data, res);
    LogMgr::Instance().LogFormat("AK_LOBBY_EQUIP_ITEM: {}", ZorvoSocket::ResultText(res));
}

void LobbyEconomyNet::Receive_AK_LOBBY_UPGRADE_BOWL(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserItem bowl;
    Decode::AK_LOBBY_UPGRADE_BOWL(data, res, bowl);
    // A refusal lets the detail panel offer its upgrade button again.
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED", {bowl.item_id}))
        return;
    link.RequestInfo();
    link.RequestInventory();
    // Writes the answer's level and card count at once, since the inventory asked for above
    // arrives later. Listeners of the upgraded event can then already read the new values. Both
    // are the server's totals and replace the old ones; nothing is added up here.
    if (netdata::InventoryBowl* bowls = MyBowls())
    {
        bowls->SetBowlLevel(bowl.item_id, bowl.item_level);
        bowls->SetBowlCardAmount(bowl.item_id, bowl.item_qty);
    }
    link.Raise("EVENT_NET_RECEIVE_BOWL_UPGRADED", {bowl});
    // The first entry is logged once per installation, the second on each successful upgrade.
    link.Analytics(true, "Upgrade_01");
    link.Analytics(false, "Upgrade_02");
}

// The three bag answers share one failure event and tell themselves apart by the bag type: FREE
// here, then VICTORY and SLOT. Success has a separate event for each, carrying the chest and the
// items it gave.
void LobbyEconomyNet::Receive_AK_LOBBY_OPEN_FREEBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    std::vector<UserItem> items;
    Decode::AK_LOBBY_OPEN_FREEBOX(data, res, chest, items);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_OPEN_BAG_FAILED", {eREWARD_BAG_TYPE::FREE}))
        return;
    link.Raise("EVENT_NET_RECEIVE_OPEN_FREEBOX", {chest, items});
    link.Analytics(false, "Bag_01");
}

void LobbyEconomyNet::Receive_AK_LOBBY_OPEN_VICBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    std::vector<UserItem> items;
    Decode::AK_LOBBY_OPEN_VICBOX(data, res, chest, items);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_OPEN_BAG_FAILED", {eREWARD_BAG_TYPE::VICTORY}))
        return;
    link.Raise("EVENT_NET_RECEIVE_OPEN_VICBOX", {chest, items});
    link.Analytics(false, "Bag_02");
}

// Works as the two bags above, with the slot number added to the success event so that the screen
// knows which of its slots was opened.
void LobbyEconomyNet::Receive_AK_LOBBY_OPEN_SLOTBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    std::vector<UserItem> items;
    uint32_t slot = 0;
    Decode::AK_LOBBY_OPEN_SLOTBOX(data, res, chest, items, slot);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_OPEN_BAG_FAILED", {eREWARD_BAG_TYPE::SLOT}))
        return;
    link.Raise("EVENT_NET_RECEIVE_OPEN_SLOTBOX", {chest, items, slot});
}

// The failure event has no arguments, so a listener learns that an unlock was refused but not for
// which slot.
void LobbyEconomyNet::Receive_AK_LOBBY_UNLOCK_SLOTBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    uint32_t slot = 0;
    Decode::AK_LOBBY_UNLOCK_SLOTBOX(data, res, chest, slot);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_UNLOCK_SLOTBOX_FAILED"))
        return;
    link.Raise("EVENT_NET_RECEIVE_UNLOCK_SLOTBOX", {chest, slot});
}

// The decode also yields the slot, but the event passes on the chest alone. The purchase and drop
// answers below do the same.
void LobbyEconomyNet::Receive_AK_LOBBY_AD_SLOTBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    uint32_t slot = 0;
    Decode::AK_LOBBY_AD_SLOTBOX(data, res, chest, slot);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_AD_SLOTBOX_FAILED"))
        return;
    link.Raise("EVENT_NET_RECEIVE_LOBBY_AD_SLOTBOX", {chest});
}

void LobbyEconomyNet::Receive_AK_LOBBY_BUY_SLOTBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    uint32_t slot = 0;
    Decode::AK_LOBBY_BUY_SLOTBOX(data, res, chest, slot);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_BUY_SLOTBOX_FAILED"))
        return;
    link.Raise("EVENT_NET_RECEIVE_LOBBY_BUY_SLOTBOX", {chest});
}

// A refused drop shows the popup and raises no event, unlike the unlock, ad and purchase answers.
void LobbyEconomyNet::Receive_AK_LOBBY_DROP_SLOTBOX(const net::MsgValue& data)
{
    ZorvoPacket res;
    UserChest chest;
    uint32_t slot = 0;
    Decode::AK_LOBBY_DROP_SLOTBOX(data, res, chest, slot);
    if (!link.Accepted(res))
        return;
    link.Raise("EVENT_NET_RECEIVE_LOBBY_DROP_SLOTBOX", {chest});
}

// Announces the granted coins first, then picks one of two notices by comparing the expected
// balance with the cap. The coins are not added to the profile here; they show up with the profile
// that RequestInfo asks for.
void LobbyEconomyNet::Receive_AK_LOBBY_SIDEVIEW_AD_COIN(const net::MsgValue& data)
{
    ZorvoPacket res;
    uint32_t coin = 0;
    Decode::AK_LOBBY_SIDEVIEW_AD_COIN(data, res, coin);
    if (!link.Accepted(res, "EVENT_NET_RECEIVE_LOBBY_SIDEVIEW_AD_COIN_FAILED"))
        return;
    link.RequestInfo();
    link.Raise("EVENT_NET_RECEIVE_LOBBY_SIDEVIEW_AD_COIN", {coin});
    // The balance is still the one before the grant: the refreshed profile has not arrived yet.
    const int64_t balance = ZorvoNetData::Static ? ZorvoNetData::PROFILE().coin() : 0;
    // Added in 64 bits, so a large grant cannot wrap round. Reaching the cap exactly still counts
    // as a normal reward: with a cap of 1000 and a balance of 990, a grant of 10 gives 1000 and
    // the reward notice, a grant of 20 gives 1010 and the limit notice. Without a data model the
    // balance counts as 0.
    if (balance + static_cast<int64_t>(coin) > MyGlobals::MaxCoin)
    {
        Notice(link, eCENTER_NOTI::RETENTION_EXCEEDED);
        return;
    }
    const std::string coinText =
        ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(kCoinTextId) : "";
    // The amount and the currency name travel as one nested list, the third argument, which holds
    // the values for the notice text. Without the string tables the name is empty and the notice
    // is still shown.
    link.Raise("EVENT_UI_SHOW_NOTI_WITH_ARGS",
               {eCENTER_NOTI::REWARD_AQUIRED, eNOTI_POSITION::TOP, ValueList{Value(coin), Value(coinText)}});
}

// The message's data is not read; its arrival is enough. The mark is saved before the event is
// raised, so a listener that reads the preference already finds 1.
void LobbyEconomyNet::Receive_NT_INVENTORY_NEW(const net::MsgValue&)
{
    PrefsMgr::Instance().SetInt(PrefsMgr::strHasNewBowl, 1);
    link.Raise("EVENT_UI_MAIN_ICON_NEW", {eMAIN_MENU::BALL, true});
}
} // namespace zorvo
