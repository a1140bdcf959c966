// The lobby economy end to end: the game's request handlers send through a real lobby socket to the
// real server, and the server's answers come back to the game's answer handlers, whose effects on the
// data model and the bus are checked. One group per test: buying, equipping and upgrading, bags and a
// slot bag's timer, a mission reached by played games and rewarded once, a ranking page, a mail.

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/net/lobby/LobbyEconomyNet.h"
#include "game/net/lobby/LobbySocialNet.h"
#include "server/GameServer.h"
#include "server/Secrets.h"
#include "server/Store.h"
#include "server/economy/Economy.h"
#include "server/economy/SignedToken.h"
#include "tests/game/net/lobby/LobbyNetRecorder.h"
#include "tests/server/economy/LobbySocket.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

namespace zorvo::test
{
namespace
{
using ZorvoSocket::ZorvoPacket;

// The server is configured with this key and the purchase test signs its receipt with it; the two
// must match for the receipt to be accepted.
const char* kReceiptKey = "e2e-receipt-key";

// A request runs as one nested call: the raised event reaches a component, its link hook asks the
// server over the player's socket, and the answer goes to the matching handler before the raise
// returns. A test can therefore check the log, the data model and the server's store right after a
// request, without waiting.
class LobbyEndToEndTest : public LobbyNetTest<LobbyEconomyNet>
{
protected:
    void SetUp() override
    {
        LobbyNetTest::SetUp();
        // The social component joins the same scene object as the economy component and the data
        // model.
        social = net->GetSceneObject().AddComponent<LobbySocialNet>();
        // Must come before the loop below: Record installs its own sendLobby hook, which would
        // otherwise replace the one that talks to the server.
        Record(social->link, true);
        // Requests of the two families go to the server and their answers straight back to the
        // handlers; the profile refreshes they ask for are only logged.
        for (LobbyNetLink* link : {&net->link, &social->link})
            link->sendLobby = [this](net::MsgValue m)
            {
                // Logged before the server is asked, so a "send" line stands ahead of the effects
                // of its answer.
                log.push_back(DescribeSend("send", m));
                // An answer's command is its request's plus one: 200 is answered by 201. A request
                // whose number plus one is in neither table, such as 150, is logged and goes no
                // further.
                const int answer = *net::ReadCommand(m) + 1;
                for (const auto& e : LobbyEconomyNet::LobbyTable())
                    if (static_cast<int>(e.cmd) == answer)
                        return std::invoke(e.handler, net, player->Ask(m));
                for (const auto& e : LobbySocialNet::LobbyTable())
                    if (static_cast<int>(e.cmd) == answer)
                        return std::invoke(e.handler, social, player->Ask(m));
            };
        // The hooks capture the fixture and look at player when they run, so it can be created
        // after them. The string of 64 equal characters sets this player apart from those of the
        // ranking test, which use other letters.
        player = std::make_unique<LobbySocket>(server.Port(), std::string(64, 'c'));
        ASSERT_TRUE(player->joined);
    }

    // Changes the account straight in the server's store, without a client message. The amounts
    // are added to what is there. A failed ASSERT leaves this function alone, not the test that
    // called it.
    void Fund(int64_t coin, int64_t gold, std::vector<server::ItemDelta> items = {}, int64_t star = 0)
    {
        server::Change c;
        c.account = player->accountIdx;
        c.coinDelta = coin;
        c.goldDelta = gold;
        c.starDelta = star;
        c.items = std::move(items);
        ASSERT_EQ(server.Server().GetStore().Apply(c), server::ChangeResult::Applied);
    }
    // Reads the server's own balance anew on each call. The client's profile would not do, since
    // its refreshes are not carried out here.
    server::Wallet Wallet() { return *server.Server().GetStore().GetWallet(player->accountIdx); }
    // Raises a request event and gives the effects it had.
    std::vector<std::string> Request(const char* event, const ValueList& args = {})
    {
        // Clears the log but not the stored event arguments, so Arg can still give those of an
        // earlier request if this one did not raise the event.
        log.clear();
        WyEventListener::Broadcast(event, args);
        return log;
    }
    // Gives argument i of the last raise of an event. T must be the exact type that was raised,
    // and an event that was not raised throws. The reference points into the stored arguments, so
    // raising the same event again invalidates it.
    template <class T> const T& Arg(const char* event, size_t i)
    {
        return *detail::ObjectPointer<T>(raised.at(event).at(i));
    }

    TestServer server{[](server::ServerConfig& c)
                      {
                          c.receiptKey = kReceiptKey;
                          c.linkKey = "e2e-link-key";
                      }};
    // Declared after the server, so it is destroyed first and the socket closes while the server
    // still exists.
    std::unique_ptr<LobbySocket> player;
    LobbySocialNet* social = nullptr;
};

const char* kBought = "raise EVENT_UI_SHOW_NOTI(60010,1)";
} // namespace

TEST_F(LobbyEndToEndTest, BuyingFromTheStoreTheShopAndTheAppStore)
{
    Fund(0, 200);
    // Two effects: the send and the event with the store.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_USER_STORE").size(), 2u);
    // Copied on purpose: buying a ball fetches the store again, which replaces the stored
    // arguments, and the old price and ids are needed afterwards.
    const auto store = Arg<ZorvoSocket::UserStore>("EVENT_NET_RECEIVE_LOBBY_USER_STORE", 0);
    ASSERT_NE(store.item1, 0u);

    // The handler's own request 660 is answered inside the purchase, so the store event comes
    // before the notice and the purchase result.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL", {int(store.item1)}),
              (std::vector<std::string>{
                  "send 200", "send 150", "send 140", "send 660",
                  "raise EVENT_NET_RECEIVE_LOBBY_USER_STORE(store(" + std::to_string(store.item1) + "," +
                      std::to_string(store.item2) + "," + std::to_string(store.item3) + "))",
                  kBought, "raise EVENT_NET_RECEIVE_LOBBY_BUY_BOWL(true)", "analytics ITEM_04"}));
    EXPECT_EQ(Arg<ZorvoSocket::UserStore>("EVENT_NET_RECEIVE_LOBBY_USER_STORE", 0).item1_qty, 0u) << "sold";
    EXPECT_EQ(Wallet().gold, 200 - int64_t(store.item1_gold));
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_BOWL", {int(store.item1)}),
              (std::vector<std::string>{
                  "send 200", "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_USER_STORE\")",
                  "raise EVENT_NET_RECEIVE_LOBBY_BUY_BOWL(false)"}));

    // Taken after the ball purchase, so the sums below do not depend on the price the store
    // happened to offer.
    const int64_t gold = Wallet().gold;
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM", {std::string("CO"), 201, std::string("")}),
              (std::vector<std::string>{"send 204", "send 150", kBought,
                                        "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(true,201)"}));
    EXPECT_EQ(Wallet().coin, 1000);
    EXPECT_EQ(Wallet().gold, gold - 10);

    // Signed with the server's key, so it is accepted, and its product is worth the 330 gold
    // checked below. The plain text "order-8" has no signature and is refused.
    const std::string receipt = server::SignToken(kReceiptKey, "zorvo.gold.330", "order-7");
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM", {std::string("GO"), 302, receipt}).back(),
              "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(true,302)");
    EXPECT_EQ(Wallet().gold, gold - 10 + 330);
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_ITEM", {std::string("GO"), 302, std::string("order-8")}),
              (std::vector<std::string>{
                  "send 204", "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_INVALID_RECEIPT\")",
                  "raise EVENT_NET_RECEIVE_LOBBY_BUY_ITEM(false,302)"}));
    EXPECT_EQ(Wallet().gold, gold - 10 + 330);

    // This analytics line follows a successful purchase and is absent after a refusal, so checking
    // the last effect is enough.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_BUY_PIN", {404}).back(), "analytics ITEM_03");
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_EQUIP_PIN", {30003}),
              (std::vector<std::string>{"send 302", "raise EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(true)"}));
}

TEST_F(LobbyEndToEndTest, EquippingAndUpgradingWriteTheBallInventory)
{
    Fund(100, 0, {{"BO", 10002, 5, 1, std::nullopt}});
    auto& bowls = ZorvoNetData::PROFILE().invenBowl;
    // The ball has to be put into the client's inventory by hand: profile refreshes are only
    // logged, and a level write on a ball that is not held finds nothing.
    bowls.AddBowl(netdata::Bowl(10002, 1, 5, 0));
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL", {10002, 1}),
              (std::vector<std::string>{"send 300",
                                        "raise EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(item(BO,10002,1,5,1))"}));
    EXPECT_EQ(bowls.GetFirstBowlID(), 10002);
    // Ball 10803 was not given to the account, so the server refuses it.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL", {10803, 2}),
              (std::vector<std::string>{
                  "send 300", "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")"}));

    // Going from level 1 to 2 takes 2 of the 5 cards and 20 of the 100 coins, which leaves 3 cards
    // and 80 coins. The ball stays equipped in slot 1.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL", {10002}),
              (std::vector<std::string>{"send 310", "send 150", "send 140",
                                        "raise EVENT_NET_RECEIVE_BOWL_UPGRADED(item(BO,10002,2,3,1))",
                                        "analytics once Upgrade_01", "analytics Upgrade_02"}));
    EXPECT_EQ(bowls.GetBowlLevel(10002), 2);
    EXPECT_EQ(bowls.GetBowlCardAmount(10002), 3u);
    EXPECT_EQ(Wallet().coin, 80);
    // Level 2 needs 4 cards: refused, nothing taken; the panel may offer its button again.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL", {10002}),
              (std::vector<std::string>{"send 310",
                                        "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
                                        "raise EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED(0)"}));
    EXPECT_EQ(Wallet().coin, 80);
}

TEST_F(LobbyEndToEndTest, BagsOpenAndASlotBagWaitsForItsTimer)
{
    Fund(0, 100);
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX", {false, false}).back(), "analytics Bag_01");
    EXPECT_FALSE(Arg<std::vector<ZorvoSocket::UserItem>>("EVENT_NET_RECEIVE_OPEN_FREEBOX", 1).empty());
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_OPEN_FREEBOX", {false, false}),
              (std::vector<std::string>{
                  "send 350", "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_FREEBOX\")",
                  "raise EVENT_NET_RECEIVE_OPEN_BAG_FAILED(0)"}));

    // Reports a game to the server directly. Its last value, 1010, is the bag that then lies in
    // slot 0.
    server.Server().GetEconomy().RecordPlayedGame(
        server::PlayedGame{player->accountIdx, "game-1", 200, true, 2, 1, 0, false, 10, 0, 0, 1010});
    EXPECT_EQ(
        Request("EVENT_NET_SEND_RQ_LOBBY_UNLOCK_SLOTBOX", {0u}),
        (std::vector<std::string>{
            "send 360", "raise EVENT_NET_RECEIVE_UNLOCK_SLOTBOX(chest(free 0, vic 1, slot0 2/1010),0)"}));
    // The unlocked bag, now at status 2, starts with 900 on its timer, which is why opening it
    // next without gold is refused.
    EXPECT_FLOAT_EQ(Arg<ZorvoSocket::UserChest>("EVENT_NET_RECEIVE_UNLOCK_SLOTBOX", 0).slot_time0, 900);
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX", {0u, false}),
              (std::vector<std::string>{
                  "send 354", "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_OUT_OF_SLOTBOX\")",
                  "raise EVENT_NET_RECEIVE_OPEN_BAG_FAILED(2)"}));
    // The ad moves the bag from status 2 to 3, so the test can open it without waiting for the
    // timer.
    EXPECT_EQ(
        Request("EVENT_NET_SEND_RQ_LOBBY_AD_SLOTBOX", {0u}),
        (std::vector<std::string>{
            "send 362", "raise EVENT_NET_RECEIVE_LOBBY_AD_SLOTBOX(chest(free 0, vic 1, slot0 3/1010))"}));
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_OPEN_SLOT_BOX", {0u, false}).size(), 2u);
    // The third argument is the slot that was opened; its status is back to 0 afterwards.
    EXPECT_EQ(raised.at("EVENT_NET_RECEIVE_OPEN_SLOTBOX").at(2).AsInt(), 0);
    EXPECT_EQ(Arg<ZorvoSocket::UserChest>("EVENT_NET_RECEIVE_OPEN_SLOTBOX", 0).slot_status0, 0u);
}

TEST_F(LobbyEndToEndTest, AMissionReachedByPlayedGamesIsRewardedOnce)
{
    auto& economy = server.Server().GetEconomy();
    // The key identifies a game: "m-2" is reported twice and must count once.
    for (const char* key : {"m-1", "m-2", "m-2"})
        economy.RecordPlayedGame(server::PlayedGame{player->accountIdx, key, 300, true, 0, 0});
    Request("EVENT_NET_SEND_LOBBY_MISSION_LIST");
    const auto& missions = Arg<std::vector<ZorvoSocket::UserMission>>("EVENT_NET_USER_MISSION_LIST", 0);
    ASSERT_EQ(missions.size(), 6u);
    EXPECT_EQ(missions[1].cur_cnt, 2u) << "two games, the repeated report counted once";
    EXPECT_EQ(missions[2].archieved, 1u);
    EXPECT_EQ(Request("EVENT_NET_SEND_LOBBY_MISSION_REWARD", {3u}),
              (std::vector<std::string>{"send 376", "raise EVENT_NET_USER_MISSION_REWARD(3,true)"}));
    EXPECT_EQ(Request("EVENT_NET_SEND_LOBBY_MISSION_REWARD", {3u}),
              (std::vector<std::string>{"send 376",
                                        "raise EVENT_UI_OPEN_COMMON_POPUP_WITH_MESSAGE(\"RESPONSE_FAILED\")",
                                        "raise EVENT_NET_USER_MISSION_REWARD(3,false)"}));
    // The achievement event gives the result first and the id second, the reverse of the mission
    // event.
    EXPECT_EQ(Request("EVENT_NET_SEND_LOBBY_ACHIEVEMENT_REWARD", {1001u}),
              (std::vector<std::string>{"send 372", "raise EVENT_NET_USER_ACHIEVEMENT_REWARD(true,1001)"}));
    // The total of the mission and achievement rewards; the repeated claim added nothing.
    EXPECT_EQ(Wallet().gold, 5);
}

TEST_F(LobbyEndToEndTest, ARankingPageAndTheEventRank)
{
    // The player's 70 stars fall between the other accounts' 100, 80 and 60, so the first two
    // places belong to others.
    Fund(0, 0, {}, 70);
    for (int i = 0; i < 3; ++i)
    {
        LobbySocket other(server.Port(), std::string(64, char('d' + i)));
        server::Change stars;
        stars.account = other.accountIdx;
        stars.starDelta = 100 - i * 20;
        ASSERT_EQ(server.Server().GetStore().Apply(stars), server::ChangeResult::Applied);
    }
    // The first 43 characters are the event name and its first argument; the rest of the line is
    // not compared. The range 0 to 1 includes both ends and gives two rows.
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_COMMON_RANK_LIST", {ZorvoSocket::RANK_TYPE::STAR, 0, 1})
                  .back()
                  .substr(0, 43),
              "raise EVENT_NET_RECEIVE_COMMON_RANK_LIST(1,");
    const auto& page = Arg<std::vector<ZorvoSocket::UserRank>>("EVENT_NET_RECEIVE_COMMON_RANK_LIST", 4);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].score, 100);
    // Rows count ranks from 0, so the second row has rank 1, while the event rank below is 1 for
    // the one player who has a score.
    EXPECT_EQ(page[1].rank, 1);

    server.Server().GetEconomy().RecordPlayedGame(
        server::PlayedGame{player->accountIdx, "strike-1", 90, false, 6, 0, 1, false, 0, 2, 6});
    Request("EVENT_NET_SEND_RQ_LOBBY_RANK", {ZorvoSocket::RANK_TYPE::STRIKE});
    EXPECT_EQ(MyGlobals::EventBestScore, 6);
    EXPECT_EQ(MyGlobals::EventModeRank, 1);
}

TEST_F(LobbyEndToEndTest, AMailWithAnItem)
{
    server::Mail mail;
    mail.title = "Sorry for the wait";
    mail.items = {{"CO", 0, 500}, {"PI", 30004, 2}};
    // The mail is placed by the server itself, and its id is needed to claim it.
    const int64_t id = server.Server().GetEconomy().SendMail(player->accountIdx, mail);
    Request("EVENT_NET_SEND_RQ_LOBBY_INBOX_LIST");
    const auto& inbox = Arg<std::vector<ZorvoSocket::UserInbox>>("EVENT_NET_RECEIVE_LOBBY_INBOX_LIST", 0);
    ASSERT_EQ(inbox.size(), 1u);
    // The item fields count from 1: the 500 of "CO" are in item_cnt1, and the pins are the second
    // item.
    EXPECT_EQ(inbox[0].item_cnt1, 500u);
    EXPECT_EQ(inbox[0].item_type2, "PI");
    EXPECT_GT(inbox[0].expire_second, 0u);
    EXPECT_EQ(Request("EVENT_NET_SEND_RQ_LOBBY_INBOX_GET", {uint32_t(id)}),
              (std::vector<std::string>{"send 702", "raise EVENT_NET_RECEIVE_LOBBY_INBOX_GET(mail(" +
                                                        std::to_string(id) + "))"}));
    EXPECT_EQ(Wallet().coin, 500);
    Request("EVENT_NET_SEND_RQ_LOBBY_INBOX_GET", {uint32_t(id)});
    EXPECT_EQ(Wallet().coin, 500) << "a mail gives once";
}
} // namespace zorvo::test
