// The flying "+N" points of total-point games.

#include "engine/core/SceneObject.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ThrowScoreCtrl.h"
#include "tests/game/match/MatchRecorder.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace zorvo
{
namespace
{
// The recorder is made before a test throws a score, so that it also catches the event raised at
// once by the call.
class ThrowScore : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        data = SceneObject::Create("Data")->AddComponent<ZorvoNetData>();
        widget = SceneObject::Create("ThrowScore")->AddComponent<ThrowScoreCtrl>();
        widget->Build();
        recorder = test::MatchRecorder::Make();
    }
    ZorvoNetData* data = nullptr;
    ThrowScoreCtrl* widget = nullptr;
    test::MatchRecorder* recorder = nullptr;
};

TEST_F(ThrowScore, PointsAreAddedAtOnceAndTheBoardRedrawsWhenTheTextLands)
{
    widget->ThrowScoreToTopScoreBoard(true, false, 20, 0.5f, true);
    // The entry holds the side as 1 or 0 and then the points.
    EXPECT_EQ(recorder->Count("EVENT_UI_INCREASE_TOTAL_POINT", "1,20"), 1);
    EXPECT_EQ(widget->m_strScore, "+20");
    Step(40); // 0.8 s: shown in the strike style, not yet flying
    EXPECT_TRUE(widget->m_objStrike->ActiveSelf());
    EXPECT_FALSE(widget->m_objNormal->ActiveSelf());
    // 160 steps in all, or 3.2 s, which leaves a margin after the landing at 2.8 s.
    Step(120); // 0.5 + 1.6 + 0.7 = 2.8 s
    EXPECT_EQ(recorder->Count("EVENT_UI_REFRESH_TOTAL_POINT"), 1);
    EXPECT_NEAR(recorder->TimeOf("EVENT_UI_REFRESH_TOTAL_POINT"), 2.8f, 0.05f);
    EXPECT_FALSE(widget->m_objRoot->ActiveSelf());
    EXPECT_EQ(recorder->Count("EVENT_UI_INCREASE_TOTAL_POINT"), 1) << "no bonus, no second text";
}

// The rival's bonus is added as a second increase of 5 with its own redraw, so the two redraws are
// expected 0.5 s apart.
TEST_F(ThrowScore, TheSidesBonusFollowsHalfASecondLaterAndCountsWhenItLands)
{
    data->BonusScoreRival = 5;
    widget->ThrowScoreToTopScoreBoard(false, true, 9, 0.0f, false);
    EXPECT_EQ(widget->m_strBonusScore, "+5");
    // 4 s, enough for both texts to land without a start delay.
    Step(200);
    ASSERT_EQ(recorder->Count("EVENT_UI_INCREASE_TOTAL_POINT"), 2);
    // The bonus is counted before the board is redrawn, so a redraw has to be the last entry.
    EXPECT_EQ(recorder->entries.back().name, "EVENT_UI_REFRESH_TOTAL_POINT");
    EXPECT_EQ(recorder->Count("EVENT_UI_INCREASE_TOTAL_POINT", "0,5"), 1);
    const float points = recorder->TimeOf("EVENT_UI_REFRESH_TOTAL_POINT", 0);
    const float bonus = recorder->TimeOf("EVENT_UI_REFRESH_TOTAL_POINT", 1);
    EXPECT_NEAR(bonus - points, 0.5f, 0.05f);
}
} // namespace
} // namespace zorvo
