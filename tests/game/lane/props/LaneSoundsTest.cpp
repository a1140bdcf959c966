// The ball's and the pins' clip choices (power bands, contact levels) and the generated clips behind
// every name they can ask for.

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/props/BallSoundMgr.h"
#include "game/lane/props/PinSoundMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvo
{
namespace
{
// Checks which clips the ball and pin players choose for a given power and contact count, and that
// the audio system can resolve each of those names to a generated clip. The fixture adds a silent
// audio system, reading the built assets, on top of the runtime. The tests then compare the
// players' answers with tables that sit on both sides of the band edges. A test that needs its own
// tuning must pass a config to UseGame before it asks the players, because the thresholds come
// from there. The last test also plays a gutter sound and inspects the audio source afterwards.
class LaneSoundsTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        audio::AudioOptions options;
        // Even without audible output this backend has to keep clips and play state, since the
        // last test reads IsPlaying and the clip's name.
        options.backend = audio::AudioOptions::Backend::Silent;
        options.assetRoots = {ZORVO_BUILD_ASSETS};
        audio = std::make_unique<audio::AudioSystem>(options);
    }
    void TearDown() override
    {
        // The audio system is released after the base teardown, the reverse of SetUp, so it
        // outlives whatever the runtime takes down.
        RuntimeTest::TearDown();
        audio.reset();
    }
    // The game tuning the players read, for the rest of the test.
    static void UseGame(const ZorvoSOGameConfig& game)
    {
        auto* config = SceneObject::Create("Config")->AddComponent<ZorvoConfig>();
        // The tuning is copied into a const object, so changing the caller's config after this
        // call has no effect on the players.
        config->gameValue = std::make_shared<const ZorvoSOGameConfig>(game);
    }

    std::unique_ptr<audio::AudioSystem> audio;
};

TEST_F(LaneSoundsTest, TheBallsClipFollowsThePowerBandsAndTheBallKind)
{
    using B = eSOUND_BALL;
    struct Case
    {
        float power;
        B roll, bounce, cushion;
    };
    // Each inner edge is tried from both sides: 0.329 is still slow and 0.33 already middle, 0.659
    // is middle and 0.66 fast. A band therefore includes its lower bound and excludes its upper
    // one.
    const Case cases[] = {
        {0.0f, B::ROLL_SLOW, B::ROLL_SLOW_BOUNCE, B::CUSHION_SLOW},
        {0.329f, B::ROLL_SLOW, B::ROLL_SLOW_BOUNCE, B::CUSHION_SLOW},
        {0.33f, B::ROLL_MIDDLE, B::ROLL_MIDDLE_BOUNCE, B::CUSHION_MIDDLE},
        {0.659f, B::ROLL_MIDDLE, B::ROLL_MIDDLE_BOUNCE, B::CUSHION_MIDDLE},
        {0.66f, B::ROLL_FAST, B::ROLL_FAST_BOUNCE, B::CUSHION_FAST},
        {1.0f, B::ROLL_FAST, B::ROLL_FAST_BOUNCE, B::CUSHION_FAST},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(BallSoundMgr::RollSound(c.power, eBALL_TYPE::STRAIGHT), c.roll) << c.power;
        EXPECT_EQ(BallSoundMgr::RollSound(c.power, eBALL_TYPE::POWER), c.roll) << c.power;
        EXPECT_EQ(BallSoundMgr::RollSound(c.power, eBALL_TYPE::BOUNCE), c.bounce) << c.power;
        EXPECT_EQ(BallSoundMgr::CushionSound(c.power), c.cushion) << c.power;
    }
    // The gutter splits at the tuning's speed bounds.
    ZorvoSOGameConfig config = ZorvoConfig::GAME();
    // Bounds other than 0.33 and 0.66 prove that the gutter reads the tuning: 0.89 is still middle
    // here, where a roll would long be fast.
    config.fStandardSpeed_Slow = 0.2f;
    config.fStandardSpeed_Middle = 0.9f;
    UseGame(config);
    EXPECT_EQ(BallSoundMgr::GutterSound(0.19f), B::GUTTER_SLOW);
    EXPECT_EQ(BallSoundMgr::GutterSound(0.2f), B::GUTTER_MIDDLE);
    EXPECT_EQ(BallSoundMgr::GutterSound(0.89f), B::GUTTER_MIDDLE);
    EXPECT_EQ(BallSoundMgr::GutterSound(0.9f), B::GUTTER_FAST);
}

TEST_F(LaneSoundsTest, ThePinCrashLevelCountsContactsInStepsOfTheSpeedClassesCount)
{
    ZorvoSOGameConfig config;
    // Each speed class gets a different step, so using the wrong class's count would give a wrong
    // level.
    config.iCollisionCountForIncreaseLevel_Slow = 2;
    config.iCollisionCountForIncreaseLevel_Middle = 3;
    config.iCollisionCountForIncreaseLevel_Fast = 4;
    UseGame(config);
    const PinSoundMgr& pins = PinSoundMgr::Instance();
    struct Case
    {
        float power;
        int hits;
        const char* clip;
    };
    // The level is 1 + hits / step in whole numbers, held at 5. At middle power 8 hits give 8 / 3
    // = 2, so level 3, and 400 hits stay at level 5; at fast power 15 / 4 = 3 gives level 4 and 16
    // / 4 = 4 gives level 5.
    const Case cases[] = {
        {0.5f, 0, "Middle_level1"},   {0.5f, 2, "Middle_level1"},  {0.5f, 3, "Middle_level2"},
        {0.5f, 8, "Middle_level3"},   {0.5f, 11, "Middle_level4"}, {0.5f, 12, "Middle_level5"},
        {0.5f, 400, "Middle_level5"}, {0.1f, 1, "Slow_level1"},    {0.1f, 2, "Slow_level2"},
        {0.1f, 8, "Slow_level5"},     {0.33f, 3, "Middle_level2"}, {0.66f, 15, "Fast_level4"},
        {1.0f, 16, "Fast_level5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pins.PinSoundName(c.power, c.hits), c.clip) << c.power << " x " << c.hits;
}

TEST_F(LaneSoundsTest, EveryClipTheLanePlayersAskForIsGeneratedAndPlays)
{
    // Walking the enum itself means that a sound added to it without a clip fails here.
    for (const std::string_view name : EnumNames(eSOUND_BALL{}))
        EXPECT_TRUE(audio->ResolveClipPath(std::string(BallSoundMgr::kFolder) + std::string(name))) << name;
    const PinSoundMgr& pins = PinSoundMgr::Instance();
    for (const std::string& speed : pins.m_arrSpeedString)
        for (const std::string& level : pins.m_arrHitLevelString)
            EXPECT_TRUE(audio->ResolveClipPath(std::string(PinSoundMgr::kFolder) + speed + "_" + level))
                << speed << "_" << level;

    BallSoundMgr& ball = BallSoundMgr::Instance();
    EXPECT_EQ(ball.GetSceneObject().GetName(), "BallSoundMgr");
    EXPECT_EQ(ball.GetAudioSource().GetPriority(), 1);
    EXPECT_EQ(PinSoundMgr::Instance().GetAudioSource().GetPriority(), 0);
    ball.PlayBallGutter(1.0f);
    Step(2);
    ASSERT_TRUE(ball.GetAudioSource().GetClip());
    EXPECT_EQ(ball.GetAudioSource().GetClip()->GetName(), "090.Sound/010.Ball/GUTTER_FAST");
    EXPECT_TRUE(ball.GetAudioSource().IsPlaying());
    EXPECT_FALSE(ball.GetAudioSource().GetLoop()) << "one shot";
}
} // namespace
} // namespace zorvo
