/*
 * Drives the music, effect and ambience players in a running test runtime and checks, frame by
 * frame, what their audio sources do. The fixture adds an audio system that is updated at the
 * start of a frame; a test then calls a player or raises an event, steps frames, and reads back
 * clip, volume, loop flag and priority. Sound requests are followed by a step, because playback is
 * checked from the next frame on. Preferences, the training query and the event bus are reached
 * statically, so a test puts its own values in place before it acts.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/GameRandom.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/BGMSoundMgr.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zorvo
{
namespace
{
// A running game with silent audio on the generated clips and preferences in memory.
class SoundPlayersTest : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        // Must come first: the hook below is added to the runtime that the base fixture provides.
        RuntimeTest::SetUp();
        platform::GameRandom::Seed(7); // the ambience draws its waits from the game's generator
        PrefsMgr::UseStore(nullptr);
        audio::AudioOptions options;
        options.backend = audio::AudioOptions::Backend::Silent;
        options.assetRoots = {ZORVO_BUILD_ASSETS};
        audio = std::make_unique<audio::AudioSystem>(options);
        // The hook reaches the audio system through `this`, so `audio` has to stay set for as long
        // as frames can run. It is fed unscaled time, which keeps sound going whatever the time
        // scale is.
        runtime->AddHook(FramePoint::BeginFrame,
                         [this] { audio->Update(runtime->GetClock().UnscaledDeltaTime()); });
        // The query is static and would carry over from one test to the next, so it is emptied
        // here and again in TearDown.
        EnvironmentSoundMgr::SetTrainingGameQuery({});
    }
    void TearDown() override
    {
        // The base is taken down before `audio` is reset, so anything it still runs or destroys
        // finds the audio system alive.
        RuntimeTest::TearDown();
        audio.reset();
        EnvironmentSoundMgr::SetTrainingGameQuery({});
    }
    // A source without a clip gives an empty name instead of a null access.
    static std::string ClipOf(const SoundMgr& player)
    {
        const audio::ClipPtr& clip = player.GetAudioSource().GetClip();
        return clip ? clip->GetName() : "";
    }
    // True only if the source is sounding and its clip is the player's own folder path followed by
    // `name`. A clip of the same name from another folder does not count.
    static bool Plays(const SoundMgr& player, std::string_view name)
    {
        return player.GetAudioSource().IsPlaying() &&
               ClipOf(player) == player.GetPathSoundClip() + std::string(name);
    }
    double Now() const { return runtime->GetClock().GetTimeD(); }
    // Steps frames until `done` holds (at most `seconds` of game time); the time it took.
    double StepUntil(const std::function<bool()>& done, double seconds)
    {
        const double start = Now();
        // The condition is tested before each step, so one that already holds returns 0. After a
        // timeout the result is at least `seconds`, which is why callers pass a limit above the
        // upper bound they check, such as 12 against 10.05.
        while (!done() && Now() - start < seconds)
            Step();
        return Now() - start;
    }

    std::unique_ptr<audio::AudioSystem> audio;
};

// Looks up folder + name for each name that EnumNames lists for E. EXPECT instead of ASSERT keeps
// the loop going, so a single run reports all missing clips, each with its path.
template <class E> void ExpectEveryMemberResolves(const audio::AudioSystem& audio, std::string_view folder)
{
    for (const std::string_view name : EnumNames(E{}))
        EXPECT_TRUE(audio.ResolveClipPath(std::string(folder) + std::string(name))) << folder << name;
}

TEST_F(SoundPlayersTest, EveryEnumeratedSoundHasAGeneratedClip)
{
    ExpectEveryMemberResolves<eSOUND_BGM>(*audio, BGMSoundMgr::kFolder);
    ExpectEveryMemberResolves<eEFFECT_SOUND>(*audio, EffectSoundMgr::kFolder);
    ExpectEveryMemberResolves<eSOUND_ENVIRONMENT>(*audio, EnvironmentSoundMgr::kFolder);
}

TEST_F(SoundPlayersTest, PlayersHaveTheirObjectsPrioritiesAndLifetimes)
{
    EXPECT_EQ(BGMSoundMgr::Instance().GetAudioSource().GetPriority(), 100);
    EXPECT_EQ(EffectSoundMgr::Instance().GetAudioSource().GetPriority(), 9);
    EXPECT_EQ(EnvironmentSoundMgr::Instance().GetAudioSource().GetPriority(), 10);
    EXPECT_EQ(&BGMSoundMgr::Instance(), &BGMSoundMgr::Instance());
    for (const char* name : {"BGMSoundMgr", "EffectSoundMgr", "EnvironmentSoundMgr"})
        EXPECT_NE(runtime->FindObject(name), nullptr) << name;

    runtime->RegisterScene("next", [](Scene&) {});
    // A Single load replaces the current scene. Music and effects outlive it, while the ambience
    // player goes away with its scene.
    runtime->LoadScene("next", LoadSceneMode::Single);
    Step();
    // The `instance` fields are read directly because Instance() makes a new player when there is
    // none, as the last line of this test relies on.
    EXPECT_TRUE(BGMSoundMgr::instance);
    EXPECT_TRUE(EffectSoundMgr::instance);
    EXPECT_FALSE(EnvironmentSoundMgr::instance);
    EXPECT_EQ(EnvironmentSoundMgr::Instance().GetSceneObject().GetScene(), runtime->GetScene("next"));
}

TEST_F(SoundPlayersTest, TwoEffectCallsInOneFrameOnlyTheSecondPlaysOneFrameLater)
{
    EffectSoundMgr& fx = EffectSoundMgr::Instance();
    fx.PlaySound(eEFFECT_SOUND::SELECT, false);
    fx.PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
    // Neither request has started anything yet. The second one replaces the first while both wait
    // for the next frame.
    EXPECT_FALSE(fx.GetAudioSource().IsPlaying());
    Step();
    EXPECT_TRUE(Plays(fx, "CHANNEL_BET"));
    // A single voice proves that SELECT is not sounding underneath CHANNEL_BET.
    EXPECT_EQ(audio->GetActiveVoiceCount(), 1);
}

struct SwitchCase
{
    const char* name;
    std::string_view switchKey;
    std::string_view volumeKey;
    std::function<SoundMgr&()> play; // plays something on one player and returns it
    // Expected state after the switch is set to 0 and the sound is requested again.
    bool playsWhenOff;
};

class SoundSwitches : public SoundPlayersTest, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SoundSwitches, SwitchDecidesAndStoredVolumeApplies)
{
    const SwitchCase& c = GetParam();
    // Stored before the player is asked to play, so the request itself has to pick the volume up.
    // The source must show exactly 0.4, with no further factor for these sounds.
    PrefsMgr::Instance().SetFloat(c.volumeKey, 0.4f);
    SoundMgr& player = c.play();
    Step();
    EXPECT_TRUE(player.GetAudioSource().IsPlaying());
    EXPECT_FLOAT_EQ(player.GetAudioSource().GetVolume(), 0.4f);

    // The first request ran without the switch being written, so an unset switch counts as on. Now
    // it is off, and a second request shows whether the player obeys it.
    PrefsMgr::Instance().SetInt(c.switchKey, 0);
    c.play();
    Step();
    EXPECT_EQ(player.GetAudioSource().IsPlaying(), c.playsWhenOff);
}

// The lambdas spell out SoundMgr& because a deduced return type would be a value, not a reference
// to the player. Ambience and effects share one switch key, yet only the ambience falls silent
// when it is 0.
INSTANTIATE_TEST_SUITE_P(
    Players, SoundSwitches,
    ::testing::Values(SwitchCase{"music", PrefsMgr::strVolumnBGMOn, PrefsMgr::strVolumnBGM,
                                 []() -> SoundMgr&
                                 {
                                     BGMSoundMgr::Instance().PlaySound(eSOUND_BGM::LOBBY, true);
                                     return BGMSoundMgr::Instance();
                                 },
                                 false},
                      SwitchCase{"ambience", PrefsMgr::strVolumnFXOn, PrefsMgr::strVolumnFX,
                                 []() -> SoundMgr&
                                 {
                                     EnvironmentSoundMgr::Instance().PlaySound(eSOUND_ENVIRONMENT::STRIKE,
                                                                               false);
                                     return EnvironmentSoundMgr::Instance();
                                 },
                                 false},
                      SwitchCase{"effects_ignore_the_switch", PrefsMgr::strVolumnFXOn, PrefsMgr::strVolumnFX,
                                 []() -> SoundMgr&
                                 {
                                     EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::TICK_TOCK, true);
                                     return EffectSoundMgr::Instance();
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MusicNameCase
{
    const char* name;
    const char* music;
    bool plays;
};

class MusicNames : public SoundPlayersTest, public ::testing::WithParamInterface<MusicNameCase>
{
};

TEST_P(MusicNames, StageMusicByNameAndNoneStopsWithoutTouchingTheVolume)
{
    BGMSoundMgr& bgm = BGMSoundMgr::Instance();
    bgm.PlaySound(eSOUND_BGM::LOBBY, true);
    Step();
    // Sets the source to 0.6 directly, a value that a later volume change by the player would
    // overwrite.
    bgm.OnVolumnChanged(0.6f);
    bgm.PlayBGMSound(GetParam().music, true);
    Step();
    EXPECT_EQ(Plays(bgm, GetParam().music), GetParam().plays);
    if (!GetParam().plays)
    {
        // A false Plays() would also fit LOBBY still running, so silence is checked separately: a
        // name that cannot be played must still end the previous music.
        EXPECT_FALSE(bgm.GetAudioSource().IsPlaying());
    }
    // Going through string_view compares the characters and not the pointers.
    if (std::string_view(GetParam().music) == BGMSoundMgr::kNoMusic)
    {
        EXPECT_FLOAT_EQ(bgm.GetAudioSource().GetVolume(), 0.6f);
    }
}

// The last name is a relative path to an effect, not a bare file name; the player must stop and
// not follow it.
INSTANTIATE_TEST_SUITE_P(Names, MusicNames,
                         ::testing::Values(MusicNameCase{"stage", "STAGE2", true},
                                           MusicNameCase{"none", "NONE", false},
                                           MusicNameCase{"missing_file", "STAGE99", false},
                                           MusicNameCase{"not_a_plain_name", "../040.Effect/SELECT", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FadeCase
{
    const char* name;
    // Starts the fade, either by a direct call on the player or by an event that the player
    // listens to.
    std::function<void(BGMSoundMgr&)> act;
    float target; // share of the stored music volume 0.5
};

class MusicFades : public SoundPlayersTest, public ::testing::WithParamInterface<FadeCase>
{
};

// Worked case "throw": the stored volume is 0.5, so the target is 0.3 * 0.5 = 0.15. Starting from
// 0.25, the source must be at 0.20 after half a second and at 0.15 after a full one.
TEST_P(MusicFades, FadeLinearlyForOneSecondToTheTarget)
{
    PrefsMgr::Instance().SetVolumnBGM(0.5f);
    BGMSoundMgr& bgm = BGMSoundMgr::Instance();
    bgm.PlaySound(eSOUND_BGM::LOBBY, true);
    // The start value lies between the targets 0, 0.15 and 0.5, so the cases cover fading down as
    // well as up.
    bgm.OnVolumnChanged(0.25f);
    Step();
    GetParam().act(bgm);
    const float target = GetParam().target * 0.5f;
    Step(24); // 0.5 s including the call's own frame time
    EXPECT_NEAR(bgm.GetAudioSource().GetVolume(), 0.25f + (target - 0.25f) * 0.5f, 1e-4f);
    Step(26); // one frame of slack for the float sum of frame times
    // Compared exactly: the fade has to end on the target itself, not on a sum with a rounding
    // error.
    EXPECT_EQ(bgm.GetAudioSource().GetVolume(), target);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, MusicFades,
    ::testing::Values(
        FadeCase{"loading", [](BGMSoundMgr& b) { b.ReduceVolumn(); }, 0.0f},
        FadeCase{"throw", [](BGMSoundMgr& b) { b.ReduceVolumn_ThrowBowl(); }, 0.3f},
        FadeCase{"recover", [](BGMSoundMgr& b) { b.RecoverVolumn(); }, 1.0f},
        FadeCase{"tremors_on",
                 [](BGMSoundMgr&) { WyEventListener::Broadcast("EVENT_LAST_FRAME_TREMORS", {true}); }, 0.3f},
        FadeCase{"tremors_off",
                 [](BGMSoundMgr&) { WyEventListener::Broadcast("EVENT_LAST_FRAME_TREMORS", {false}); },
                 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundPlayersTest, AReactionReturnsToTheAmbienceAfterItsLength)
{
    PrefsMgr::Instance().SetVolumnFX(0.8f);
    EnvironmentSoundMgr& env = EnvironmentSoundMgr::Instance();
    // The length is taken from the clip, so the test holds for whatever length the generated file
    // has.
    const double length = audio->LoadClip("090.Sound/030.Environment/STRIKE")->GetLength();
    env.PlaySound(eSOUND_ENVIRONMENT::STRIKE, false);
    Step();
    EXPECT_TRUE(Plays(env, "STRIKE"));

    const double played = StepUntil([&] { return !env.GetAudioSource().IsPlaying(); }, 10);
    EXPECT_NEAR(played, length, 0.03);
    // The first recording comes 5 to 10 s after the return, at 70 % of the effects volume.
    const double wait = StepUntil([&] { return Plays(env, "DEFAULT"); }, 12);
    // Measured from the moment the reaction ended. The upper bound leaves 0.05 s, two and a half
    // frames, for the granularity of stepping.
    EXPECT_GE(wait, 5.0);
    EXPECT_LE(wait, 10.05);
    // 0.7 * 0.8 gives 0.56; STRIKE, by contrast, plays at the full stored volume.
    EXPECT_FLOAT_EQ(env.GetAudioSource().GetVolume(), 0.7f * 0.8f);
    // ... and fades out from 6.3 s to 7.3 s after it started.
    Step(6.3 / 0.02 + 52);
    // About 367 frames of 0.02 s have passed, some 7.34 s, just beyond the end of the fade.
    EXPECT_FLOAT_EQ(env.GetAudioSource().GetVolume(), 0.0f);
}

TEST_F(SoundPlayersTest, DefaultSoundImmediatePlaysAtOnceAndKeepsTheLoopGoing)
{
    EnvironmentSoundMgr& env = EnvironmentSoundMgr::Instance();
    env.PlayDefaultSoundImmediate();
    Step();
    EXPECT_TRUE(Plays(env, "DEFAULT"));
    // A running routine means that later recordings will follow the immediate one.
    EXPECT_GT(env.CountRunningRoutines(), 0u);
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    // No step in between: the idle event silences the source and ends the routines within the
    // raise.
    EXPECT_FALSE(env.GetAudioSource().IsPlaying());
    EXPECT_EQ(env.CountRunningRoutines(), 0u);
}

TEST_F(SoundPlayersTest, TremorsLoopAtTopPriorityAndEndWithoutAnImmediateDefault)
{
    EnvironmentSoundMgr& env = EnvironmentSoundMgr::Instance();
    WyEventListener::Broadcast("EVENT_LAST_FRAME_TREMORS", {true});
    Step();
    EXPECT_TRUE(Plays(env, "TREMORS"));
    EXPECT_TRUE(env.GetAudioSource().GetLoop());
    EXPECT_EQ(env.GetAudioSource().GetPriority(), 0);

    WyEventListener::Broadcast("EVENT_LAST_FRAME_TREMORS", {false});
    // The usual priority is back as soon as the raise returns, without waiting for a frame.
    EXPECT_EQ(env.GetAudioSource().GetPriority(), 10);
    // 4 s is below the shortest wait of 5 s, so silence is certain here and only the routine count
    // shows that the loop lives.
    Step(200); // 4 s: the loop is running, its first recording still to come
    EXPECT_FALSE(env.GetAudioSource().IsPlaying());
    EXPECT_GT(env.CountRunningRoutines(), 0u);

    env.PlayDefaultSoundImmediate(); // the tension loop's flag does not make DEFAULT loop
    Step();
    EXPECT_TRUE(Plays(env, "DEFAULT"));
    EXPECT_FALSE(env.GetAudioSource().GetLoop());
}

struct EndGameCase
{
    const char* name;
    int state;
    bool training;
    bool stops;
};

class AmbienceAtTheEnd : public SoundPlayersTest, public ::testing::WithParamInterface<EndGameCase>
{
};

TEST_P(AmbienceAtTheEnd, EndOfAGameSilencesTheAlleyThreeSecondsLaterUnlessTraining)
{
    const EndGameCase& c = GetParam();
    // The flag is copied into the lambda, since the query is kept in static state beyond this
    // statement.
    EnvironmentSoundMgr::SetTrainingGameQuery([training = c.training] { return training; });
    EnvironmentSoundMgr& env = EnvironmentSoundMgr::Instance();
    env.PlayDefaultSoundImmediate();
    Step();
    WyEventListener::Broadcast("EVENT_GM_STATE_ENTER", {c.state});
    Step(145); // 2.9 s
    EXPECT_TRUE(env.GetAudioSource().IsPlaying());
    // 145 + 10 frames make 3.1 s, so the two checks enclose the 3 s mark. DEFAULT starts fading
    // only at 6.3 s and cannot fall silent by itself in this span.
    Step(10);
    EXPECT_EQ(env.GetAudioSource().IsPlaying(), !c.stops);
    // When the ambience stops, its routines must end too, or a later recording would break the
    // silence.
    EXPECT_EQ(env.CountRunningRoutines() == 0, c.stops);
}

// Covers the end state with and without training, and one other state that must leave the ambience
// alone.
INSTANTIATE_TEST_SUITE_P(
    States, AmbienceAtTheEnd,
    ::testing::Values(EndGameCase{"end_game", EnvironmentSoundMgr::kLaneStateEndGame, false, true},
                      EndGameCase{"end_game_training", EnvironmentSoundMgr::kLaneStateEndGame, true, false},
                      EndGameCase{"end_frame", 18, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
} // namespace zorvo
