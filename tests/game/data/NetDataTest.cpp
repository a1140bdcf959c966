/*
 * Checks the in-memory holders grouped in ZorvoNetData: records go in through the Save and Write
 * calls and come back through lookups by id, kind, level or tour. Some holders work together:
 * saving the shop also fills the pin shop passed with it, and the inventory takes upgrade costs,
 * kinds and weights of balls from the ball table, so tests that need these save that table first.
 * Currency and card limits are tested through free functions that change the profile or the
 * inventory. Tutorial step and forced spare mode are process-wide globals that must be put back
 * after each test.
 */
#include "game/core/MyGlobals.h"
#include "game/data/CurrencyCaps.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
namespace ZS = ZorvoSocket;

ZS::Store Offer(int id, const char* type, int item, bool visible = true)
{
    ZS::Store s;
    s.store_id = id;
    s.item_type = type;
    s.item_id = item;
    s.visible = visible;
    s.qty = 1;
    return s;
}

// The default upNum of 0 describes a ball that no number of cards can upgrade, so a test about
// upgrades has to pass its own.
ZS::BallInfo Ball(int id, int level, float lbs = 10.0f, int upNum = 0, int type = 0)
{
    ZS::BallInfo b;
    b.bowl_id = id;
    b.level = level;
    b.lbs = lbs;
    b.up_num = upNum;
    b.type = type;
    return b;
}

// Quantity and equip flag share one type, so swapping them compiles without a warning: (…, 1, 4,
// 0) is level 1 with four cards, not equipped.
ZS::UserItem Item(const char* type, int id, int level, uint32_t qty, uint32_t equip)
{
    ZS::UserItem i;
    i.item_type = type;
    i.item_id = id;
    i.item_level = level;
    i.item_qty = qty;
    i.item_equip = equip;
    return i;
}

struct NetDataFixture : ::testing::Test
{
    // The globals outlive the fixture, so a value left here would leak into later tests. gtest
    // runs this even when an ASSERT ends the test body early.
    void TearDown() override
    {
        MyGlobals::TutorialStep = 0;
        MyGlobals::ForceOpenSpareMode = false;
    }
    ZorvoNetData data;
};

// Every reconnect saves every table again: the second save must leave exactly its own rows.
TEST_F(NetDataFixture, RepeatedSavesReplaceRows)
{
    data.shop.SaveStoreTableInfo({Offer(1, "PI", 30001), Offer(2, "GO", 0), Offer(3, "CO", 0, false)},
                                 data.pinShop);
    data.shop.SaveStoreTableInfo({Offer(1, "PI", 30001), Offer(2, "GO", 0), Offer(3, "CO", 0, false)},
                                 data.pinShop);
    EXPECT_EQ(data.shop.GetStoreData("PI").size(), 1u);
    EXPECT_EQ(data.shop.GetStoreData("GO").size(), 1u);
    EXPECT_TRUE(data.shop.GetStoreData("CO").empty()) << "invisible offers stay out of the kind lists";
    // "ALL" counts the invisible offer too, and the unknown kind "XX" below falls back to the same
    // full list.
    EXPECT_EQ(data.shop.GetStoreData("ALL").size(), 3u);
    EXPECT_EQ(data.shop.GetStoreData("XX").size(), 3u);
    // The pin count starts over with each save; a running counter would stand at 2 here.
    EXPECT_EQ(data.pinShop.GetTotalShopPinCount(), 1);

    ZS::Chest chest;
    chest.chest_id = 5;
    chest.tour = 1;
    data.chest.SaveRewardTableInfo({chest});
    // The same chest moves from tour 1 to tour 2, so the lookup by tour must be rebuilt as well;
    // otherwise tour 1 would still lead to a chest that has left it.
    chest.tour = 2;
    data.chest.SaveRewardTableInfo({chest});
    EXPECT_EQ(data.chest.GetChestInfo(5)->tour, 2) << "new rows win over stale ones";
    EXPECT_EQ(data.chest.GetTourPerChestInfo(1), nullptr) << "no stale tour entry";

    data.ballShopItems.SaveBowlTable({Ball(10101, 1, 10.0f)});
    data.ballShopItems.SaveBowlTable({Ball(10101, 1, 12.0f)});
    EXPECT_EQ(data.ballShopItems.GetBowlInfo(10101, 1, eBALL_DATA::LBS).AsFloat(), 12.0f);
}

TEST_F(NetDataFixture, BallLookupsAndMaxLevel)
{
    std::vector<ZS::BallInfo> rows;
    for (int level = 1; level <= 10; ++level)
        rows.push_back(Ball(10101, level));
    // This ball gets nine rows, levels 0 to 8. Its highest level is 8, so a plain row count would
    // be one too many, while for the ball above, with levels 1 to 10, count and highest level
    // agree.
    for (int level = 0; level <= 8; ++level)
        rows.push_back(Ball(10102, level));
    // The last row pushed is ball 10102 at level 8, the one row that carries a name.
    rows.back().name = "ball_10102";
    data.ballShopItems.SaveBowlTable(rows);
    EXPECT_EQ(data.ballShopItems.GetBowlMaxLevel(10101), 10) << "levels 1..10 without a level-0 row";
    EXPECT_EQ(data.ballShopItems.GetBowlMaxLevel(10102), 8);
    EXPECT_EQ(data.ballShopItems.GetBowlMaxLevel(999), 1);
    EXPECT_EQ(data.ballShopItems.GetBowlInfo(10102, 8, eBALL_DATA::NAME).AsString(), "ball_10102");
    // A null value is the answer both for this field of an existing row and, below, for level 9,
    // which has no row.
    EXPECT_TRUE(data.ballShopItems.GetBowlInfo(10102, 8, eBALL_DATA::ENTITY).IsNull());
    EXPECT_TRUE(data.ballShopItems.GetBowlInfo(10102, 9, eBALL_DATA::LBS).IsNull());
}

TEST_F(NetDataFixture, StageLookups)
{
    // The closed alley keeps its default open flag and comes first in the list, so it shows that
    // stage indexes skip it: index 0 is 10001 and index 1 is 10002.
    ZS::AlleyData closed, a, b;
    closed.alley_id = 10000;
    a.alley_id = 10001;
    a.open = 1;
    a.name = "Los Angeles / Sunset Lanes";
    a.oil_zone2 = 3;
    a.turn_time = 20;
    b.alley_id = 10002;
    b.open = 1;
    b.name = "Seoul";
    data.stageInfo.SaveStageInfo({closed, a, b});
    EXPECT_EQ(data.stageInfo.GetStageID(0), 10001);
    EXPECT_EQ(data.stageInfo.GetStageID(1), 10002);
    // Two stages are open, so index 2 is out of range and falls back to the first open one.
    EXPECT_EQ(data.stageInfo.GetStageID(2), 10001) << "past the end";
    EXPECT_EQ(data.stageInfo.GetTotalStageCount(), 2);
    // The name is cut at the slash and the spaces around it go too. A name without a slash, like
    // "Seoul", is all front and leaves the back empty.
    EXPECT_EQ(data.stageInfo.GetStageInfo(10001, eALLEY_DATA::NAME_FRONT).AsString(), "Los Angeles");
    EXPECT_EQ(data.stageInfo.GetStageInfo(10001, eALLEY_DATA::NAME_BACK).AsString(), "Sunset Lanes");
    EXPECT_EQ(data.stageInfo.GetStageInfo(10002, eALLEY_DATA::NAME_FRONT).AsString(), "Seoul");
    EXPECT_EQ(data.stageInfo.GetStageInfo(10002, eALLEY_DATA::NAME_BACK).AsString(), "");
    EXPECT_EQ(data.stageInfo.GetStageInfo(10001, eALLEY_DATA::TURN_TIME).AsInt(), 20);
    EXPECT_TRUE(data.stageInfo.GetStageInfo(4242, eALLEY_DATA::TOUR).IsNull());
    // Only one oil zone of this alley is set, so the random draw has a single possible outcome,
    // its value 3.
    EXPECT_EQ(data.stageInfo.GetRandomOilzoneType(10001), 3);
    EXPECT_EQ(data.stageInfo.GetRandomOilzoneType(10002), 1) << "no oil zone gives kind 1";

    data.stageInfo.SetSelectedStageID(10002);
    // Step 1 overrides the selection without erasing it: at step 2 the stage selected before,
    // 10002, comes back.
    MyGlobals::TutorialStep = 1;
    EXPECT_EQ(data.stageInfo.GetSelectedStageID(), MyGlobals::TutorialStageID);
    MyGlobals::TutorialStep = 2;
    EXPECT_EQ(data.stageInfo.GetSelectedStageID(), 10002);
}

TEST_F(NetDataFixture, LeaguesSortHighFirstAndEventsKeepTheirFirstRewardList)
{
    std::vector<ZS::League> leagues(3);
    leagues[0].league = 2;
    leagues[1].league = 5;
    leagues[2].league = 3;
    data.league.SaveLeagueTableInfo(leagues);
    ASSERT_EQ(data.league.m_listTableLeague.size(), 3u);
    EXPECT_EQ(data.league.m_listTableLeague[0].league, 5);
    EXPECT_EQ(data.league.m_listTableLeague[2].league, 2);

    ZS::MetaEvent spare;
    spare.event_id = 10001;
    spare.event_type = ZS::EVENT_TYPE::SPARE;
    spare.start_seconds = 0;
    spare.end_seconds = 3600;
    // The same event is sent twice but must be listed once.
    data.eventInfo.SaveEventInfo({spare, spare});
    EXPECT_EQ(data.eventInfo.GetEventIDList(), std::vector<uint32_t>{10001});
    EXPECT_TRUE(data.eventInfo.IsOpen(ZS::EVENT_TYPE::SPARE));
    EXPECT_FALSE(data.eventInfo.IsOpen(ZS::EVENT_TYPE::STRIKE));
    EXPECT_EQ(data.eventInfo.GetEventTime(ZS::EVENT_TYPE::SPARE, false), 3600);

    ZS::MetaEventReward step;
    step.event_id = 10001;
    step.score = 5;
    // Unlike the shop, chest and ball saves, a second reward save does not replace the first: the
    // list with score 5 stays and the one with score 9 is ignored.
    data.eventInfo.SaveEventRewardInfo({step});
    step.score = 9;
    data.eventInfo.SaveEventRewardInfo({step});
    // Stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(data.eventInfo.GetEventRewardInfo(eEVENT_ID::SPARE), nullptr);
    EXPECT_EQ(data.eventInfo.GetEventRewardInfo(eEVENT_ID::SPARE)->front().score, 5u);

    // An empty save removes the events already held, which closes the spare event. The forced mode
    // then opens it with no event saved at all, and its time is the fixed 10000.
    data.eventInfo.SaveEventInfo({});
    EXPECT_FALSE(data.eventInfo.IsOpen(ZS::EVENT_TYPE::SPARE));
    MyGlobals::ForceOpenSpareMode = true;
    EXPECT_TRUE(data.eventInfo.IsOpen(ZS::EVENT_TYPE::SPARE));
    EXPECT_EQ(data.eventInfo.GetEventTime(ZS::EVENT_TYPE::SPARE, true), 10000);
}

TEST_F(NetDataFixture, WriteProfileAndInventory)
{
    // Saved before the inventory, which looks up each ball here: 10101 needs 4 cards and is type
    // 1, 10102 has up_num 0.
    data.ballShopItems.SaveBowlTable({Ball(10101, 1, 10, 4, 1), Ball(10102, 1, 10, 0, 2), Ball(10001, 1)});
    ZS::UserInfo info;
    // Thirteen letters; the profile keeps the first twelve.
    info.name = "Thirteenchars";
    // More than an unsigned 32-bit number can hold (4294967295), so a narrower field on the way
    // would change it.
    info.coin = 9999999999;
    data.profile.WriteProfile(info);
    EXPECT_EQ(data.profile.name, "Thirteenchar");
    EXPECT_EQ(data.profile.coin(), 9999999999);

    // Five items go in. The three "BO" rows become balls, the "PI" row flagged 1 becomes the
    // equipped pin, and the "CO" row enters neither list.
    data.profile.WriteInventory({Item("BO", 10001, 1, 0, 0), Item("BO", 10101, 1, 4, 0),
                                 Item("BO", 10102, 1, 900, 0), Item("PI", 30002, 1, 1, 1),
                                 Item("CO", 1, 1, 1, 1)});
    const auto& bowls = data.profile.invenBowl;
    EXPECT_EQ(bowls.GetFirstBowlID(), 10001) << "no ball flagged 1 keeps the slot";
    // 10002 is not among the items above: the second slot keeps its default even though that ball
    // is not owned.
    EXPECT_EQ(bowls.GetSecondBowlID(), 10002);
    EXPECT_EQ(bowls.UpdradableCount, 1) << "exactly up_num cards upgrades; up_num 0 never does";
    EXPECT_EQ(bowls.m_listBasicBowlID, std::vector<int>{10001});
    EXPECT_EQ(bowls.GetBowl(10101)->m_eBowlType, eBALL_TYPE::POWER);
    EXPECT_EQ(data.profile.invenPin.GetEquipedPinID(), 30002);
    EXPECT_EQ(bowls.GetBowlList().size(), 3u);
    EXPECT_EQ(data.profile.GetTrophyOfEachAlley(10001), 0u) << "before any user info";
}

TEST_F(NetDataFixture, BallLevelsAndCards)
{
    auto& bowls = data.profile.invenBowl;
    // Levels are held to 1 through 10: the 12 given here reads back as 10, the 0 below as 1, and a
    // ball that is not owned also reads as level 1.
    bowls.AddBowl(netdata::Bowl(10101, 12, 1, 0));
    bowls.AddBowl(netdata::Bowl(10102, 0, 1, 0));
    EXPECT_EQ(bowls.GetBowlLevel(10101), 10);
    EXPECT_EQ(bowls.GetBowlLevel(10102), 1);
    EXPECT_EQ(bowls.GetBowlLevel(4), 1);
    // Setting cards for a ball that is not owned adds it to the inventory at level 1.
    bowls.SetBowlCardAmount(10200, 7);
    ASSERT_NE(bowls.GetBowl(10200), nullptr);
    EXPECT_EQ(bowls.GetBowl(10200)->m_iLevel, 1);
    EXPECT_EQ(bowls.GetBowlCardAmount(10200), 7u);
}

TEST_F(NetDataFixture, BagOperationsAreSafeBeforeTheBagsExist)
{
    // SaveBagInfo has not been called, so there are no bags yet. Each bag call must then answer
    // with false, null, zero or -1, also for indexes such as 9 and -1.
    auto& bowls = data.profile.invenBowl;
    bowls.AddBowl(netdata::Bowl(10101, 1, 1, 0));
    EXPECT_FALSE(bowls.PushBowlInToBag(10101));
    EXPECT_FALSE(bowls.PopBowlFromBag(10101));
    EXPECT_EQ(bowls.GetBowlListInBag(0), nullptr);
    EXPECT_EQ(bowls.GetBagBowlCount(0), 0);
    EXPECT_EQ(bowls.GetBagBowlWeight(9), 0.0f);
    EXPECT_FALSE(bowls.IsBagOpen(-1));
    EXPECT_EQ(bowls.GetIndexOfBagWhichContainsAtLeastTwoBowl(), -1);
    EXPECT_FALSE(bowls.IsEachBagHasAtLeastTwoBowl());
}

TEST_F(NetDataFixture, BagCapacityAndWeight)
{
    data.ballShopItems.SaveBowlTable({Ball(10101, 1, 12.0f), Ball(10102, 1, 12.0f), Ball(10103, 1, 8.0f)});
    auto& bowls = data.profile.invenBowl;
    for (const int id : {10101, 10102, 10103})
        bowls.AddBowl(netdata::Bowl(id, 1, 1, 0));
    // Creates the bags; without this call the pushes below would be refused, as in the test above.
    bowls.SaveBagInfo();
    EXPECT_TRUE(bowls.PushBowlInToBag(10101));
    EXPECT_TRUE(bowls.PushBowlInToBag(10102));
    EXPECT_FALSE(bowls.PushBowlInToBag(10101)) << "12 + 12 + 12 lb is over the first bag's 25 lb";
    EXPECT_FALSE(bowls.PushBowlInToBag(999)) << "not owned";
    EXPECT_EQ(bowls.GetBagBowlWeight(0), 24.0f);
    EXPECT_TRUE(bowls.IsEachBagHasAtLeastTwoBowl());
    EXPECT_EQ(bowls.GetIndexOfBagWhichContainsAtLeastTwoBowl(), 0);
    EXPECT_TRUE(bowls.PopBowlFromBag(10101));
    // The first pop already took the ball out, so there is nothing left to remove.
    EXPECT_FALSE(bowls.PopBowlFromBag(10101));
}

TEST_F(NetDataFixture, CurrencyCaps)
{
    netdata::Profile& p = data.profile;
    // The cap itself is allowed: 9999999989 plus 10 lands exactly on 9999999999 and succeeds,
    // while one more coin is refused and leaves the balance as it was.
    p.coin(MyGlobals::MaxCoin - 10);
    EXPECT_TRUE(TryAddCoin(p, 10));
    EXPECT_EQ(p.coin(), 9999999999);
    EXPECT_FALSE(TryAddCoin(p, 1));
    // Adding this to the balance would overflow a signed 64-bit number, so the amount must be
    // judged before any sum is made.
    EXPECT_FALSE(TryAddCoin(p, INT64_MAX)) << "no overflow";
    EXPECT_FALSE(TryAddCoin(p, -5));
    EXPECT_EQ(p.coin(), 9999999999);
    EXPECT_TRUE(WouldExceedMaxCoin(p.coin(), 1));
    p.gold(MyGlobals::MaxGold);
    EXPECT_FALSE(TryAddGold(p, 1));
    // At the cap an amount of 0 still succeeds, since it exceeds nothing.
    EXPECT_TRUE(TryAddGold(p, 0));

    auto& bowls = p.invenBowl;
    // The ball is not owned beforehand, and exactly 5000 cards still fit.
    EXPECT_TRUE(TryAddBallCards(bowls, 10101, 5000, eBALL_CLASS::BLUE));
    EXPECT_FALSE(TryAddBallCards(bowls, 10101, 1, eBALL_CLASS::BLUE)) << "5001 cards";
    bowls.AddBowl(netdata::Bowl(10102, 7, 0, 0));
    EXPECT_FALSE(TryAddBallCards(bowls, 10102, 1, eBALL_CLASS::PINK)) << "pink maxes out above level 6";
    // Same ball and level as the refused call above; the class passed in decides whether level 7
    // is past the limit.
    EXPECT_TRUE(TryAddBallCards(bowls, 10102, 1, eBALL_CLASS::BLUE));
}

TEST_F(NetDataFixture, PackagedFixturesSaveIntoTheHolders)
{
    const ServerTables tables = LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr);
    // Saved twice, as on a reconnect, so the counts below would double if a holder appended rows.
    SaveServerTables(data, tables);
    SaveServerTables(data, tables);
    EXPECT_GT(data.stageInfo.GetTotalStageCount(), 0);
    EXPECT_EQ(data.shop.m_listTotalStoreDB.size(), tables.store.size());
    // Works out the expected total from the raw rows: each visible offer of one of the four kinds
    // adds 1. Offers of other kinds belong in none of the four lists and are left out.
    size_t visible = 0;
    for (const ZS::Store& s : tables.store)
        visible += s.visible &&
                   (s.item_type == "PI" || s.item_type == "GO" || s.item_type == "CO" || s.item_type == "CH");
    EXPECT_EQ(data.shop.m_listStorePins.size() + data.shop.m_listStoreGold.size() +
                  data.shop.m_listStoreCoin.size() + data.shop.m_listStoreChest.size(),
              visible);
    EXPECT_GE(data.ballShopItems.GetBowlMaxLevel(10001), 1);
    // The free practice alley is a tour-1 row too; tour 1's stake is the first paying alley's bet.
    EXPECT_EQ(data.stageInfo.GetTourPerBetCoin(1), 50);
    EXPECT_EQ(data.stageInfo.GetTourPerBetCoin(2), 150);
}
} // namespace
} // namespace zorvo
