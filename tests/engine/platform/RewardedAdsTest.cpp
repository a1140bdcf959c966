// The desktop ad network: availability after initialisation, idempotent start-up, a video watched to
// its end or closed before it, capping and injected show failures.

#include "engine/platform/RewardedAds.h"

#include <gtest/gtest.h>

namespace
{
using namespace zorvo::platform;

// S cannot be deduced from the argument, so the caller names it. The callback changes a few fields
// of a fresh S and the rest keep their defaults, which lets settings be written inside a call to
// Make.
template <class S, class F> S With(F f)
{
    S s;
    f(s);
    return s;
}

// Turns every callback into one line of a single log, so comparing the whole vector checks the
// order of the calls as well as their content.
struct Recorder : RewardedAdListener
{
    std::vector<std::string> log;
    void OnAvailabilityChanged(bool a) override { log.push_back(a ? "available" : "unavailable"); }
    void OnRewarded(const AdReward& r) override
    {
        log.push_back("rewarded " + r.placementName + " " + r.rewardName + " " + std::to_string(r.amount));
    }
    void OnShowFailed(const std::string& d) override { log.push_back("failed " + d); }
    void OnClosed() override { log.push_back("closed"); }
    void OnEnded() override { log.push_back("ended"); }
};

class SimulatedAdsTest : public ::testing::Test
{
protected:
    // Overwrites whatever showVideo the settings carry. The network keeps pointers into the
    // fixture (this and &recorder), so it must not be used after the fixture is gone. The listener
    // is added before the caller runs Initialize, so the first availability report is logged too.
    std::unique_ptr<SimulatedAdNetwork> Make(SimulatedAdSettings settings = {})
    {
        // No video plays here: the request is stored and the answers are kept, and the test itself
        // decides when the video ends or closes.
        settings.showVideo = [this](const AdVideoRequest& r, AdVideoAnswers a)
        {
            shown.push_back(r);
            // Replaced by each video that reaches the player, so answers belongs to the latest one
            // shown.
            answers = std::move(a);
        };
        auto ads = std::make_unique<SimulatedAdNetwork>(std::move(settings));
        ads->SetClientSideCallbacks(true);
        ads->AddListener(&recorder);
        return ads;
    }
    Recorder recorder;
    std::vector<AdVideoRequest> shown;
    AdVideoAnswers answers;
};

TEST_F(SimulatedAdsTest, AvailabilityIsReportedSoonAfterAnIdempotentStartUp)
{
    auto ads =
        Make(With<SimulatedAdSettings>([](SimulatedAdSettings& s) { s.availabilityDelaySeconds = 1.0; }));
    ads->Initialize("5e0d1b7a");
    // Update takes the current time, not a step. The first call at 3.0 starts the wait, so with a
    // delay of 1.0 nothing is due at 3.9 and the report comes at 4.0.
    ads->Update(3.0);
    ads->Update(3.9);
    EXPECT_TRUE(recorder.log.empty());
    ads->Update(4.0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"available"});
    ads->Initialize("5e0d1b7a"); // the second manager's start-up
    // Long past another full delay, so a start-up that began again would have logged a second line
    // by now.
    ads->Update(10.0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"available"}) << "initialising again changes nothing";
    EXPECT_EQ(ads->InitializeCount(), 2);

    // One fault per key: upper-case letters, seven digits, and a ninth character that is no
    // hexadecimal digit.
    for (const char* bad : {"5E0D1B7A", "5e0d1b7", "5e0d1b7az"})
    {
        SCOPED_TRACE(bad);
        recorder.log.clear();
        auto other = Make();
        other->Initialize(bad);
        other->Update(0.0);
        other->ShowRewardedVideo("MainBonus");
        EXPECT_EQ(recorder.log,
                  (std::vector<std::string>{"unavailable", "failed The video service is not ready."}))
            << "the key is a setting of 8 lowercase hexadecimal digits";
    }
}

TEST_F(SimulatedAdsTest, AWatchedVideoRewardsUnderItsRewardNameThenClosesAndAnEarlyCloseRewardsNothing)
{
    auto ads = Make(With<SimulatedAdSettings>(
        [](SimulatedAdSettings& s)
        {
            s.videoSeconds = 5.0f;
            s.rewardNames = {{"FreeBox", "Refresh"}};
            s.rewardAmount = 3;
        }));
    ads->Initialize("5e0d1b7a");
    ads->Update(0.0);
    // Drops the availability line, so the expected logs below hold only what the videos caused.
    recorder.log.clear();

    ads->ShowRewardedVideo("MainBonus");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].seconds, 5.0f);
    // The refusal must leave the first video alone: the answers used next still reward MainBonus,
    // not FreeBox.
    ads->ShowRewardedVideo("FreeBox");
    EXPECT_EQ(recorder.log.back(), "failed A video is already showing.");
    answers.ended();
    answers.closed();
    // MainBonus has no entry in rewardNames, so the placement's own name stands in as the reward
    // name. FreeBox below has one and yields Refresh.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"failed A video is already showing.", "ended",
                                                      "rewarded MainBonus MainBonus 3", "closed"}));

    recorder.log.clear();
    ads->ShowRewardedVideo("FreeBox");
    answers.ended();
    answers.closed();
    answers.closed(); // a second close of the same video is nothing
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"ended", "rewarded FreeBox Refresh 3", "closed"}))
        << "the reward carries the name configured for the placement";

    recorder.log.clear();
    ads->ShowRewardedVideo("BoxOpen");
    answers.closed();
    EXPECT_EQ(recorder.log, std::vector<std::string>{"closed"}) << "closed before its end: no reward";

    ads->SetPaused(true);
    ads->ShowRewardedVideo("BoxOpen");
    // paused is asked through the stored request, and the same request gives a new answer after
    // SetPaused(false). A player therefore has to keep asking instead of reading it once.
    EXPECT_TRUE(shown.back().paused()) << "the countdown waits while the app is paused";
    ads->SetPaused(false);
    EXPECT_FALSE(shown.back().paused());
}

TEST_F(SimulatedAdsTest, CappedPlacementsAndInjectedFailures)
{
    auto ads = Make(With<SimulatedAdSettings>(
        [](SimulatedAdSettings& s)
        {
            // Capping goes by placement name; Refresh is a placement here, not the reward name of
            // the test above.
            s.cappedPlacements = {"Refresh"};
            // The text is what the listener receives. An empty one still makes the show fail, with
            // the general message in its place.
            s.showFailures = {{"FreeBox", "No fill"}, {"BoxOpen", ""}};
        }));
    ads->Initialize("5e0d1b7a");
    ads->Update(0.0);
    recorder.log.clear();
    EXPECT_TRUE(ads->IsPlacementCapped("Refresh"));
    EXPECT_FALSE(ads->IsPlacementCapped("FreeBox"));
    ads->ShowRewardedVideo("Refresh");
    ads->ShowRewardedVideo("FreeBox");
    ads->ShowRewardedVideo("BoxOpen");
    EXPECT_EQ(recorder.log,
              (std::vector<std::string>{"failed No more videos for now. Try again later.", "failed No fill",
                                        "failed The video could not be shown."}));
    // All three were turned down before showVideo was called.
    EXPECT_TRUE(shown.empty());

    // Built without Make, which would have installed a showVideo.
    SimulatedAdNetwork noPlayer({});
    noPlayer.AddListener(&recorder);
    noPlayer.Initialize("5e0d1b7a");
    recorder.log.clear();
    noPlayer.Update(0.0);
    EXPECT_EQ(recorder.log, std::vector<std::string>{"unavailable"}) << "no way to show a video";
}
} // namespace
