// The packaged roll records, replayed by the practice rival on our own headless lane, knock down
// what they were recorded knocking down: every frame within a pin of its result, most exactly. And
// the rival they make bowls like a person: it strikes a fair share of its frames, spares most of
// the rest, and now and then leaves a frame open.

#include "game/match/ZorvoRollRecord.h"
#include "tests/support/TenPinSheet.h"
#include "tools/rollrecord/PracticeLane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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

// Every packaged frame replayed once, two-roll frames first, in the library's order.
struct Replayed
{
    bool last = false;
    int recorded = 0;
    ZorvoRollRecord::FRAME frame;
    rollrig::FrameOutcome outcome;
};

const std::vector<Replayed>& Replays()
{
    static const std::vector<Replayed> replays = []
    {
        std::vector<Replayed> out;
        const ZorvoRollRecord::DATA data = Packaged();
        for (const bool last : {false, true})
            for (ZorvoRollRecord::FRAME frame : last ? data.LIST_FRAME_ROLL3 : data.LIST_FRAME_ROLL2)
            {
                Replayed r{last, frame.POINT, frame, {}};
                r.outcome = rollrig::PlayFrame(frame, last);
                out.push_back(std::move(r));
            }
        return out;
    }();
    return replays;
}
} // namespace

TEST(RollData, ThePackagedFramesReplayToTheirRecordedResults)
{
    const ZorvoRollRecord::DATA data = Packaged();
    ASSERT_GE(data.LIST_FRAME_ROLL2.size(), 12u) << "enough frames for a believable rival";
    ASSERT_GE(data.LIST_FRAME_ROLL3.size(), 6u);
    int frames = 0, exact = 0;
    for (const Replayed& r : Replays())
    {
        ASSERT_TRUE(r.outcome.ok) << r.outcome.failure;
        ++frames;
        exact += r.outcome.Total() == r.recorded;
        EXPECT_LE(std::abs(r.outcome.Total() - r.recorded), 1)
            << (r.last ? "last frame " : "frame ") << frames << " recorded " << r.recorded << ", replayed "
            << r.outcome.Total();
    }
    EXPECT_GE(exact * 10, frames * 9) << exact << " of " << frames << " frames replayed exactly";
}

TEST(RollData, TheRivalStrikesSparesAndSometimesMissesLikeABowler)
{
    // What the rival's frames do on the lane, ball by ball: first balls that strike, second balls
    // that pick up the spare, and frames left open.
    int frames = 0, strikes = 0, spares = 0, opens = 0;
    for (const Replayed& r : Replays())
    {
        ASSERT_TRUE(r.outcome.ok) << r.outcome.failure;
        ASSERT_GE(r.outcome.pins.size(), 1u);
        const int first = r.outcome.pins[0];
        const int second = r.outcome.pins.size() > 1 ? r.outcome.pins[1] : 0;
        ++frames;
        strikes += first == 10;
        spares += first < 10 && first + second == 10;
        opens += first + second < 10;
    }
    std::printf("%d frames: %d strikes, %d spares, %d open\n", frames, strikes, spares, opens);
    // The rival rolls the player's equipped balls, a new player's 10 and 12 lb starters: light balls
    // that barely hook and carry a pocket hit seldom, so it strikes about one frame in twenty and
    // lives on spares, as a bowler with such balls does.
    EXPECT_GE(strikes * 25, frames) << "one frame in 25 or more strikes";
    EXPECT_LE(strikes * 5, frames * 2) << "but not more than two in five";
    EXPECT_GT(spares * 2, frames - strikes) << "most frames that do not strike are spared";
    EXPECT_GE(opens, 1) << "now and then a frame is left open";

    // Whole games as the rival draws them (a two-roll frame for frames 1 to 9, a three-roll frame
    // for the tenth, uniformly from the library, seeded): what each frame's balls knock down on the
    // lane, scored by a scorer with a pencil.
    const auto pinsOf = [](const ZorvoRollRecord::FRAME& drawn, bool last) -> const Replayed*
    {
        for (const Replayed& r : Replays())
            if (r.last == last && r.frame.LIST_ROLL.size() == drawn.LIST_ROLL.size() &&
                r.frame.LIST_ROLL[0].DRAG_Z == drawn.LIST_ROLL[0].DRAG_Z &&
                r.frame.LIST_ROLL[0].ROLL_POSITION_X == drawn.LIST_ROLL[0].ROLL_POSITION_X)
                return &r;
        return nullptr;
    };
    ZorvoRollRecord::dataLoaded = Packaged();
    int lowest = 300, highest = 0, sum = 0, gameStrikes = 0;
    constexpr int games = 24;
    for (int game = 0; game < games; ++game)
    {
        ZorvoRollRecord::Seed(1000u + static_cast<unsigned>(game));
        std::vector<int> rolls;
        for (int f = 1; f <= 10; ++f)
        {
            const std::optional<ZorvoRollRecord::FRAME> drawn =
                ZorvoRollRecord::GetFrameRecord(f < 10 ? 2 : 3);
            ASSERT_TRUE(drawn.has_value());
            const Replayed* r = pinsOf(*drawn, f == 10);
            ASSERT_NE(r, nullptr) << "the rival drew a frame the library does not hold";
            rolls.insert(rolls.end(), r->outcome.pins.begin(), r->outcome.pins.end());
        }
        const test::TenPinSheet sheet = test::TenPinSheet::Of(rolls, 10);
        lowest = std::min(lowest, sheet.total);
        highest = std::max(highest, sheet.total);
        sum += sheet.total;
        gameStrikes += sheet.strikes;
    }
    ZorvoRollRecord::dataLoaded.reset();
    std::printf("%d games: %d to %d, %d on average, %d strikes\n", games, lowest, highest, sum / games,
                gameStrikes);
    EXPECT_GE(sum, games * 135) << "the rival averages 135 or more";
    EXPECT_LE(sum, games * 200) << "and is beatable: it averages under 200";
    EXPECT_GE(highest - lowest, 20) << "its games differ";
    EXPECT_LT(highest, 300);
}
} // namespace zorvo::test
