// A gold pack bought through the desktop store end to end: the purchase sheet, the pending ledger,
// the receipt signed by the store stand-in, the real server's credit and the confirmation. The game
// is "killed" twice between the sheet and the server's answer (once after the server credited the
// pack, once before the request left), the server is restarted on its store file, and the next start
// delivers both purchases again: each is credited exactly once and then confirmed.

#include "engine/ui/Button.h"
#include "game/core/WyEventListener.h"
#include "game/net/lobby/LobbyEconomyNet.h"
#include "game/services/AdVideoOverlay.h"
#include "game/services/AdsRewardMgr.h"
#include "game/services/IAPManager.h"
#include "game/services/PurchaseSheet.h"
#include "server/GameServer.h"
#include "server/Store.h"
#include "server/StoreStandIn.h"
#include "tests/game/net/lobby/LobbyNetRecorder.h"
#include "tests/server/economy/LobbySocket.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
const std::string kReceiptKey = std::string(64, 'e');
const std::string kCredential = std::string(64, 'd');

ZorvoSocket::Store GoldRow(int32_t storeId, const char* productId, int32_t qty)
{
    ZorvoSocket::Store row;
    row.store_id = storeId;
    row.visible = true;
    row.item_type = "GO";
    row.product_id = productId;
    row.qty = qty;
    row.name = "17011";
    return row;
}

class PurchaseEndToEndTest : public LobbyNetTest<LobbyEconomyNet>
{
protected:
    enum class Wire
    {
        Answered,   // the request reaches the server and its answer comes back
        AnswerLost, // the server gets it, the game is gone before the answer
        NeverSent,  // the game is gone before the request leaves
    };

    void SetUp() override
    {
        LobbyNetTest::SetUp();
        Record(net->link, false); // answers go to the bus, where the purchase manager hears them
        net->link.sendLobby = [this](net::MsgValue m)
        {
            if (wire == Wire::NeverSent || !player)
                return;
            const int answer = *net::ReadCommand(m) + 1;
            net::MsgValue data = player->Ask(m);
            if (wire == Wire::AnswerLost)
                return;
            for (const auto& e : LobbyEconomyNet::LobbyTable())
                if (static_cast<int>(e.cmd) == answer)
                    return std::invoke(e.handler, net, data);
        };
        netData->shop.SaveStoreTableInfo(
            {GoldRow(301, "zorvo.gold.60", 60), GoldRow(302, "zorvo.gold.330", 330)}, netData->pinShop);
        IAPManager::makeStore = nullptr; // the desktop sandbox with its sheet
        IAPManager::ledgerFile = folder / "game" / "pending-purchases.json";
        IAPManager::receiptSigner = [stand = server::StoreStandIn(kReceiptKey)](std::string_view id)
        { return stand.Buy(id); };
        StartServer();
    }
    void TearDown() override
    {
        player.reset();
        if (gameServer)
            gameServer->Stop();
        IAPManager::ledgerFile.clear();
        IAPManager::receiptSigner = nullptr;
        AdsRewardMgr::makeNetwork = nullptr;
        LobbyNetTest::TearDown();
        AdsRewardMgr::ResetNetwork();
    }

    void StartServer()
    {
        server::ServerConfig config;
        config.listenAddress = "127.0.0.1";
        config.port = 0;
        config.assets = ZORVO_TEST_ASSETS;
        config.dataFile = folder / "server" / "store.sqlite";
        config.threads = 2;
        config.receiptKey = kReceiptKey;
        config.welcomeNewAccounts = true;
        std::filesystem::create_directories(config.dataFile.parent_path());
        gameServer = std::make_unique<server::GameServer>(config);
        gameServer->Start();
        player = std::make_unique<LobbySocket>(gameServer->Port(), kCredential);
        ASSERT_TRUE(player->joined);
    }
    // The server stops and starts again on the same store file; the player signs in again.
    void RestartServer()
    {
        player.reset();
        gameServer->Stop();
        gameServer.reset();
        StartServer();
    }
    int64_t Gold() { return gameServer->GetStore().GetWallet(player->accountIdx)->gold; }
    int64_t Coin() { return gameServer->GetStore().GetWallet(player->accountIdx)->coin; }

    // A new run of the game: a new purchase manager (and service) with only the ledger file kept.
    IAPManager& StartGame()
    {
        if (IAPManager* old = IAPManager::Existing())
            SceneObject::Destroy(&old->GetSceneObject());
        Step();
        IAPManager& iap = IAPManager::Instance();
        Step(30); // the service's start-up, and the purchases it delivers again
        EXPECT_TRUE(iap.IsInitialized());
        return iap;
    }
    void BuyThroughTheSheet(IAPManager& iap, const std::string& productId)
    {
        ASSERT_TRUE(iap.Purchase(productId));
        ASSERT_NE(PurchaseSheet::Current(), nullptr);
        PurchaseSheet::Current()->GetSceneObject().Find("Card/Buy")->GetComponent<ui::Button>()->Click();
        Step();
    }
    size_t Pending(IAPManager& iap)
    {
        return dynamic_cast<platform::SandboxAppStore&>(*iap.Service()).Pending().size();
    }

    const std::filesystem::path folder = FreshTestFolder("zorvo-purchase");
    std::unique_ptr<server::GameServer> gameServer;
    std::unique_ptr<LobbySocket> player;
    Wire wire = Wire::Answered;
};
} // namespace

TEST_F(PurchaseEndToEndTest, APurchaseLeftPendingByAKilledGameIsCreditedOnceAtTheNextStart)
{
    const int64_t gold = Gold();
    IAPManager* iap = &StartGame();

    wire = Wire::AnswerLost;
    BuyThroughTheSheet(*iap, "zorvo.gold.330");
    EXPECT_EQ(Gold(), gold + 330) << "the server credited it";
    wire = Wire::NeverSent;
    BuyThroughTheSheet(*iap, "zorvo.gold.60");
    EXPECT_EQ(Gold(), gold + 330);
    EXPECT_EQ(Pending(*iap), 2u) << "neither answer came: both stay pending";

    // The game is killed here; the server restarts on its store file.
    RestartServer();
    wire = Wire::Answered;
    iap = &StartGame();
    EXPECT_EQ(Gold(), gold + 330 + 60) << "each pack once: the credited receipt is answered, not paid again";
    EXPECT_EQ(Pending(*iap), 0u) << "both confirmed by the server's answers";

    iap = &StartGame();
    EXPECT_EQ(Gold(), gold + 330 + 60) << "confirmed purchases are never delivered again";

    // An answered purchase: credited and confirmed in one go.
    BuyThroughTheSheet(*iap, "zorvo.gold.60");
    EXPECT_EQ(Gold(), gold + 330 + 60 + 60);
    EXPECT_EQ(Pending(*iap), 0u);
}

// The video's grant is the client's word: a watched main-bonus video reaches the server as the
// side-view coin claim and is paid; one closed before its end sends nothing.
TEST_F(PurchaseEndToEndTest, AWatchedVideosGrantReachesTheServerAndAnEarlyCloseSendsNothing)
{
    AdsRewardMgr::ResetNetwork();
    AdsRewardMgr::makeNetwork = []
    {
        platform::SimulatedAdSettings settings;
        settings.showVideo = &AdVideoOverlay::Show; // a zero-second video: ended at once
        return std::make_unique<platform::SimulatedAdNetwork>(std::move(settings));
    };
    AdsRewardMgr& ads = AdsRewardMgr::Instance();
    Step();
    const int64_t coin = Coin();
    ads.ShowAds(eAD_PLACEMENT::MainBonus);
    ASSERT_NE(AdVideoOverlay::Current(), nullptr);
    ASSERT_TRUE(AdVideoOverlay::Current()->HasEnded());
    AdVideoOverlay::Current()->GetSceneObject().FindChild("Close")->GetComponent<ui::Button>()->Click();
    Step();
    const int64_t paid = Coin();
    EXPECT_GT(paid, coin) << "the server paid the claim";

    dynamic_cast<platform::SimulatedAdNetwork&>(AdsRewardMgr::Network()).Settings().videoSeconds = 30.0f;
    ads.ShowAds(eAD_PLACEMENT::MainBonus);
    Step(10);
    ASSERT_NE(AdVideoOverlay::Current(), nullptr);
    AdVideoOverlay::Current()->GetSceneObject().FindChild("Close")->GetComponent<ui::Button>()->Click();
    Step();
    EXPECT_EQ(Coin(), paid);
}
} // namespace zorvo::test
