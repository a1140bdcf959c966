// Roll records from XML text: what is kept, what is refused, the stand-in roll, the draw over the
// whole list, and the packaged records; the rival's choice of roll within a frame.

#include "game/match/ZorvoPlayerAI.h"
#include "game/match/ZorvoRollRecord.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace zorvo
{
namespace
{
using RR = ZorvoRollRecord;

// Builds a roll that lacks ANGULAR_V_Z unless the caller passes it in extra. That is how the
// missing value case is made, and why the valid rolls all name it.
std::string Roll(const std::string& extra = "", const std::string& dragZ = "0.7",
                 const std::string& dragX = "0.1")
{
    return "<ROLL BALL_ID=\"10001\" DRAG_Z=\"" + dragZ + "\" DRAG_X=\"" + dragX +
           "\" ROLL_VELOCITY_X=\"0.01\" ROLL_VELOCITY_Y=\"0\" ROLL_VELOCITY_Z=\"1\" ROLL_POSITION_X=\"0.1\" "
           "ROLL_POSITION_Y=\"0.108\" ROLL_POSITION_Z=\"-0.3\" ANGULAR_V_X=\"-14\" ANGULAR_V_Y=\"0\" " +
           extra + "/>";
}
// Wraps the rolls in a single two-roll frame with a result of 9. The prolog goes before the root
// element, the place where a DOCTYPE belongs.
std::string Doc(const std::string& rolls2, const std::string& prolog = "")
{
    return prolog + "<DATA><LIST_FRAME_ROLL2><FRAME RESULT=\"9\"><LIST_ROLL>" + rolls2 +
           "</LIST_ROLL></FRAME></LIST_FRAME_ROLL2></DATA>";
}

TEST(RollRecord, TextsAreKeptRefusedOrEmptiedAsTheyDeserve)
{
    const std::string ok = Roll("ANGULAR_V_Z=\"1\"");
    struct Case
    {
        const char* what;
        std::string text;
        // Parsing and keeping are judged apart: a text can be read successfully and still leave no
        // frame, because its frames are dropped for bad values.
        bool parsed;
        size_t framesAfter; // in the two-roll list; 99: the library as it was before
    };
    // One bad roll costs the whole frame: a valid roll followed by one with power 1.5 leaves 0
    // frames, not a frame with a single roll. Exponent notation is an ordinary number, so 1.5E-1
    // is kept as 0.15.
    const Case cases[] = {
        {"a valid frame", Doc(ok + ok), true, 1},
        {"too short", "<a/>", false, 99},
        {"not XML", "<DATA><LIST_FRAME_ROLL2>", false, 99},
        {"a DOCTYPE with an entity", Doc(ok, "<!DOCTYPE DATA [<!ENTITY x \"y\">]>"), false, 99},
        {"another root", "<OTHER><LIST_FRAME_ROLL2/></OTHER>", true, 0},
        {"power above 1", Doc(ok + Roll("ANGULAR_V_Z=\"1\"", "1.5")), true, 0},
        {"side ratio beyond 2", Doc(Roll("ANGULAR_V_Z=\"1\"", "0.5", "-2.5")), true, 0},
        {"NaN", Doc(Roll("ANGULAR_V_Z=\"NaN\"")), true, 0},
        {"INF", Doc(Roll("ANGULAR_V_Z=\"INF\"")), true, 0},
        {"a missing value", Doc(Roll()), true, 0},
        {"not a number", Doc(Roll("ANGULAR_V_Z=\"abc\"")), true, 0},
        {"an exponent", Doc(Roll("ANGULAR_V_Z=\"1.5E-1\"")), true, 1},
    };
    for (const Case& c : cases)
    {
        RR::dataLoaded = RR::DATA{};
        // Seven empty frames stand for the earlier library. The size afterwards then tells the
        // outcomes apart: 7 when the text was refused, 0 when it was read but emptied, 1 when its
        // frame was taken.
        RR::dataLoaded->LIST_FRAME_ROLL2.resize(7);
        EXPECT_EQ(RR::StringToData(c.text), c.parsed) << c.what;
        ASSERT_TRUE(RR::dataLoaded.has_value()) << c.what << ": never a missing library";
        EXPECT_EQ(RR::dataLoaded->LIST_FRAME_ROLL2.size(), c.framesAfter == 99 ? 7u : c.framesAfter)
            << c.what;
    }
}

TEST(RollRecord, AnEmptyListGivesTheStraightRollAndTheDrawReachesTheLastFrame)
{
    RR::dataLoaded = RR::DATA{};
    // An empty list still yields a frame with as many rolls as asked for, so the caller has
    // something to bowl; outside 1 to 3 there is no frame at all, as checked below.
    for (int n : {1, 2, 3})
    {
        const auto frame = RR::GetFrameRecord(n);
        ASSERT_TRUE(frame.has_value());
        ASSERT_EQ(frame->LIST_ROLL.size(), static_cast<size_t>(n));
        EXPECT_TRUE(frame->LIST_ROLL[0].IsValid());
        EXPECT_FLOAT_EQ(frame->LIST_ROLL[0].ROLL_VELOCITY_X, 0.0f) << "straight";
        EXPECT_FLOAT_EQ(frame->LIST_ROLL[0].ROLL_POSITION_X, 0.0f) << "from the middle";
    }
    EXPECT_FALSE(RR::GetFrameRecord(0).has_value());
    EXPECT_FALSE(RR::GetFrameRecord(4).has_value());

    RR::dataLoaded->LIST_FRAME_ROLL2.resize(2);
    // The points serve only as labels to tell the two frames apart once drawn.
    RR::dataLoaded->LIST_FRAME_ROLL2[0].POINT = 1;
    RR::dataLoaded->LIST_FRAME_ROLL2[1].POINT = 2;
    // A fixed seed makes the draws repeatable. A draw that stopped one short of the end would give
    // {1} after all 64 tries.
    RR::Seed(3);
    std::set<int> drawn;
    for (int i = 0; i < 64; ++i)
        drawn.insert(RR::GetFrameRecord(2)->POINT);
    EXPECT_EQ(drawn, (std::set<int>{1, 2})) << "both frames of a two-frame list are drawn";
}

TEST(RollRecord, TheWrittenTextReadsBackAndClosingAFrameWithoutRollsChangesNothing)
{
    RR::DATA data;
    RR::FRAME frame;
    frame.POINT = 8;
    // The arguments are positional, and the values differ in size and sign, so a swapped pair or a
    // lost minus would show in the fields read back.
    frame.LIST_ROLL = {RR::ROLL::CreateROLL(10002, 0.6f, -0.4f, 0.02f, 0.0f, 1.0f, -0.2f, 0.108f, -0.3f,
                                            -12.0f, 0.0f, 2.5f)};
    data.LIST_FRAME_ROLL3 = {frame};
    ASSERT_TRUE(RR::StringToData(RR::DataToString(data)));
    ASSERT_EQ(RR::dataLoaded->LIST_FRAME_ROLL3.size(), 1u);
    const RR::ROLL& r = RR::dataLoaded->LIST_FRAME_ROLL3[0].LIST_ROLL.at(0);
    EXPECT_EQ(RR::dataLoaded->LIST_FRAME_ROLL3[0].POINT, 8);
    EXPECT_EQ(r.BALL_ID, 10002);
    EXPECT_FLOAT_EQ(r.DRAG_X, -0.4f);
    EXPECT_FLOAT_EQ(r.ANGULAR_V_Z, 2.5f);

    // With no frame in progress, MakeFrame must not add an empty one. The text just loaded held
    // only a three-roll frame, so the two-roll list was empty before the call.
    RR::frameCurrent.reset();
    RR::MakeFrame(2, 9);
    EXPECT_TRUE(RR::dataLoaded->LIST_FRAME_ROLL2.empty());
}

TEST(RollRecord, ThePackagedRecordsHoldUsableTwoAndThreeRollFrames)
{
    std::ifstream in(ZORVO_TEST_ASSETS "/roll_data.xml");
    // Checked before parsing, so a file that cannot be opened is not mistaken for one with bad
    // contents.
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(RR::StringToData(text.str()));
    // Frames with unusable rolls are dropped while loading, so these sizes count what is left to
    // draw from and not what the file lists.
    EXPECT_GE(RR::dataLoaded->LIST_FRAME_ROLL2.size(), 20u);
    EXPECT_GE(RR::dataLoaded->LIST_FRAME_ROLL3.size(), 20u);
    for (const auto* list : {&RR::dataLoaded->LIST_FRAME_ROLL2, &RR::dataLoaded->LIST_FRAME_ROLL3})
        for (const RR::FRAME& f : *list)
            for (const RR::ROLL& r : f.LIST_ROLL)
                EXPECT_LT(std::abs(r.ROLL_POSITION_X), 0.55f) << "released on the approach";
}

TEST(RivalRollIndex, NeverRunsPastTheFrame)
{
    struct Case
    {
        int rollCount;
        size_t rolls, index;
    };
    // The expected index is the number of rolls bowled, held between 0 and the last roll: 1 of 2
    // gives 1, 3 of 3 stays at 2, and -1 gives 0.
    const Case cases[] = {{0, 1, 0}, {0, 3, 0}, {1, 1, 0}, {1, 2, 1}, {2, 1, 0},
                          {2, 2, 1}, {2, 3, 2}, {3, 3, 2}, {-1, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ZorvoPlayerAI::RollIndex(c.rollCount, c.rolls), c.index)
            << c.rollCount << " rolls bowled of a " << c.rolls << "-roll frame";
}
} // namespace
} // namespace zorvo
