// The packaged roll records, replayed by the practice rival on our own headless lane, knock down
// what they were recorded knocking down: every frame within a pin of its result, most exactly.

#include "game/match/ZorvoRollRecord.h"
#include "tools/rollrecord/PracticeLane.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zorvo::test
{
namespace
{
ZorvoRollRecord::DATA Packaged()
{
    std::ifstream in(ZORVO_TEST_ASSETS "/roll_data.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_TRUE(ZorvoRollRecord::StringToData(text.str()));
    return ZorvoRollRecord::dataLoaded.value_or(ZorvoRollRecord::DATA{});
}
} // namespace

TEST(RollData, ThePackagedFramesReplayToTheirRecordedResults)
{
    const ZorvoRollRecord::DATA data = Packaged();
    ASSERT_GE(data.LIST_FRAME_ROLL2.size(), 12u) << "enough frames for a believable rival";
    ASSERT_GE(data.LIST_FRAME_ROLL3.size(), 6u);
    int frames = 0, exact = 0;
    for (const bool last : {false, true})
        for (ZorvoRollRecord::FRAME frame : last ? data.LIST_FRAME_ROLL3 : data.LIST_FRAME_ROLL2)
        {
            const int recorded = frame.POINT;
            const auto replay = rollrig::PlayFrame(frame, last);
            ASSERT_TRUE(replay.ok) << replay.failure;
            ++frames;
            exact += replay.Total() == recorded;
            EXPECT_LE(std::abs(replay.Total() - recorded), 1)
                << (last ? "last frame " : "frame ") << frames << " recorded " << recorded << ", replayed "
                << replay.Total();
        }
    EXPECT_GE(exact * 10, frames * 9) << exact << " of " << frames << " frames replayed exactly";
}
} // namespace zorvo::test
