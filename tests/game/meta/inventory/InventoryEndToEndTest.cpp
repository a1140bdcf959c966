// The ball and pin inventories against the real server: the screens' buttons raise their requests,
// the game's request handlers send them through a real lobby socket, and the server's answers come
// back to the game's answer handlers and so to the screens. The server's store is the judge: a ball
// equipped into each slot (the swap rule's extra request included), an upgrade paid with cards and
// coins, an upgrade refused without cards, a pin set bought and put in use.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/meta/inventory/BallInventory.h"
#include "game/meta/inventory/InventoryScreens.h"
#include "game/meta/inventory/PinInventory.h"
#include "game/net/lobby/LobbyEconomyNet.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "tests/game/net/lobby/LobbyNetRecorder.h"
#include "tests/server/economy/LobbySocket.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
class InventoryEndToEnd : public LobbyNetTest<LobbyEconomyNet>
{
protected:
    void SetUp() override
    {
        LobbyNetTest::SetUp();
        BallInvenMgr::ResetStatics();
        Record(net->link, false); // the answers reach the screens over the bus
        net->link.sendLobby = [this](net::MsgValue m)
        {
            const int answer = *net::ReadCommand(m) + 1;
            for (const auto& e : LobbyEconomyNet::LobbyTable())
                if (static_cast<int>(e.cmd) == answer)
                    return std::invoke(e.handler, net, player->Ask(m));
            // The profile and inventory refreshes: the client copy is read from the store.
            pendingSync = true;
        };
        player = std::make_unique<LobbySocket>(server.Port(), std::string(64, 'e'));
        ASSERT_TRUE(player->joined);
        SaveServerTables(*netData, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        canvas = SceneObject::Create("Canvas");
        inven = SceneObject::Create("Inven")->AddComponent<BallInvenMgr>();
    }
    void TearDown() override
    {
        BallInvenMgr::ResetStatics();
        LobbyNetTest::TearDown();
    }
    void Fund(int64_t coin, int64_t gold, std::vector<server::ItemDelta> items = {})
    {
        server::Change c;
        c.account = player->accountIdx;
        c.coinDelta = coin;
        c.goldDelta = gold;
        c.items = std::move(items);
        ASSERT_EQ(Store().Apply(c), server::ChangeResult::Applied);
    }
    server::Store& Store() { return server.Server().GetStore(); }
    server::OwnedItem Owned(const char* type, int id)
    {
        for (const server::OwnedItem& item : Store().GetItems(player->accountIdx))
            if (item.itemType == type && item.itemId == id)
                return item;
        return {};
    }
    // The client copy of the wallet and inventory, as the session's refreshes write it.
    void Sync()
    {
        pendingSync = false;
        std::vector<ZorvoSocket::UserItem> items;
        for (const server::OwnedItem& o : Store().GetItems(player->accountIdx))
        {
            ZorvoSocket::UserItem u;
            u.item_type = o.itemType;
            u.item_id = o.itemId;
            u.item_level = o.level;
            u.item_qty = static_cast<uint32_t>(o.qty);
            u.item_equip = static_cast<uint32_t>(o.equip);
            items.push_back(u);
        }
        netData->profile.WriteInventory(items);
        const server::Wallet wallet = *Store().GetWallet(player->accountIdx);
        netData->profile.coin(wallet.coin);
        netData->profile.gold(wallet.gold);
        BallInvenMgr::ReadFromData();
    }
    BallComparePopupMgr* Compare(int clicked)
    {
        BallInvenMgr::ClickedBowl_ID = clicked;
        SceneObject* popup = InventoryScreens::MakeBallComparePopup(canvas);
        Step();
        return popup->GetComponent<BallComparePopupMgr>();
    }

    TestServer server;
    std::unique_ptr<LobbySocket> player;
    ZorvoTableManager* tables = nullptr;
    SceneObject* canvas = nullptr;
    BallInvenMgr* inven = nullptr;
    bool pendingSync = false;
};
} // namespace

TEST_F(InventoryEndToEnd, ABallGoesIntoEachSlotAndAnUpgradeIsPaidOrRefused)
{
    Fund(100, 0, {{"BO", 10101, 5, 1, std::nullopt}, {"BO", 10102, 1, 1, std::nullopt}});
    Sync();
    ASSERT_EQ(BallInvenMgr::FirstBowl_ID, 10001);
    ASSERT_EQ(BallInvenMgr::SecondBowl_ID, 10002);

    // Into the first slot.
    BallComparePopupMgr* compare = Compare(10101);
    ASSERT_TRUE(compare->m_objBtnSelect.Get()->ActiveSelf());
    compare->OnClick_Select();
    EXPECT_EQ(Owned("BO", 10101).equip, 1);
    EXPECT_EQ(BallInvenMgr::FirstBowl_ID, 10101);
    EXPECT_EQ(netData->profile.invenBowl.GetFirstBowlID(), 10101);

    // Into the second slot while it sits in the first: the first takes a basic ball (one more request).
    BallInvenMgr::ChangeFocusedSequence();
    Compare(10101)->OnClick_Select();
    EXPECT_EQ(Owned("BO", 10101).equip, 2);
    EXPECT_EQ(Owned("BO", 10001).equip, 1);
    EXPECT_EQ(Owned("BO", 10002).equip, 0);
    EXPECT_EQ(BallInvenMgr::FirstBowl_ID, 10001);
    EXPECT_EQ(BallInvenMgr::SecondBowl_ID, 10101);
    EXPECT_EQ(netData->profile.invenBowl.GetFirstBowlID(), 10001);
    EXPECT_EQ(netData->profile.invenBowl.GetSecondBowlID(), 10101);

    // An upgrade with enough cards: the server takes the cards and the coins and raises the level.
    BallInfoCtrl* panel = BallInfoCtrl::Make(*canvas, "Info", kit::Place::Center({460, 960}));
    panel->Refresh(10101, false, false);
    ui::Button* upgrade = panel->m_btnUpgrade.Get();
    ASSERT_TRUE(upgrade->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(upgrade->Click());
    EXPECT_EQ(Owned("BO", 10101).level, 2);
    EXPECT_EQ(Owned("BO", 10101).qty, 3);
    EXPECT_EQ(Store().GetWallet(player->accountIdx)->coin, 80);
    EXPECT_EQ(panel->m_iCurLevel, 2);
    EXPECT_TRUE(upgrade->GetInteractable());

    // Refused: the client believes in cards the server does not count; nothing is taken and the
    // button may be tried again.
    netData->profile.invenBowl.SetBowlCardAmount(10102, 5);
    panel->Refresh(10102, false, false);
    ASSERT_TRUE(upgrade->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(upgrade->Click());
    EXPECT_EQ(Owned("BO", 10102).level, 1);
    EXPECT_EQ(Owned("BO", 10102).qty, 1);
    EXPECT_EQ(Store().GetWallet(player->accountIdx)->coin, 80);
    EXPECT_TRUE(upgrade->GetInteractable());
}

TEST_F(InventoryEndToEnd, APinSetIsBoughtAndPutInUse)
{
    Fund(0, 100);
    Sync();
    PinInvenMgr::OpenPinPurchasePopup(30002, "Ruby Stripe Pins");
    SceneObject* detail = InventoryScreens::MakePinPurchasePopup(canvas);
    Step();
    auto* purchase = detail->GetComponent<PinPurchasePopupMgr>();
    ASSERT_TRUE(purchase->m_arrSlot[1].Get()->GetSceneObject().ActiveSelf());
    purchase->m_arrSlot[1].Get()->OnClick(); // 5 pins for 32 gold
    ASSERT_EQ(PinInvenMgr::m_iSelectedPinShopID, 402);
    SceneObject* confirm = InventoryScreens::MakeShopPinPopup(canvas);
    Step();
    confirm->GetComponent<PinBuyPopup>()->OnClick_Buy();
    EXPECT_EQ(Owned("PI", 30002).qty, 5);
    EXPECT_EQ(Store().GetWallet(player->accountIdx)->gold, 68);
    ASSERT_TRUE(pendingSync); // the session asked for the new inventory
    Sync();
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_AMOUNT");
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_EQUIPMENT");
    ASSERT_TRUE(purchase->m_objBtnSelect.Get()->ActiveSelf());
    purchase->OnClick_Select();
    EXPECT_EQ(Owned("PI", 30002).equip, 1);
    EXPECT_EQ(Owned("PI", 30001).equip, 0);
    EXPECT_TRUE(purchase->m_objBtnSelected.Get()->ActiveSelf());
}
} // namespace zorvo::test
