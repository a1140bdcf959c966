// The tour map: star progress in whole percent (halves to even), the map laid out by the stored tour,
// the marker's run from the stars before the match to the stars now, and the piece a raised tour
// opens; a map before any match and one on the last tour.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/lobby/title/Popup_TourMap.h"
#include "tests/support/RuntimeFixture.h"

namespace zorvo::test
{
namespace
{
// Checks the map's rounding and direction rules as plain functions, then opens whole maps and
// follows the marker over time. Each map reads the tour and stars kept in the preferences as the
// state before the match, and the net data profile as the state now. The difference between them
// decides how far the marker runs and whether a new piece opens. The values must therefore be
// stored before the map is made and switched on.
TEST(TourMapRules, StarProgressCountsInWholePercentHalvesToEven)
{
    struct Case
    {
        double value, total;
        float expected;
    };
    // The value is rounded as a percentage: 1 of 8 is 12.5, which ties down to 12, and 27 of 200
    // is 13.5, which ties up to 14. Results stay within 0 and 1, and a total of zero counts as
    // full.
    const Case cases[] = {{1, 8, 0.12f},   {27, 200, 0.14f}, {0, 120, 0.0f}, {130, 120, 1.0f},
                          {-5, 120, 0.0f}, {60, 120, 0.5f},  {5, 0, 1.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Popup_TourMap::GetNormalized(c.value, c.total, 0), c.expected)
            << c.value << " of " << c.total;
    // These calls test the edges of the bands: 1 and 2 give 0, 3 and 5 give 1, 6 and 7 give 2, and
    // 8 gives 3.
    EXPECT_EQ(Popup_TourMap::Direction(1), 0);
    EXPECT_EQ(Popup_TourMap::Direction(2), 0);
    EXPECT_EQ(Popup_TourMap::Direction(3), 1);
    EXPECT_EQ(Popup_TourMap::Direction(5), 1);
    EXPECT_EQ(Popup_TourMap::Direction(6), 2);
    EXPECT_EQ(Popup_TourMap::Direction(7), 2);
    EXPECT_EQ(Popup_TourMap::Direction(8), 3);
}

class TourMapTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<ui::Canvas>();
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        // The tests write tours and stars into the preferences, so the store is reset here as
        // well, to keep them from the next test.
        PrefsMgr::UseStore(nullptr);
    }
    // The tour and stars stored when the match began, the profile now, then the map opens.
    Popup_TourMap& Open(int tourBefore, int starsBefore, int tourNow, int starsNow, int gained)
    {
        PrefsMgr::Instance().SetInt(PrefsMgr::strFinalOpenTour, tourBefore);
        PrefsMgr::Instance().SetInt(PrefsMgr::strPrevStarCnt, starsBefore);
        data->profile.tour(tourNow);
        data->profile.star(starsNow);
        data->gameResultMine.emplace();
        data->gameResultMine->star_add = gained;
        SceneObject* root = Popup_TourMap::Make(canvas);
        root->SetActive(true);
        // One frame has already run when the map is returned, so the callers' frame counts start
        // after it.
        Step();
        return *root->GetComponent<Popup_TourMap>();
    }
    static bool Shown(const Handle<SceneObject>& h) { return h.Get()->ActiveSelf(); }
    // The index is the one Marker() returns; the star texts use it too.
    static float MarkerX(const Popup_TourMap& map, int d)
    {
        return map.objUser[static_cast<size_t>(d)].Get()->GetTransform().GetLocalPosition().x;
    }

    ZorvoNetData* data = nullptr;
    SceneObject* canvas = nullptr;
};

TEST_F(TourMapTest, TheMarkerRunsFromTheStarsBeforeToTheStarsNowAndARaisedTourOpensItsPiece)
{
    // Tour 2 (right to left along x); the stars needed are those of the stage after the tour's (300).
    Popup_TourMap& map = Open(2, 40, 3, 64, 24);
    ASSERT_EQ(map.Marker(), 0);
    // Pieces are indexed from tour 2, so entry 0 is tour 2 and entry 1 is tour 3. Gauges are
    // indexed from tour 1, so entries 0 and 1 are tours 1 and 2.
    EXPECT_TRUE(Shown(map.objMapOpen[0])) << "tour 2's piece is open";
    EXPECT_TRUE(Shown(map.objMapClose[1]));
    EXPECT_TRUE(Shown(map.objGaugeAble[0]));
    EXPECT_TRUE(Shown(map.objGaugeAble[1]));
    EXPECT_FALSE(Shown(map.objGaugeAble[2]));
    const glm::vec3 p = map.objGaugeAble[1].Get()->GetParent()->GetTransform().GetLocalPosition();
    EXPECT_EQ(map.textStarCount[0].Get()->GetText(), "40 / 300");
    EXPECT_NEAR(MarkerX(map, 0), map.m_fCalPosStart, 1e-3f);
    EXPECT_GT(map.m_fCalPosStart, map.m_fCalPosEnd) << "x falls along tour 2";
    EXPECT_LE(map.m_fCalPosStart, p.x + Popup_TourMap::kGaugeHalf);
    Step(25); // the first half second
    // 60 frames are 1.2 s, a little more than the run needs, so the marker stands at its end when
    // it is read.
    Step(60); // the run, about a second
    Step(5);
    EXPECT_NEAR(MarkerX(map, 0), map.m_fCalPosEnd, 1e-3f);
    EXPECT_EQ(map.textStarCount[0].Get()->GetText(), "64 / 300");
    EXPECT_EQ(map.textGainStarCount[0].Get()->GetText(), "+24");
    EXPECT_TRUE(Shown(map.objGainStarCount[0]));
    // 15 frames are 0.3 s, past the 0.2 s wait but well before the marker is hidden.
    Step(15); // 0.2 s
    EXPECT_TRUE(Shown(map.objMapOpen[1])) << "tour 3's piece opens";
    EXPECT_TRUE(Shown(map.objEffect[1]));
    EXPECT_TRUE(Shown(map.objUser[0]));
    Step(40); // 0.7 s
    EXPECT_FALSE(Shown(map.objUser[0]));
    EXPECT_FALSE(map.IsMoving());
}

TEST_F(TourMapTest, ALossShowsThePlainNumberAndKeepsTheMarker)
{
    Popup_TourMap& map = Open(1, 30, 1, 27, -3);
    ASSERT_EQ(map.Marker(), 0);
    // 2.4 s cover the opening wait, the run and the time in which a raised tour would have opened
    // its piece.
    Step(120);
    EXPECT_EQ(map.textGainStarCount[0].Get()->GetText(), "-3");
    EXPECT_TRUE(Shown(map.objUser[0])) << "no tour raised: the marker stays";
    EXPECT_FALSE(Shown(map.objMapOpen[0]));
    EXPECT_NE(map.textStarCount[0].Get()->GetText().find("27 / "), std::string::npos);
}

TEST_F(TourMapTest, BeforeAnyMatchAndOnTheLastTourThereIsNoMarker)
{
    // A stored tour of 0 means that no match was begun, so no gauge and no marker may show,
    // whatever the profile says.
    Popup_TourMap& closed = Open(0, 0, 1, 0, 0);
    EXPECT_EQ(closed.Marker(), -1);
    for (const Handle<SceneObject>& g : closed.objGaugeAble)
        EXPECT_FALSE(Shown(g));
    for (const Handle<SceneObject>& u : closed.objUser)
        EXPECT_FALSE(Shown(u));

    const int last = data->stageInfo.GetTotalStageCount();
    // The checks below index up to last - 1, so the arrays must hold at least that many entries.
    ASSERT_LE(static_cast<size_t>(last), closed.objGaugeAble.size());
    Popup_TourMap& end = Open(last, 900, last, 950, 10);
    EXPECT_EQ(end.Marker(), -1);
    // With pieces counted from tour 2 and gauges from tour 1, last - 2 is the last tour's piece
    // but the gauge of the tour before it.
    EXPECT_TRUE(Shown(end.objGaugeAble[static_cast<size_t>(last - 2)]));
    EXPECT_FALSE(Shown(end.objGaugeAble[static_cast<size_t>(last - 1)])) << "the last gauge stays inactive";
    EXPECT_TRUE(Shown(end.objMapOpen[static_cast<size_t>(last - 2)]));
}
} // namespace
} // namespace zorvo::test
