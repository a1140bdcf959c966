// The purchase and ad managers over the fakes of their services: the gold catalogue, purchases and
// their confirmation by the server's answer, every failure message, the gold buy popup's button, and
// each ad placement's grant; then the desktop sandbox and ad simulator through the purchase sheet and
// the video overlay, headless, clicked like a player.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/meta/shop/ShopGoldBuyPopup.h"
#include "game/meta/shop/ShopMgr.h"
#include "game/services/ADMgr.h"
#include "game/services/AdVideoOverlay.h"
#include "game/services/AdsRewardMgr.h"
#include "game/services/DesktopServicesConfig.h"
#include "game/services/IAPManager.h"
#include "game/services/PurchaseSheet.h"
#include "tests/support/FakeStoreServices.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace zorvo
{
// Writes the events of the purchase and ad flows it hears, in order.
class StoreBusLog : public Component
{
    // StaticClass, which Awake passes to the listener table, comes from this declaration; the
    // handler list after the class names the methods that events can reach, so a handler added
    // here has to be added there too.
    ZORVO_CLASS(StoreBusLog, Component)

public:
    // The handlers append to this and the fixture's Took empties it, so an expected list covers
    // just what was heard since the last read. The order of entries is part of what the tests
    // check.
    std::vector<std::string> log;
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(const std::string& m) { log.push_back("popup " + m); }
    // Joins the three arguments with spaces, so type GO, item 301 and receipt gold.60|tx|mac
    // become "buy GO 301 gold.60|tx|mac".
    void EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM(std::string type, int item, std::string receipt)
    {
        log.push_back(fmt::format("buy {} {} {}", type, item, receipt));
    }
    void EVENT_UI_GOLD_PURCHASE_FAILED() { log.push_back("gold purchase failed"); }
    void EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN() { log.push_back("side-view coin"); }
    // fmt prints a bool as a word: a box opened by an ad and not by gold reads "free box true
    // false".
    void EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX(bool ad, bool gold)
    {
        log.push_back(fmt::format("free box {} {}", ad, gold));
    }
    void EVENT_AD_REWARDED_BOX_OPEN() { log.push_back("box open"); }
    void EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH(bool ad)
    {
        log.push_back(fmt::format("store refresh {}", ad));
    }
    void EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS(bool watched)
    {
        log.push_back(fmt::format("ad bonus {}", watched));
    }
    void EVENT_ADS_REWARDED() { log.push_back("rewarded"); }
    void EVENT_ADS_SHOW_FAILED() { log.push_back("show failed"); }
    // Both enums are written as their numbers, so an expected line such as "toast 50421 1" depends
    // on the enumerators' values and changes with them.
    void EVENT_UI_SHOW_NOTI(eCENTER_NOTI kind, eNOTI_POSITION position)
    {
        log.push_back(fmt::format("toast {} {}", static_cast<int>(kind), static_cast<int>(position)));
    }

protected:
    // Listening starts when the component wakes. The fixture therefore creates the bus before a
    // test first asks for a manager, and no early event is lost.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};

// clang-format off
ZORVO_CLASS_INFO(StoreBusLog,
    ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM)
    ZORVO_HANDLER(EVENT_UI_GOLD_PURCHASE_FAILED)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_SIDEVIEW_AD_COIN)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX)
    ZORVO_HANDLER(EVENT_AD_REWARDED_BOX_OPEN)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_LOBBY_USER_STORE_REFLASH)
    ZORVO_HANDLER(EVENT_NET_SEND_RQ_GAME_VIEW_AD_BONUS)
    ZORVO_HANDLER(EVENT_ADS_REWARDED)
    ZORVO_HANDLER(EVENT_ADS_SHOW_FAILED)
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI))
// clang-format on
} // namespace zorvo

namespace zorvo::test
{
namespace
{
// Builds a visible store row. Name and price are the same in each row: the name is a text key that
// the loaded tables turn into "Handful of Gold", and the price gives the text "0.99". Tests thus
// tell rows apart by id, type, product and quantity.
ZorvoSocket::Store Row(int32_t storeId, const char* type, const char* productId, int32_t qty = 60)
{
    ZorvoSocket::Store row;
    row.store_id = storeId;
    row.visible = true;
    row.item_type = type;
    row.product_id = productId;
    row.qty = qty;
    row.name = "17011";
    row.cash_kr = 0.99f;
    return row;
}

// The general message, expected in three situations: a purchase before initialisation has
// finished, one after PurchasingUnavailable, and, behind a heading, a purchase that failed as
// Unknown.
const std::string kUnavailable = "Purchases are not available right now.\nPlease try again later.";

class StoreServicesTest : public RuntimeTest
{
protected:
    // The order matters: the base fixture comes first, then tables and store rows, because the
    // purchase manager builds its catalogue as soon as it is created. The two factories are merely
    // installed here; a test's first Instance call runs them.
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        SceneObject* data = SceneObject::Create("Data");
        netData = data->AddComponent<ZorvoNetData>();
        tables = data->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        // The rows cover the catalogue's edge cases: 301 and 303 share a product id with different
        // quantities, 304 is gold without a product, and 201 is of another type. Four gold rows
        // therefore make two products.
        netData->shop.SaveStoreTableInfo({Row(301, "GO", "gold.60"), Row(302, "GO", "gold.330", 330),
                                          Row(303, "GO", "gold.60", 999), Row(304, "GO", ""),
                                          Row(201, "CO", "")},
                                         netData->pinShop);
        bus = SceneObject::Create("Bus")->AddComponent<StoreBusLog>();
        // The manager receives ownership of the fake and the test keeps a plain pointer to drive
        // it. That pointer stays null until the manager has asked for its service, which is why
        // tests call Instance before using it.
        IAPManager::makeStore = [this]
        {
            auto fake = std::make_unique<FakeInAppStore>();
            store = fake.get();
            return fake;
        };
        // The network is static and would outlive a test, so an earlier one is dropped before the
        // factory is set; the next use then has to make this test's fake.
        AdsRewardMgr::ResetNetwork();
        AdsRewardMgr::makeNetwork = [this]
        {
            auto fake = std::make_unique<FakeAdNetwork>();
            ads = fake.get();
            return fake;
        };
    }
    // The factories capture this fixture, so they are cleared before it goes. The runtime is
    // destroyed ahead of the ad network, so that scene components which use the network are gone
    // first.
    void TearDown() override
    {
        IAPManager::makeStore = nullptr;
        IAPManager::receiptSigner = nullptr;
        IAPManager::ledgerFile.clear();
        AdsRewardMgr::makeNetwork = nullptr;
        runtime.reset();
        AdsRewardMgr::ResetNetwork();
        PrefsMgr::UseStore(nullptr);
        RuntimeTest::TearDown();
    }
    // Hands over the entries and starts a new log. A moved-from vector is valid but its content is
    // unspecified, so the clear is what guarantees an empty one.
    std::vector<std::string> Took()
    {
        std::vector<std::string> log = std::move(bus->log);
        bus->log.clear();
        return log;
    }

    // None of these pointers owns its object: the first three belong to scene objects, the two
    // fakes to whoever received them from the factories.
    ZorvoNetData* netData = nullptr;
    ZorvoTableManager* tables = nullptr;
    StoreBusLog* bus = nullptr;
    FakeInAppStore* store = nullptr;
    FakeAdNetwork* ads = nullptr;
};

TEST_F(StoreServicesTest, TheGoldRowsAreTheCatalogueAndAPurchaseIsConfirmedOnlyByTheServersSuccess)
{
    // This first call creates the manager, which takes the fake from the factory and gives it the
    // product definitions at once, without a frame passing.
    IAPManager& iap = IAPManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(store->definitions.size(), 2u) << "one product per product id; a row without one sells nothing";
    EXPECT_EQ(store->definitions[0].id, "gold.60");
    EXPECT_EQ(store->definitions[0].title, "Handful of Gold");
    EXPECT_EQ(store->definitions[0].priceText, "0.99");
    EXPECT_EQ(store->definitions[0].storeIds.at(platform::SandboxStoreSettings::kStoreName), "gold.60");
    EXPECT_EQ(iap.dicStoreGoldProductID().at("gold.60").store_id, 301) << "the first row of an id is kept";
    // By store id the manager keeps all four gold rows, including 303 and the one without a
    // product, since the server answers with a store id. The coin row 201 is not among them.
    EXPECT_EQ(iap.dicStoreGoldStoreID().size(), 4u);

    EXPECT_FALSE(iap.Purchase("gold.60")) << "not initialised yet";
    EXPECT_EQ(Took(), std::vector<std::string>{"popup " + kUnavailable});
    // The list names what the service cannot sell: initialisation still succeeds, but gold.330 is
    // refused below.
    store->FinishInit({"gold.330"});
    EXPECT_TRUE(iap.IsInitialized());

    EXPECT_TRUE(iap.Purchase("gold.60"));
    EXPECT_EQ(store->started, std::vector<std::string>{"gold.60"});
    // One id is in the catalogue but unavailable, the other is in no row at all. Both end in the
    // same message and a false result.
    for (const char* refused : {"gold.330", "no.such.pack"})
    {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(iap.Purchase(refused)) << "reported, never a silent success";
        EXPECT_EQ(Took(), std::vector<std::string>{"popup Purchase Failed : \nProductUnavailable"});
    }
    // The count is still the one start of gold.60, so neither refusal reached the service.
    EXPECT_EQ(store->started.size(), 1u);

    // The service delivers it: the receipt goes to the server under the first row's store id, and
    // the purchase stays pending.
    EXPECT_EQ(store->Deliver("gold.60", "gold.60|tx|mac"), platform::PurchaseProcessing::Pending);
    EXPECT_EQ(Took(), std::vector<std::string>{"buy GO 301 gold.60|tx|mac"});
    // An id without a row has no store id to send, so the server hears nothing; Pending keeps the
    // purchase open instead of losing it.
    EXPECT_EQ(store->Deliver("elsewhere", "r"), platform::PurchaseProcessing::Pending) << "kept, not sent";
    EXPECT_TRUE(Took().empty());

    // Plays the server's answer: a success flag and a store id. The manager goes from that id to
    // its row, from the row to the product id, and confirms that product with the service.
    const auto answer = [](bool ok, int storeId) {
        WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_BUY_ITEM", {ok, uint32_t(storeId)});
    };
    answer(false, 301);
    answer(true, 201); // a coin pack
    answer(true, 999);
    answer(true, 304); // a gold row without a product
    EXPECT_TRUE(store->confirmed.empty())
        << "a refusal, another kind of item or an unknown row confirms nothing";
    answer(true, 301);
    // No new delivery came between the two answers. Confirmation follows the row's product and not
    // a list of waiting purchases, so 301 and 303 both confirm gold.60 and the fake records it
    // twice.
    answer(true, 303); // the second row of the same product still confirms it
    EXPECT_EQ(store->confirmed, (std::vector<std::string>{"gold.60", "gold.60"}));
}

TEST_F(StoreServicesTest, EveryFailureShowsItsMessageAndAFailedInitialisationIsRetriedAtTheNextLobbyEntry)
{
    IAPManager& iap = IAPManager::Instance();
    // The fake's listener is the manager, so the test can report any outcome directly. The failure
    // raises no popup by itself: the log read after the purchase attempt holds a single entry,
    // which shows the remembered reason.
    store->listener->OnInitializeFailed(platform::StoreInitFailure::AppNotKnown);
    EXPECT_FALSE(iap.Purchase("gold.60"));
    EXPECT_EQ(Took(), std::vector<std::string>{"popup Purchase IsInitialized Failed : \nAppNotKnown"});
    // A later failure replaces the remembered reason, and this one is shown as the general message
    // instead of by its name.
    store->listener->OnInitializeFailed(platform::StoreInitFailure::PurchasingUnavailable);
    EXPECT_FALSE(iap.Purchase("gold.60"));
    EXPECT_EQ(Took(), std::vector<std::string>{"popup " + kUnavailable});

    // The one start so far came from creating the manager. Failure allows another, so the count
    // goes 1, 2 and then stays at 2, both while that start is running and after it has finished.
    EXPECT_EQ(store->initializeCount, 1);
    iap.Initialize(); // the next lobby entry
    EXPECT_EQ(store->initializeCount, 2);
    iap.Initialize(); // still running: not started twice
    EXPECT_EQ(store->initializeCount, 2);
    store->FinishInit();
    iap.Initialize();
    EXPECT_EQ(store->initializeCount, 2) << "initialised: nothing more";

    using platform::StorePurchaseFailure;
    const platform::StoreProduct product{"gold.60", true, {}};
    // Each failure first raises the event that frees the gold popup and then, except for a cancel,
    // its message. Three failures thus give five entries: one for the cancel and two for each of
    // the others. Unknown adds the general text after its heading.
    store->listener->OnPurchaseFailed(product, StorePurchaseFailure::UserCancelled);
    store->listener->OnPurchaseFailed(product, StorePurchaseFailure::Unknown);
    store->listener->OnPurchaseFailed(product, StorePurchaseFailure::PaymentDeclined);
    EXPECT_EQ(Took(), (std::vector<std::string>{
                          "gold purchase failed", "popup Purchase Failed : Unknown\n" + kUnavailable,
                          "gold purchase failed", "popup Purchase Failed : \nPaymentDeclined",
                          "gold purchase failed"}))
        << "a cancel shows nothing but frees the gold popup";
}

TEST_F(StoreServicesTest, TheGoldPopupsButtonWaitsForTheAnswerAndASuccessShowsTheToastAndCloses)
{
    IAPManager::Instance();
    store->FinishInit();
    // The popup buys whatever slot is selected in ShopMgr, so the selection is made before the
    // popup exists.
    ShopMgr::SetSelectSlotSotreInfo(Row(302, "GO", "gold.330", 330), 0);
    SceneObject* o = SceneObject::Create("Popup_ShopGold");
    auto* popup = o->AddComponent<ShopGoldBuyPopup>();
    auto* buy = SceneObject::Create("Buy", o)->AddComponent<ui::Button>();
    popup->m_buttonBuy = buy;
    // The test joins the button to the popup by hand, so that Click runs the whole way from the
    // button through the purchase manager to the fake service.
    buy->onClick.AddListener([popup] { popup->OnClick_Buy(); });
    Step();
    EXPECT_TRUE(buy->IsInteractable());

    buy->Click();
    EXPECT_FALSE(buy->IsInteractable()) << "waits for the purchase";
    EXPECT_EQ(store->started, std::vector<std::string>{"gold.330"});
    // This broadcast stands for any failed purchase. The bus hears it as well, which is why the
    // toast is looked for below as the last entry and not as the whole log.
    WyEventListener::Broadcast("EVENT_UI_GOLD_PURCHASE_FAILED");
    EXPECT_TRUE(buy->IsInteractable());

    // The freed button starts the same product a second time; this is the second of the two starts
    // counted at the end.
    buy->Click();
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_BUY_ITEM", {true, uint32_t(302)});
    EXPECT_EQ(Took().back(), "toast 50421 1");

    // Not initialised: the refused start frees the button at once; no product id starts nothing.
    ShopMgr::SetSelectSlotSotreInfo(Row(304, "GO", ""), 0);
    // Switching the object off and on enables the popup afresh, so it works with the newly
    // selected row, whose product id is empty. The click then locks the button, while the number
    // of starts stays at two.
    o->SetActive(false);
    o->SetActive(true);
    buy->Click();
    EXPECT_FALSE(buy->IsInteractable());
    EXPECT_EQ(store->started.size(), 2u);
}

TEST_F(StoreServicesTest, EachPlacementsRewardSendsItsGrantByTheRewardsName)
{
    AdsRewardMgr& mgr = AdsRewardMgr::Instance();
    // The manager and this scene component each start the network as they come to life, so the
    // fake records the key twice.
    SceneObject::Create("Scene ads")->AddComponent<ADMgr>();
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->keys, (std::vector<std::string>{"5e0d1b7a", "5e0d1b7a"}))
        << "both start it, with the setting's key";
    EXPECT_TRUE(ads->clientCallbacks);
    EXPECT_FALSE(mgr.Initialized);
    // Being started is not enough: Initialized follows the network's own report that ads are
    // available.
    ads->Available(true);
    EXPECT_TRUE(mgr.Initialized);

    // The grant comes before the general "rewarded" in each list, and StrikeEvent has no grant of
    // its own. A new placement needs a line here, as the loop checks just what the table holds.
    const std::vector<std::pair<eAD_PLACEMENT, std::vector<std::string>>> grants = {
        {eAD_PLACEMENT::MainBonus, {"side-view coin", "rewarded"}},
        {eAD_PLACEMENT::FreeBox, {"free box true false", "rewarded"}},
        {eAD_PLACEMENT::BoxOpen, {"box open", "rewarded"}},
        {eAD_PLACEMENT::Refresh, {"store refresh true", "rewarded"}},
        {eAD_PLACEMENT::StrikeEvent, {"rewarded"}},
        {eAD_PLACEMENT::SpareEvent, {"ad bonus true", "rewarded"}},
    };
    for (const auto& [placement, expected] : grants)
    {
        const std::string name(AdsRewardMgr::PlacementName(placement));
        SCOPED_TRACE(name);
        mgr.ShowAds(placement);
        EXPECT_EQ(ads->shown.back(), name);
        EXPECT_EQ(mgr.CurPlacement, placement);
        ads->Reward(name);
        EXPECT_EQ(Took(), expected);
    }

    // FreeBox is shown but the reward is named Refresh, so the store refresh is sent and no free
    // box opens.
    mgr.ShowAds(eAD_PLACEMENT::FreeBox);
    ads->Reward("Refresh");
    EXPECT_EQ(Took(), (std::vector<std::string>{"store refresh true", "rewarded"}))
        << "routed by the reward's name, not by the placement shown";
    // Names are compared with their case, so "refresh" is not Refresh. The general event still
    // goes out for both unknown names.
    ads->Reward("refresh");
    ads->Reward("Bonus");
    EXPECT_EQ(Took(), (std::vector<std::string>{"rewarded", "rewarded"})) << "no placement's name: no grant";

    // The cap is checked before anything changes: the network is not asked to show, and
    // CurPlacement keeps FreeBox from the show above.
    ads->capped = {"Refresh"};
    EXPECT_FALSE(mgr.IsAvailable(eAD_PLACEMENT::Refresh));
    const size_t shown = ads->shown.size();
    mgr.ShowAds(eAD_PLACEMENT::Refresh);
    EXPECT_EQ(ads->shown.size(), shown) << "capped: nothing at all";
    EXPECT_EQ(mgr.CurPlacement, eAD_PLACEMENT::FreeBox);
    EXPECT_TRUE(Took().empty());

    // A failure brings a message and no placement name, so the placement last shown decides. With
    // FreeBox that is the popup and "show failed"; after SpareEvent, "ad bonus false" is sent
    // between the two.
    ads->FailShow("No fill");
    mgr.ShowAds(eAD_PLACEMENT::SpareEvent);
    ads->FailShow("No fill");
    EXPECT_EQ(Took(), (std::vector<std::string>{"popup No fill", "show failed", "popup No fill",
                                                "ad bonus false", "show failed"}));

    // The pause has to travel from the runtime through the ad components to the network.
    runtime->SendApplicationPause(true);
    EXPECT_TRUE(ads->paused);
}

// The desktop's own services, clicked through headless: the sheet, the ledger, the overlay.
TEST_F(StoreServicesTest, TheSandboxSheetAndTheVideoOverlayAnswerLikeAPlayer)
{
    const auto folder = FreshTestFolder("zorvo-iap");
    // Without a factory the manager makes its own desktop service, as the cast further down
    // confirms. Ledger file and signer are set before Instance because that call creates the
    // service; the fixed signer makes the receipt predictable.
    IAPManager::makeStore = nullptr;
    IAPManager::ledgerFile = folder / "pending.json";
    IAPManager::receiptSigner = [](std::string_view id) { return std::string(id) + "|tx|mac"; };
    IAPManager& iap = IAPManager::Instance();
    Step(30); // the shipped half-second start-up
    ASSERT_TRUE(iap.IsInitialized());
    ASSERT_TRUE(iap.Purchase("gold.330"));
    // The sheet is opened inside Purchase, so it is there without a frame passing.
    PurchaseSheet* sheet = PurchaseSheet::Current();
    ASSERT_NE(sheet, nullptr);
    SceneObject& root = sheet->GetSceneObject();
    EXPECT_EQ(root.Find("Card/Product")->GetComponent<ui::Text>()->GetText(), "Handful of Gold");
    EXPECT_EQ(root.Find("Card/Price")->GetComponent<ui::Text>()->GetText(), "0.99");
    // Cancelling reports the failure event and no popup. The step after the click lets the sheet
    // go before Current is asked.
    root.Find("Card/Cancel")->GetComponent<ui::Button>()->Click();
    Step();
    EXPECT_EQ(PurchaseSheet::Current(), nullptr);
    EXPECT_EQ(Took(), std::vector<std::string>{"gold purchase failed"});

    ASSERT_TRUE(iap.Purchase("gold.330"));
    // The purchase is delivered within the click, so the receipt is already in the log. It stays
    // in the sandbox's pending list until the server's answer for row 302 removes it.
    PurchaseSheet::Current()->GetSceneObject().Find("Card/Buy")->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(Took(), std::vector<std::string>{"buy GO 302 gold.330|tx|mac"});
    auto* sandbox = dynamic_cast<platform::SandboxAppStore*>(iap.Service());
    ASSERT_NE(sandbox, nullptr);
    EXPECT_EQ(sandbox->Pending().size(), 1u);
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_BUY_ITEM", {true, uint32_t(302)});
    EXPECT_TRUE(sandbox->Pending().empty());

    // The ad simulator with a two-second video: closed early, then watched to its end.
    AdsRewardMgr::makeNetwork = []
    {
        platform::SimulatedAdSettings settings;
        settings.videoSeconds = 2.0f;
        settings.showVideo = &AdVideoOverlay::Show;
        return std::make_unique<platform::SimulatedAdNetwork>(std::move(settings));
    };
    // SetUp's factory has not run in this test, so this first use makes the simulator with the
    // settings above. The following step gives it time to report that ads are available.
    AdsRewardMgr& mgr = AdsRewardMgr::Instance();
    Step();
    EXPECT_TRUE(mgr.Initialized);
    mgr.ShowAds(eAD_PLACEMENT::MainBonus);
    ASSERT_NE(AdVideoOverlay::Current(), nullptr);
    // With a little over one of the two seconds played, less than one remains, and the countdown
    // rounds that up to "1".
    Step(51); // a little over one second
    EXPECT_EQ(AdVideoOverlay::Current()
                  ->GetSceneObject()
                  .Find("Screen/Countdown")
                  ->GetComponent<ui::Text>()
                  ->GetText(),
              "1");
    AdVideoOverlay::Current()->GetSceneObject().FindChild("Close")->GetComponent<ui::Button>()->Click();
    Step();
    EXPECT_TRUE(Took().empty()) << "closed before the end: nothing granted, nothing shown";

    // The same placement can be shown again after an early close. At the same pace, 101 steps run
    // just past the two seconds.
    mgr.ShowAds(eAD_PLACEMENT::MainBonus);
    Step(101);
    ASSERT_TRUE(AdVideoOverlay::Current()->HasEnded());
    EXPECT_TRUE(Took().empty()) << "the reward comes with the close";
    // An ended video stays open until it is closed. This click delivers the grant at once, without
    // another step.
    AdVideoOverlay::Current()->GetSceneObject().FindChild("Close")->GetComponent<ui::Button>()->Click();
    EXPECT_EQ(Took(), (std::vector<std::string>{"side-view coin", "rewarded"}));
}
TEST(DesktopServicesConfig, EachFieldReplacesItsDefaultAndAMalformedOneKeepsIt)
{
    DesktopServicesConfig config;
    // Apply changes the config it is given in place, so later calls lay further files over the
    // same object. Failure reasons are written as enumerator names and become enum values.
    DesktopServicesConfig::Apply(
        R"({"store": {"initDelaySeconds": 2, "initFailure": "AppNotKnown", "purchaseFailure": "PaymentDeclined",
                      "unavailableProducts": ["zorvo.gold.60"]},
            "ads": {"appKey": "0a1b2c3d", "videoSeconds": 3, "capped": ["Refresh"],
                    "showFailures": {"FreeBox": "No fill"}, "rewardNames": {"BoxOpen": "Refresh"}}})",
        "test", config);
    EXPECT_EQ(config.store.initDelaySeconds, 2.0);
    EXPECT_EQ(config.store.initFailure, platform::StoreInitFailure::AppNotKnown);
    EXPECT_EQ(config.store.purchaseFailure, platform::StorePurchaseFailure::PaymentDeclined);
    EXPECT_EQ(config.store.unavailableProducts, std::vector<std::string>{"zorvo.gold.60"});
    EXPECT_EQ(config.adAppKey, "0a1b2c3d");
    EXPECT_EQ(config.ads.videoSeconds, 3.0f);
    EXPECT_EQ(config.ads.cappedPlacements.count("Refresh"), 1u);
    EXPECT_EQ(config.ads.showFailures.at("FreeBox"), "No fill");
    EXPECT_EQ(config.ads.rewardNames.at("BoxOpen"), "Refresh");

    // A user's file over it: what it gets wrong keeps the value before it; an empty name clears.
    DesktopServicesConfig::Apply(R"({"store": {"initDelaySeconds": -1, "initFailure": "",
                                               "purchaseFailure": "Gremlins"},
                                     "ads": {"videoSeconds": "long", "capped": [7]}, "extra": 1})",
                                 "user", config);
    // The negative delay is refused and 2 stays. The empty initFailure clears that field, whereas
    // "Gremlins" names no failure and leaves PaymentDeclined.
    EXPECT_EQ(config.store.initDelaySeconds, 2.0);
    EXPECT_FALSE(config.store.initFailure.has_value());
    EXPECT_EQ(config.store.purchaseFailure, platform::StorePurchaseFailure::PaymentDeclined);
    EXPECT_EQ(config.ads.videoSeconds, 3.0f);
    // The list [7] holds no name, so the earlier set with Refresh survives; the unknown key
    // "extra" disturbs nothing.
    EXPECT_EQ(config.ads.cappedPlacements.count("Refresh"), 1u);
    // Text that does not parse at all leaves the whole config as it was.
    DesktopServicesConfig::Apply("not json", "broken", config);
    EXPECT_EQ(config.adAppKey, "0a1b2c3d");
}
} // namespace
} // namespace zorvo::test
