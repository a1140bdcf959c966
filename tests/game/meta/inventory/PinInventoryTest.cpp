// The pin screens on a frame stepper with a hand-made pin table and store: the panel's buttons and
// their amounts and gauges, the detail popup's bonus, sale sets and select, the confirm popup's gold
// and cap checks, and the sale slots that wait for any pin purchase answer.

#include "game/meta/inventory/PinInventory.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/meta/inventory/InventoryScreens.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace zorvo::test
{
// Builds each pin screen on a canvas, drives it with clicks, broadcasts and frame steps, and
// compares its widgets and the events it raised with the expected ones. PinEar takes the place of
// the network and popup layers: it listens for their events and writes one short line per call, so
// requests are checked as text. PinScreens supplies three pins, three offers and the owned
// amounts. The screens hand the player's choice on through static fields of PinInvenMgr, so a test
// sets those before it makes or shows a popup.
class PinEar : public Component
{
    ZORVO_CLASS(PinEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_NET_SEND_RQ_LOBBY_BUY_PIN(int store) { heard.push_back("buy " + std::to_string(store)); }
    void EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN(int pin) { heard.push_back("equip " + std::to_string(pin)); }
    void EVENT_UI_OPEN_POPUP(ePOPUP kind) { heard.push_back("popup " + std::string(EnumName(kind))); }
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(int id) { heard.push_back("message " + std::to_string(id)); }
    void EVENT_POPUP_CLOSE(ePOPUP kind) { heard.push_back("close " + std::string(EnumName(kind))); }
    // Returns the lines heard so far and leaves the list empty, so each check covers only the
    // events since the last one.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(PinEar,
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_PIN)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN)
    ZORVO_HANDLER(EVENT_UI_OPEN_POPUP)
    ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_ID)
    ZORVO_HANDLER(EVENT_POPUP_CLOSE))
// clang-format on

namespace
{
using Strings = std::vector<std::string>;

// A visible shop row of type "PI"; fields not named here keep their defaults.
ZorvoSocket::Store Offer(int storeId, int pin, int qty, int gold)
{
    ZorvoSocket::Store s;
    s.store_id = storeId;
    s.item_type = "PI";
    s.item_id = pin;
    s.qty = qty;
    s.gold = gold;
    s.visible = true;
    return s;
}

// The nonzero bonus picks the popup's text: (20, 0) reads "Win bonus" and (0, 15) reads
// "Consolation bonus".
ZorvoSocket::ItemsPins PinRow(int pin, int win, int lose)
{
    ZorvoSocket::ItemsPins p;
    p.pin_id = pin;
    p.name = "pin_" + std::to_string(pin);
    p.win_bonus = win;
    p.lose_bonus = lose;
    return p;
}

// False for an empty handle as well as for an inactive object, so only a true result proves that
// the object exists.
bool On(const Handle<SceneObject>& o)
{
    return o.Get() && o.Get()->ActiveSelf();
}

class PinScreens : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        data->pinShop.SavePinTableInfo({PinRow(30001, 0, 0), PinRow(30002, 20, 0), PinRow(30003, 0, 15)});
        // Pin 30002 has two offers with another pin's offer between them, so the panel has to
        // merge repeats and the popup has to filter by pin.
        data->pinShop.SavePinShopInfo(
            {Offer(501, 30002, 5, 50), Offer(502, 30003, 10, 80), Offer(503, 30002, 10, 90)});
        // 95 leaves room for exactly 5 more under the cap of 100, which the confirm cases depend
        // on.
        SetPins(95, 0);
        // Enough for the prices 50 and 90, too little for the 5000 of the last confirm case.
        data->profile.gold(1000);
        ear = SceneObject::Create("Ear")->AddComponent<PinEar>();
        canvas = SceneObject::Create("Canvas");
    }
    // Replaces the whole owned list and tells nobody; a panel already on screen follows only after
    // EVENT_UI_REFRESH_PIN_AMOUNT.
    void SetPins(uint32_t ruby, uint32_t safety)
    {
        data->profile.invenPin.m_listPin = {{30001, 1}, {30002, ruby}, {30003, safety}};
    }

    ZorvoTableManager* tables = nullptr;
    ZorvoNetData* data = nullptr;
    PinEar* ear = nullptr;
    SceneObject* canvas = nullptr;
};
} // namespace

TEST_F(PinScreens, ThePanelShowsTheDefaultSetFirstThenEachKindOnOfferOnce)
{
    SceneObject* panel = InventoryScreens::MakePinPanel(canvas);
    auto* mgr = panel->GetComponentInChildren<PinInvenMgr>();
    ASSERT_NE(mgr, nullptr);
    // One default set plus two kinds: offers 501 and 503 share pin 30002. The check stops the test
    // here because the next lines index the list.
    ASSERT_EQ(mgr->m_listButton.size(), 3u);
    PinItemCtrl* first = mgr->m_listButton[0].Get();
    PinItemCtrl* ruby = mgr->m_listButton[1].Get();
    EXPECT_EQ(first->m_iPinID, 30001);
    EXPECT_EQ(ruby->m_iPinID, 30002);
    EXPECT_EQ(mgr->m_listButton[2].Get()->m_iPinID, 30003);
    EXPECT_TRUE(On(first->m_objNumber));
    EXPECT_FALSE(On(first->m_objAmount));
    EXPECT_TRUE(On(first->m_objInUse)); // the equipped default
    EXPECT_EQ(ruby->m_textAmount.Get()->GetText(), "95 / 100");
    // The gauge runs 1 s to 0.95, and again only when the amount changes.
    FillAmountCtrl* gauge = ruby->m_scriptGauge.Get();
    // 25 frames in, the gauge is still on its way; after 55 in all it rests at 95 / 100 = 0.95.
    Step(25);
    EXPECT_LT(gauge->m_fCurFillAmount, 0.95f);
    Step(30);
    EXPECT_FLOAT_EQ(gauge->m_fCurFillAmount, 0.95f);
    // The amount is unchanged. A restarted gauge would stand below 0.95 one frame later, so a
    // single step is enough to tell.
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_AMOUNT");
    Step(1);
    EXPECT_FLOAT_EQ(gauge->m_fCurFillAmount, 0.95f);
    SetPins(100, 0);
    WyEventListener::Broadcast("EVENT_UI_REFRESH_PIN_AMOUNT");
    Step(1);
    // The bound accepts a run that has barely begun and rejects a jump straight to 1.0.
    EXPECT_LT(gauge->m_fCurFillAmount, 0.96f);
    EXPECT_EQ(ruby->m_textAmount.Get()->GetText(), "100 / 100");

    ruby->OnClick();
    // The list holds everything heard since SetUp, so this also shows that building and refreshing
    // the panel sent no request.
    EXPECT_EQ(ear->Take(), (Strings{"popup PIN_PURCHASE"}));
    EXPECT_EQ(PinInvenMgr::m_iPinID, 30002);
}

TEST_F(PinScreens, TheDetailPopupShowsBonusSaleSetsAndSelect)
{
    // Set by hand here; in play the click on a panel button writes it.
    PinInvenMgr::m_iPinID = 30002;
    SceneObject* popup = InventoryScreens::MakePinPurchasePopup(canvas);
    auto* mgr = popup->GetComponent<PinPurchasePopupMgr>();
    Step();
    EXPECT_EQ(mgr->m_textBonus.Get()->GetText(), "Win bonus\n+20 coins");
    // The popup has three slots and the pin two offers, 501 and 503, so the third slot stays
    // hidden.
    ASSERT_EQ(mgr->m_arrSlot.size(), 3u);
    EXPECT_TRUE(mgr->m_arrSlot[0].Get()->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(mgr->m_arrSlot[1].Get()->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(mgr->m_arrSlot[2].Get()->GetSceneObject().ActiveSelf());
    EXPECT_EQ(mgr->m_arrSlot[1].Get()->m_textCount.Get()->GetText(), "+10 pins");
    EXPECT_EQ(mgr->m_arrSlot[1].Get()->m_iStoreID, 503);
    EXPECT_TRUE(On(mgr->m_objBtnSelect));
    EXPECT_FALSE(On(mgr->m_objBtnSelected));

    mgr->OnClick_Select();
    EXPECT_EQ(ear->Take(), (Strings{"equip 30002"}));
    // The popup shows the pin as selected before any answer has come; the failed answer below puts
    // the select button back.
    EXPECT_TRUE(On(mgr->m_objBtnSelected));
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS", {false});
    EXPECT_TRUE(On(mgr->m_objBtnSelect));
    EXPECT_FALSE(On(mgr->m_objBtnSelected));

    // Any pin purchase request disables every sale slot; any answer enables them.
    PinPurchaseSlotCtrl* slot = mgr->m_arrSlot[0].Get();
    // 999 matches no offer, so the slot must react to the request itself and not to its own store
    // ID. The ear hears this broadcast too.
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_BUY_PIN", {999});
    EXPECT_FALSE(slot->m_button.Get()->GetInteractable());
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_BUY_PINS", {false});
    EXPECT_TRUE(slot->m_button.Get()->GetInteractable());

    // A click on a sale slot only stores the offer, here 5 pins for 50, in the statics that the
    // confirm popup works from.
    slot->OnClick();
    EXPECT_EQ(PinInvenMgr::m_iSelectedPinShopID, 501);
    EXPECT_EQ(PinInvenMgr::m_iSelectedPinSalesAmount, 5);
    EXPECT_EQ(PinInvenMgr::m_iSelectedPinPrice, 50);

    // The consolation kind, none owned: its bonus, the no-pins notice, neither button.
    PinInvenMgr::m_iPinID = 30003;
    // Refills the popup already on screen from the changed pin ID, without a frame in between.
    mgr->Show();
    EXPECT_EQ(mgr->m_textBonus.Get()->GetText(), "Consolation bonus\n+15 coins");
    EXPECT_TRUE(On(mgr->m_objNoPins));
    EXPECT_FALSE(On(mgr->m_objBtnSelect));
    EXPECT_FALSE(On(mgr->m_objBtnSelected));
}

TEST_F(PinScreens, TheConfirmChecksGoldAndTheCapBeforeItAsks)
{
    PinInvenMgr::m_iPinID = 30002;
    struct Case
    {
        const char* what;
        int qty, price;
        Strings heard;
        // False only when a request went out: the button stays disabled until its answer comes.
        bool buyUsable;
    };
    // With 95 owned and 1000 gold, 95 + 5 = 100 passes and 95 + 10 = 105 does not. The last row's
    // amount fits the cap, so only its price can refuse it.
    const Case cases[] = {
        {"95 + 5 reaches the cap: sent", 5, 50, {"buy 501"}, false},
        {"95 + 10 is over it: refused", 10, 90, {"message 60002"}, true},
        {"too little gold: both popups close", 5, 5000, {"message 10228", "close PIN_PURCHASE"}, true},
    };
    for (const Case& c : cases)
    {
        // The ID stays 501 in every round while amount and price vary, so the checks must go by
        // the statics, not by the offer's own row.
        PinInvenMgr::m_iSelectedPinShopID = 501;
        PinInvenMgr::m_iSelectedPinSalesAmount = c.qty;
        PinInvenMgr::m_iSelectedPinPrice = c.price;
        // A new popup for each case, so the button disabled by the first one cannot affect the
        // next.
        SceneObject* popup = InventoryScreens::MakeShopPinPopup(canvas);
        auto* buy = popup->GetComponent<PinBuyPopup>();
        Step();
        buy->OnClick_Buy();
        EXPECT_EQ(ear->Take(), c.heard) << c.what;
        EXPECT_EQ(buy->m_btnBuy.Get()->GetInteractable(), c.buyUsable) << c.what;
        SceneObject::Destroy(popup);
        // Runs a frame so that the destroyed popup is gone before another one listens for the same
        // events.
        Step();
    }
    // A failed answer makes the buy button usable again; a success closes the popup.
    PinInvenMgr::m_iSelectedPinSalesAmount = 5;
    // The last case left 5000 here, which the gold check would refuse.
    PinInvenMgr::m_iSelectedPinPrice = 50;
    SceneObject* popup = InventoryScreens::MakeShopPinPopup(canvas);
    auto* buy = popup->GetComponent<PinBuyPopup>();
    Step();
    buy->OnClick_Buy();
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_BUY_PINS", {false});
    EXPECT_TRUE(buy->m_btnBuy.Get()->GetInteractable());
    EXPECT_TRUE(buy->m_objGuest.Get()->ActiveSelf()); // a guest account
}
} // namespace zorvo::test
