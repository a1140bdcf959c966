/*
 * Tests audio playback mostly on the silent backend, where time passes only through Update, so
 * positions and endings can be checked exactly without a sound card. A source gets a clip and
 * settings, Play asks the current AudioSystem for one of a fixed number of voices, and Update
 * moves the play head until the clip ends or wraps. Further tests cover how priority shares out
 * the voices, which clip paths are accepted, and sources that outlive their system. The last two
 * choose the driver through environment variables, which must be set before the system is built.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace zorvo::audio
{
namespace
{
// A silent clip of `seconds` at 1000 frames per second: lengths come out exact.
ClipPtr MakeClip(double seconds)
{
    // One channel, so samples equal frames: 1.0 second is 1000 samples.
    return std::make_shared<AudioClip>("test", 1000, 1,
                                       std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 0));
}

// The system is built before each test body and outlives the sources declared in it.
class AudioTest : public ::testing::Test
{
protected:
    AudioTest() : audio(Options(4)) {}
    // Static because the constructor calls it while the members are still being set up.
    static AudioOptions Options(int voices)
    {
        AudioOptions options;
        options.backend = AudioOptions::Backend::Silent;
        options.voiceCount = voices;
        options.assetRoots = {ZORVO_BUILD_ASSETS};
        return options;
    }
    // The tests never hand this to a source; it only has to exist as the current system when they
    // call Play.
    AudioSystem audio;
};

struct PlaybackCase
{
    const char* name;
    bool loop;
    float pitch;
    double elapsed; // seconds of real time after Play
    bool playing;   // expected
    double time;    // expected position, when playing
};

// Takes the parameter interface rather than TestWithParam, which would bring in a second Test base
// beside the one from AudioTest.
class SilentPlayback : public AudioTest, public ::testing::WithParamInterface<PlaybackCase>
{
};

// The position is elapsed time times pitch, wrapped at the clip's length when looping. For the
// one-second clip, 1.5 seconds at pitch 0.5 gives 0.75, 0.5 seconds at pitch 2 reaches the end,
// and 3.25 looped seconds leave 0.25.
TEST_P(SilentPlayback, ClipEndsAfterItsLengthOverPitch)
{
    const PlaybackCase& c = GetParam();
    AudioSource source;
    source.SetClip(MakeClip(1.0));
    source.SetLoop(c.loop);
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    audio.Update(c.elapsed);
    EXPECT_EQ(source.IsPlaying(), c.playing);
    if (c.playing)
    {
        EXPECT_NEAR(source.GetTime(), c.time, 1e-9);
    }
    // A clip that has run out must also give its voice back, or later sounds would find none free.
    EXPECT_EQ(audio.GetActiveVoiceCount(), c.playing ? 1 : 0);
}

// Reaching the end exactly already counts as finished; the time of 0 in such cases is never
// compared.
INSTANTIATE_TEST_SUITE_P(Cases, SilentPlayback,
                         ::testing::Values(PlaybackCase{"before_the_end", false, 1.0f, 0.9, true, 0.9},
                                           PlaybackCase{"at_the_end", false, 1.0f, 1.0, false, 0},
                                           PlaybackCase{"loop_wraps", true, 1.0f, 3.25, true, 0.25},
                                           PlaybackCase{"double_pitch_halves", false, 2.0f, 0.5, false, 0},
                                           PlaybackCase{"half_pitch_doubles", false, 0.5f, 1.5, true, 0.75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, PauseHoldsThePlayHeadAndStopEndsIt)
{
    AudioSource source;
    source.SetClip(MakeClip(1.0));
    source.Play();
    audio.Update(0.4);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // These 5 seconds pass while paused and must not count: the head stays at 0.4, and the 0.6
    // after UnPause completes the clip.
    audio.Update(5.0);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.GetTime(), 0.4, 1e-9);
    audio.Update(0.6);
    EXPECT_FALSE(source.IsPlaying());

    source.Play(); // after the end: from the start again
    audio.Update(0.5);
    EXPECT_NEAR(source.GetTime(), 0.5, 1e-9);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.GetActiveVoiceCount(), 0);
}

TEST_F(AudioTest, ChangingTheClipStopsAndPlayWithoutClipDoesNothing)
{
    AudioSource source;
    // No clip is set yet, so Play has to leave the source idle.
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(MakeClip(1.0));
    source.Play();
    source.SetClip(source.GetClip()); // the same clip keeps playing
    EXPECT_TRUE(source.IsPlaying());
    // A different clip object ends playback, and the source waits for a new Play.
    source.SetClip(MakeClip(2.0));
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioPriority, MoreImportantSourcesTakeVoicesFromLessImportantOnes)
{
    AudioOptions options;
    options.backend = AudioOptions::Backend::Silent;
    // Just two voices, so the third Play already has to compete for one.
    options.voiceCount = 2;
    AudioSystem audio(options);
    const ClipPtr clip = MakeClip(10.0);
    AudioSource low, mid, high, lower, equal;
    // A lower number is more important: 0 beats 100, and 200 gives way first.
    const std::vector<std::pair<AudioSource*, int>> priorities = {
        {&low, 200}, {&mid, 100}, {&high, 0}, {&lower, 150}, {&equal, 100}};
    for (const auto& [source, priority] : priorities)
    {
        source->SetClip(clip);
        source->SetPriority(priority);
    }
    // Low (200) and mid (100) fill both voices. High (0) then replaces low, which leaves 100 as
    // the weakest; 150 is worse and the other 100 only equal, so neither gets in.
    low.Play();
    mid.Play();
    high.Play();  // takes the least important voice
    lower.Play(); // less important than both: not played
    equal.Play(); // equal is not enough to take a voice
    EXPECT_FALSE(low.IsPlaying());
    EXPECT_TRUE(mid.IsPlaying());
    EXPECT_TRUE(high.IsPlaying());
    EXPECT_FALSE(lower.IsPlaying());
    EXPECT_FALSE(equal.IsPlaying());

    mid.Stop(); // a free voice goes to anyone
    // The same source was refused above; its priority has not changed, only a voice has become
    // free.
    lower.Play();
    EXPECT_TRUE(lower.IsPlaying());
}

TEST_F(AudioTest, GeneratedClipsResolveByResourcePathAndAreCached)
{
    const ClipPtr clip = audio.LoadClip("090.Sound/040.Effect/SELECT");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->GetLength(), 0.0);
    EXPECT_EQ(clip->GetName(), "090.Sound/040.Effect/SELECT");
    // Compares pointers, so the second load must return the very same clip object.
    EXPECT_EQ(audio.LoadClip("090.Sound/040.Effect/SELECT"), clip);
    // The extension may be given too; only the length is compared, so this need not be the same
    // object.
    EXPECT_EQ(audio.LoadClip("090.Sound/040.Effect/SELECT.wav")->GetFrameCount(), clip->GetFrameCount());
}

TEST_F(AudioTest, PathsOutsideTheRootsAreRefusedAndMissingClipsWarnOnce)
{
    std::vector<std::string> warnings;
    // The capture refers to the local vector, so it has to be removed before the test returns.
    log::SetCapture(
        [&](log::Level level, std::string_view text)
        {
            if (level == log::Level::Warning)
                warnings.emplace_back(text);
        });
    // In turn: an empty name, a climb out at the start, an absolute path, a climb in the middle, a
    // "." step, and backslashes as separators.
    for (const char* path : {"", "../090.Sound/040.Effect/SELECT", "/etc/hostname", "090.Sound/../../x",
                             "090.Sound/./040.Effect/SELECT", "090.Sound\\040.Effect\\SELECT"})
    {
        EXPECT_FALSE(audio.ResolveClipPath(path)) << path;
        EXPECT_EQ(audio.LoadClip(path), nullptr) << path;
    }
    // Drops whatever the refused paths logged, so the count below covers the missing clip alone:
    // two loads, one warning.
    warnings.clear();
    EXPECT_EQ(audio.LoadClip("090.Sound/040.Effect/NO_SUCH_CLIP"), nullptr);
    EXPECT_EQ(audio.LoadClip("090.Sound/040.Effect/NO_SUCH_CLIP"), nullptr);
    log::SetCapture({});
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AudioTest, ALinkOutOfTheRootsIsRefusedAndOutsideNamesAreLoggedPrintably)
{
    namespace fs = std::filesystem;
    const fs::path dir = test::FreshTestFolder("zorvo-audio");
    const fs::path root = dir / "root";
    const fs::path outside = dir / "outside";
    fs::create_directories(root / "090.Sound" / "040.Effect");
    fs::create_directories(outside);
    // Must be resolved while the built assets are still the root; SetAssetRoots below replaces
    // them.
    const auto select = audio.ResolveClipPath("090.Sound/040.Effect/SELECT");
    ASSERT_TRUE(select);
    fs::copy_file(*select, outside / "SECRET.wav");
    // The counterpart to the link: a plain file in the same folder has to resolve, which shows
    // that the new root works and ESCAPE is refused for where it leads.
    fs::copy_file(*select, root / "090.Sound" / "040.Effect" / "INSIDE.wav");
    fs::create_symlink(outside / "SECRET.wav", root / "090.Sound" / "040.Effect" / "ESCAPE.wav");
    audio.SetAssetRoots({root});
    EXPECT_TRUE(audio.ResolveClipPath("090.Sound/040.Effect/INSIDE"));
    EXPECT_FALSE(audio.ResolveClipPath("090.Sound/040.Effect/ESCAPE")) << "a link may not leave the roots";

    std::vector<std::string> lines;
    log::SetCapture([&](log::Level, std::string_view text) { lines.emplace_back(text); });
    // The name carries a terminal escape and a line break, which must not reach the log line as
    // raw characters.
    EXPECT_EQ(audio.LoadClip("090.Sound/\x1b[31mBGM\n"), nullptr);
    log::SetCapture({});
    // Fatal on purpose, since the next checks read the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\x1b'), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    fs::remove_all(dir);
}

TEST(AudioLifetime, SourcesOutlivingTheSystemFallSilent)
{
    auto audio = std::make_unique<AudioSystem>(AudioOptions{AudioOptions::Backend::Silent, 2, {}});
    AudioSource source;
    source.SetClip(MakeClip(1.0));
    source.Play();
    // Destroys the system while the source still holds a started clip; from here on the source
    // must not reach for it.
    audio.reset();
    EXPECT_EQ(AudioSystem::Current(), nullptr);
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Settings live in the source itself, so they can be changed and read back with no system
    // present.
    source.SetVolume(0.5f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.5f);
}

TEST(AudioBackendChoice, DummyDriverMeansSilent)
{
    // The last argument overwrites a value already set. The variable stays set for the whole
    // process, so the mixer test sets its own.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem audio;
    EXPECT_TRUE(audio.IsSilent());
    EXPECT_EQ(audio.GetBackendName(), "silent");
}
// SDL's "disk" driver mixes into a file: the real mixer path (conversion, pitch, channels) without a
// sound card. Only states are checked, never how long anything took.
TEST(AudioMixer, DiskDriverPlaysThroughTheMixer)
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The mixed sound is written to the null device, so nothing is left on disk.
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    AudioOptions options;
    options.backend = AudioOptions::Backend::Device;
    options.assetRoots = {ZORVO_BUILD_ASSETS};
    AudioSystem audio(options);
    // Asking for a device can still end in the silent backend, and the checks below would then say
    // nothing about the mixer.
    if (audio.IsSilent())
        GTEST_SKIP() << "SDL has no disk audio driver here";
    AudioSource source;
    source.SetClip(audio.LoadClip("090.Sound/000.BGM/LOBBY"));
    source.SetLoop(true);
    // A pitch other than 1 makes the mixer path change the playback rate instead of passing the
    // clip through.
    source.SetPitch(1.5f);
    source.Play();
    audio.Update(0.02);
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(audio.GetActiveVoiceCount(), 0);
}
} // namespace
} // namespace zorvo::audio
