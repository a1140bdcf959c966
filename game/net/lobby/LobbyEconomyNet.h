#pragma once
// The lobby-room traffic through which currencies and items change hands: the personal ball-card
// store and its refresh, purchases (balls, pin sets, store rows, the receipt of a finished in-app
// purchase), equipping balls and pin sets, ball upgrades, the reward bags, the side-view ad coin and
// the new-inventory notice.
//
// One component beside the network session manager. Its EVENT_NET_SEND_ handlers turn the screens'
// requests into messages sent in the lobby room; its Receive_ methods, listed in LobbyTable() and
// GameTable() for the session's handler tables, read the answers and act in the order the screens
// rely on. The server decides every price and balance: nothing here changes a currency itself.
// Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "game/codec/MsgValue.h"
#include "game/codec/ZorvoPacket.h"
#include "game/net/lobby/LobbyNetLink.h"

#include <span>
#include <string>

namespace zorvo
{
class LobbyEconomyNet : public Component
{
    ZORVO_CLASS(LobbyEconomyNet, Component)

public:
    using Handler = void (LobbyEconomyNet::*)(const net::MsgValue& data);
    struct Entry
    {
        ZorvoSocket::ZorvoPacket cmd;
        Handler handler;
    };
    // The answers of the lobby room (16) and those also accepted in the game room (NT_INVENTORY_NEW).
    static std::span<const Entry> LobbyTable();
    static std::span<const Entry> GameTable();

    LobbyNetLink link;

    // Requests (bus events; names looked up by name: keep as written).
    void EVENT_NET_SEND_RQ_LOBBY_USER_STORE();
    void EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH(bool isAd);
    void EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL(int item);
    void EVENT_NET_SEND_RQ_LOBBY_BUY_PIN(int iPinID);
    void EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM(std::string item_type, int item, std::string receipt);
    void EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL(int iBowlID, int iEquip);
    void EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN(int iPinID);
    void EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL(int iBowlID);
    void EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX(bool bAd, bool bGold);
    void EVENT_NET_SEND_RQ_LOBBY_OPEN_VICBOX();
    void EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX(uint32_t uiSlot, bool bGold);
    void EVENT_NET_SEND_RQ_LOBBY_UNLOCK_SLOTBOX(uint32_t uiSlot);
    void EVENT_NET_SEND_RQ_LOBBY_AD_SLOTBOX(uint32_t uiSlot);
    void EVENT_NET_SEND_RQ_LOBBY_BUY_SLOTBOX(uint32_t uiSlot);
    void EVENT_NET_SEND_RQ_LOBBY_DROP_SLOT_BOX(uint32_t uiSlot);
    void EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN();

    // Answers; `data` is the message's data value.
    void Receive_AK_LOBBY_USER_STORE(const net::MsgValue& data);
    void Receive_AK_LOBBY_USER_STORE_REFLASH(const net::MsgValue& data);
    void Receive_AK_LOBBY_BUY_BOWL(const net::MsgValue& data);
    void Receive_AK_LOBBY_BUY_PINS(const net::MsgValue& data);
    void Receive_AK_LOBBY_BUY_ITEM(const net::MsgValue& data);
    void Receive_AK_LOBBY_EQUIP_BOWL(const net::MsgValue& data);
    void Receive_AK_LOBBY_EQUIP_PINS(const net::MsgValue& data);
    void Receive_AK_LOBBY_EQUIP_ITEM(const net::MsgValue& data);
    void Receive_AK_LOBBY_UPGRADE_BOWL(const net::MsgValue& data);
    void Receive_AK_LOBBY_OPEN_FREEBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_OPEN_VICBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_OPEN_SLOTBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_UNLOCK_SLOTBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_AD_SLOTBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_BUY_SLOTBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_DROP_SLOTBOX(const net::MsgValue& data);
    void Receive_AK_LOBBY_SIDEVIEW_AD_COIN(const net::MsgValue& data);
    void Receive_NT_INVENTORY_NEW(const net::MsgValue& data);

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
