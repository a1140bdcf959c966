// Writes every sound clip the game loads, as 16-bit mono WAV files, under <out>/090.Sound/...
//
//   zorvo_soundgen <assets-out-dir>
//
// Run by the build. Each clip name below is one the sound players ask for; a test checks that every
// name in the game's sound enumerations resolves, and `zorvo --check-data` that every music name of
// the stage table does, so this list, the enumerations and the tables cannot drift apart unnoticed.
// Randomness is seeded from the clip's path: the output is the same on every run.

#include "tools/soundgen/LaneSounds.h"
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace soundgen;

namespace
{
// One output file and the recipe for its samples. A recipe runs later on a worker thread, so it
// may hold only captured copies and the Rng it is handed, nothing shared.
struct Clip
{
    // Starts with "090.Sound/", which Catalogue puts in front. The whole string seeds the Rng, so
    // renaming a clip changes its random detail as well as its file name.
    std::string path; // relative to the assets root, without ".wav"
    std::function<Buffer(Rng&)> make;
};

// ---- shared pieces ------------------------------------------------------------------------------

// People talking at the alley: bands of noise breathing slowly plus snatches of voices.
void AddMurmur(Buffer& out, Rng& rng, double start, double duration, double amp)
{
    static constexpr std::array<double, 5> kBands = {280, 450, 700, 1100, 1800};
    for (const double band : kBands)
    {
        // Each band has its own filter, level and noise, so the five swell independently instead
        // of pulsing as one.
        Biquad filter = Biquad::BandPass(band, 1.5);
        double level = rng.Unit(), target = rng.Unit();
        const auto first = static_cast<int64_t>(start * kRate);
        const auto frames = static_cast<int64_t>(duration * kRate);
        for (int64_t i = 0; i < frames; ++i)
        {
            // Every 4410 frames the band picks a new loudness, and the next line moves the level
            // 0.04% of the remaining gap per frame. The steps in the target are therefore heard as
            // slow breathing, not as jumps.
            if (i % 4410 == 0)
                target = rng.Range(0.3, 1.0);
            level += (target - level) * 0.0004;
            out.Add(first + i, amp * 0.6 * level * filter.Process(rng.Signed()));
        }
    }
    // No snatch lasts longer than 0.4 s and none starts in the last 0.4 s, so each one ends inside
    // the murmur. A duration of 0.4 s or less gets no voices.
    for (double t = start; t < start + duration - 0.4; t += rng.Range(0.15, 0.5))
    {
        static constexpr std::array<std::array<double, 2>, 4> kVowels = {
            {{800, 1200}, {500, 1800}, {350, 800}, {600, 1000}}};
        // Unit() stays below 1, so the index runs from 0 to 3 and cannot step past the table.
        const auto& vowel = kVowels[static_cast<size_t>(rng.Unit() * kVowels.size())];
        const double f = rng.Range(110, 240);
        AddVoice(out, t, rng.Range(0.15, 0.4), f, f * rng.Range(0.9, 1.1), amp * 0.05, vowel[0], vowel[1]);
    }
}

// `claps` is the average number per second: the gap factor 0.2 to 1.8 averages 1, so 20 claps
// gives gaps of 10 to 90 ms. It must be positive, because the gap is divided by it and has to move
// time forward.
void AddApplause(Buffer& out, Rng& rng, double start, double duration, double claps, double amp)
{
    for (double t = start; t < start + duration; t += rng.Range(0.2, 1.8) / claps)
    {
        // Falls in a straight line from 1 to 0, so the applause thins out by loudness while the
        // rate of clapping stays the same.
        const double fade = 1.0 - (t - start) / duration;
        AddClap(out, rng, t, amp * fade * rng.Range(0.4, 1.0));
    }
}

// A crowd's reaction: `intensity` 0 (polite) to 4 (on their feet); a falling glide for groans.
Buffer Crowd(Rng& rng, double seconds, double intensity, bool groan)
{
    Buffer out(seconds, false);
    AddMurmur(out, rng, 0, seconds, 0.15);
    // The product is cut to a whole number: intensity 2.5 gives 12.5, hence 12 extra voices and 18
    // in all.
    const int voices = 6 + static_cast<int>(intensity * 5);
    for (int v = 0; v < voices; ++v)
    {
        // Half the voices, on average, take a low register and half a high one, with a gap between
        // the two.
        const double f = rng.Unit() < 0.5 ? rng.Range(130, 200) : rng.Range(220, 330);
        // The ratio of end pitch to start pitch: a groan sinks to 65-80% of where it began, a
        // cheer rises by 5-25%.
        const double glide = groan ? rng.Range(0.65, 0.8) : rng.Range(1.05, 1.25);
        const double f1 = groan ? 700 : (rng.Unit() < 0.5 ? 800 : 550);
        const double f2 = groan ? 1000 : (rng.Unit() < 0.5 ? 1250 : 1800);
        // Starts are scattered over a quarter of a second so the crowd does not shout in unison.
        // Voices grow by 0.25 s per step of intensity, up to 2.4 s at intensity 4, so a livelier
        // crowd needs a longer clip to hold them.
        AddVoice(out, rng.Range(0.0, 0.25), rng.Range(0.9, 1.4) + 0.25 * intensity, f, f * glide, 0.09, f1,
                 f2);
    }
    // A groan gets no clapping. Otherwise the rate climbs from 20 claps a second at intensity 0 to
    // 92 at intensity 4.
    if (!groan)
        AddApplause(out, rng, 0.1, seconds - 0.2, 20 + 18 * intensity, 0.35);
    // Whistles start at intensity 2: 2.0 and 2.5 give one, 3.2 gives two and 4.0 gives three.
    // Below 2 the loop does not run.
    for (int w = 0; w < static_cast<int>(intensity) - 1; ++w)
    {
        // A whistle is two sweeps, up and then down, and ends 1.0 s after t. Keeping t in the
        // first half of the clip leaves room for it.
        const double t = rng.Range(0.2, seconds * 0.5);
        AddSweep(out, t, 0.35, 1700, 2500, 0.12, 0.5);
        AddSweep(out, t + 0.4, 0.6, 2500, 1900, 0.10, 0.6);
    }
    // The fade comes before Normalize so that the peak is measured on the samples that remain. The
    // other way round, a loudest moment inside the fade would leave the clip quieter than asked.
    out.FadeOut(0.4);
    out.Normalize(0.8);
    return out;
}

// ---- interface sounds ---------------------------------------------------------------------------

Buffer Notes(double seconds, const std::vector<std::array<double, 3>>& notes, Timbre timbre, double peak)
{
    Buffer out(seconds, false);
    // The MIDI number travels as a double only to share an array with the two times, and is turned
    // back into an int here. All notes have equal strength, since Normalize sets the final level
    // anyway.
    for (const auto& [start, duration, midi] : notes)
        AddNote(out, start, duration, NoteFrequency(static_cast<int>(midi)), 0.3, timbre);
    out.FadeOut(0.1);
    out.Normalize(peak);
    return out;
}

Buffer Click(Rng& rng, double freq)
{
    // The sine lasts 0.03 s plus its 0.08 s release, so it is over at 0.11 s and the clip needs no
    // fade.
    Buffer out(0.15, false);
    AddNoise(out, rng, 0.0, 0.006, 0.6, Biquad::HighPass(2500), 0.0003, 0.0015);
    AddNote(out, 0.0, 0.03, freq, 0.4, Timbre::Sine);
    out.Normalize(0.7);
    return out;
}

Buffer Whoosh(Rng& rng, double seconds, double from, double to)
{
    Buffer out(seconds, false);
    const auto frames = out.Frames();
    // The filter is kept for the whole clip and only retuned as it goes. Building a new one at
    // each step would clear its history and put a tick at every change.
    Biquad band = Biquad::BandPass(from, 2.0);
    for (size_t i = 0; i < frames; ++i)
    {
        const double u = static_cast<double>(i) / static_cast<double>(frames);
        // The centre moves in a straight line from `from` to `to`. Working out new coefficients
        // every 64 frames keeps the steps small without paying for sines and cosines on each
        // sample.
        if (i % 64 == 0)
            band.Retune(Biquad::BandPass(from + (to - from) * u, 2.0));
        // The half sine is 0 at the start and almost 0 at the end, so the sound swells and dies
        // without a separate fade.
        out[i] += std::sin(kPi * u) * band.Process(rng.Signed());
    }
    out.Normalize(0.5);
    return out;
}

Buffer CoinClink(Rng& rng, int hits)
{
    // The length grows with the hits so the last one can ring out: with 3 hits it starts at 0.12 s
    // and ends at 0.42 s, inside a 0.68 s buffer.
    Buffer out(0.5 + 0.06 * hits, false);
    for (int h = 0; h < hits; ++h)
    {
        // Both tones of a hit are detuned on their own by up to 2%, so repeated coins do not sound
        // like one sample played again.
        AddNote(out, h * 0.06, 0.05, 2793 * rng.Range(0.98, 1.02), 0.3, Timbre::Bell);
        AddNote(out, h * 0.06, 0.05, 4186 * rng.Range(0.98, 1.02), 0.15, Timbre::Bell);
    }
    out.FadeOut(0.15);
    out.Normalize(0.7);
    return out;
}

Buffer TickTock(Rng& rng, double tick, double tock)
{
    // A one-second loop with knocks at 0 and 0.5 s, so the step across the seam is as long as the
    // one inside and the ticking stays even.
    Buffer out(1.0, true);
    AddKnock(out, rng, 0.0, tick, 0.7);
    AddKnock(out, rng, 0.5, tock, 0.6);
    out.Normalize(0.7);
    return out;
}

Buffer BowlDrop(Rng& rng, bool bounce)
{
    Buffer out(bounce ? 1.4 : 0.8, false);
    AddThud(out, rng, 0.0, 0.9);
    AddRumble(out, rng, 0.02, 0.5, 1.2, 160, 4);
    // The bounces land at 0.32, 0.58 and 0.78 s, with gaps of 0.32, 0.26 and 0.20 s, and strengths
    // of 0.6, 0.3 and 0.2. The quadratic term is what draws them together, as with a ball losing
    // height.
    if (bounce)
        for (int b = 1; b <= 3; ++b)
            AddThud(out, rng, 0.35 * b - 0.03 * b * b, 0.6 / b);
    out.FadeOut(0.2);
    out.Normalize(0.8);
    return out;
}

// ---- music --------------------------------------------------------------------------------------

struct Song
{
    int tonic; // MIDI note of the key
    bool minor;
    double bpm;
    std::vector<int> degrees; // scale degrees (0 based) of the chords, one bar each
    int repeats;              // passes of the progression in one loop
    bool drums;
};

// Turns a scale degree into a MIDI note, going up an octave for every seven degrees. With tonic 60
// in major, degree 8 gives 60 + 12 + 2 = 74. Degrees must not be negative, since the remainder
// would then index before the table.
int ScaleNote(const Song& song, int degree)
{
    static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    const auto& scale = song.minor ? kMinor : kMajor;
    return song.tonic + 12 * (degree / 7) + scale[static_cast<size_t>(degree % 7)];
}

// A loop of pad chords, bass, an arpeggio and (for the alleys) a light beat. The buffer loops, so
// the last chord's release rings into the first bar.
Buffer Music(Rng& rng, const Song& song)
{
    // Both are in seconds. At 100 bpm a beat is 0.6 s and a bar 2.4 s, so four chords played twice
    // make a loop of 19.2 s.
    const double beat = 60.0 / song.bpm, bar = 4 * beat;
    const int bars = static_cast<int>(song.degrees.size()) * song.repeats;
    Buffer out(bars * bar, true);
    static constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 1, 3, 2, 1, 2};
    for (int b = 0; b < bars; ++b)
    {
        const int degree = song.degrees[static_cast<size_t>(b) % song.degrees.size()];
        // Taking every second scale degree builds the triad, so the scale itself decides whether a
        // chord is major or minor. The fourth entry is the root an octave higher, which only the
        // arpeggio uses. Degree 0 on tonic 60 gives 60, 64, 67, 72.
        const std::array<int, 4> chord = {ScaleNote(song, degree), ScaleNote(song, degree + 2),
                                          ScaleNote(song, degree + 4), ScaleNote(song, degree + 7)};
        const double t0 = b * bar;
        for (size_t n = 0; n < 3; ++n)
            AddNote(out, t0, bar * 0.95, NoteFrequency(chord[n]), 0.07, Timbre::Pad);
        // The bass plays two octaves below the chord: the root on the first and third beats, then
        // the fifth half a beat before the bar ends, leading into the next one.
        AddNote(out, t0, beat * 1.8, NoteFrequency(chord[0] - 24), 0.35, Timbre::Bass);
        AddNote(out, t0 + 2 * beat, beat * 1.4, NoteFrequency(chord[0] - 24), 0.3, Timbre::Bass);
        AddNote(out, t0 + 3.5 * beat, beat * 0.4, NoteFrequency(chord[2] - 24), 0.22, Timbre::Bass);
        // Eight half-beat plucks fill the bar, an octave above the pad. For the chord 60, 64, 67,
        // 72 they play 72, 76, 79, 76, 84, 79, 76, 79.
        for (int e = 0; e < 8; ++e)
        {
            const int note = chord[static_cast<size_t>(kArpeggio[static_cast<size_t>(e)])] + 12;
            AddNote(out, t0 + e * beat / 2, beat * 0.4, NoteFrequency(note), 0.09, Timbre::Pluck);
        }
        // A bell on the last bar of each pass marks the turn of the loop.
        if (b % static_cast<int>(song.degrees.size()) == static_cast<int>(song.degrees.size()) - 1)
            AddNote(out, t0 + 2 * beat, beat * 2, NoteFrequency(chord[0] + 24), 0.05, Timbre::Bell);
        // Beats 0 and 2 get a low kick, at half strength in songs without drums. Beats 1 and 3 get
        // a snare of noise plus a short tone, in drum songs only.
        for (int k = 0; k < 4; ++k)
        {
            const double t = t0 + k * beat;
            if (k % 2 == 0)
                AddSweep(out, t, 0.3, 115, 45, song.drums ? 0.5 : 0.25, 0.1);
            else if (song.drums)
            {
                AddNoise(out, rng, t, 0.2, 0.25, Biquad::BandPass(1900, 0.7), 0.001, 0.06);
                AddSweep(out, t, 0.12, 200, 160, 0.2, 0.05);
            }
            // The hi-hat falls halfway between beats: after each beat with drums, and only after
            // beats 1 and 3 without.
            if (song.drums || k % 2 == 1)
                AddNoise(out, rng, t + beat / 2, 0.05, 0.12, Biquad::HighPass(7000), 0.0005, 0.015);
        }
    }
    // There is no FadeOut here: it would leave a dip at the seam each time the loop comes round.
    out.Normalize(0.7);
    return out;
}

// ---- the catalogue ------------------------------------------------------------------------------

std::vector<Clip> Catalogue()
{
    std::vector<Clip> clips;
    // The common folder is added here, before the path is stored, so it is part of both the file
    // name and the random seed.
    const auto add = [&](std::string path, std::function<Buffer(Rng&)> make) {
        clips.push_back({"090.Sound/" + std::move(path), std::move(make)});
    };
    // The ball clips spell the speeds in capitals and the pin clips in mixed case, hence two
    // tables with the same order. Index s means the same speed in both.
    static const std::array<const char*, 3> kBallSpeed = {"SLOW", "MIDDLE", "FAST"};
    static const std::array<const char*, 3> kPinSpeed = {"Slow", "Middle", "Fast"};

    // The braces fill Song in field order: tonic, minor, bpm, degrees, repeats, drums. This one is
    // C major at 100 bpm, four chords played twice, without the snare.
    add("000.BGM/LOBBY", [](Rng& r) { return Music(r, {60, false, 100, {0, 5, 3, 4}, 2, false}); });
    add("000.BGM/STAGE1", [](Rng& r) { return Music(r, {55, false, 112, {0, 4, 5, 3}, 2, true}); });
    add("000.BGM/STAGE2", [](Rng& r) { return Music(r, {57, true, 120, {0, 5, 2, 6}, 2, true}); });
    add("000.BGM/STAGE3", [](Rng& r) { return Music(r, {62, false, 96, {0, 3, 1, 4}, 2, true}); });
    add("000.BGM/STAGE4", [](Rng& r) { return Music(r, {52, true, 128, {0, 3, 5, 4}, 2, true}); });
    // The stage table's music names: the practice alley, one song per tour (quicker as the tours
    // climb) and the challenge alleys.
    add("000.BGM/bgm_tutorial", [](Rng& r) { return Music(r, {60, false, 92, {0, 3, 4, 0}, 2, false}); });
    static const std::array<Song, 8> kTourSongs = {{{55, false, 104, {0, 4, 5, 3}, 2, true},
                                                    {57, true, 108, {0, 5, 2, 6}, 2, true},
                                                    {62, false, 112, {0, 3, 1, 4}, 2, true},
                                                    {52, true, 116, {0, 3, 5, 4}, 2, true},
                                                    {59, false, 120, {0, 5, 3, 4}, 2, true},
                                                    {54, true, 124, {0, 6, 5, 4}, 2, true},
                                                    {61, false, 128, {0, 4, 1, 5}, 2, true},
                                                    {56, true, 132, {0, 2, 5, 4}, 2, true}}};
    // Gives bgm_alley_01 to bgm_alley_08. The leading zero is fixed text, so a tenth song would
    // come out as "010". Each recipe keeps its own copy of its Song.
    for (size_t tour = 0; tour < kTourSongs.size(); ++tour)
        add("000.BGM/bgm_alley_0" + std::to_string(tour + 1),
            [song = kTourSongs[tour]](Rng& r) { return Music(r, song); });
    add("000.BGM/bgm_event", [](Rng& r) { return Music(r, {58, true, 136, {0, 5, 6, 4}, 2, true}); });

    // Each speed adds nine clips, four for the ball and five for the pins, 27 in all. The recipes
    // capture s and level by value because they run long after these loops have ended.
    for (int s = 0; s < 3; ++s)
    {
        const std::string speed = kBallSpeed[static_cast<size_t>(s)];
        add("010.Ball/ROLL_" + speed, [s](Rng& r) { return BallRoll(r, 4.0 - 0.6 * s, s, false); });
        add("010.Ball/ROLL_" + speed + "_BOUNCE",
            [s](Rng& r) { return BallRoll(r, 4.0 - 0.6 * s, s, true); });
        add("010.Ball/CUSHION_" + speed, [s](Rng& r) { return Cushion(r, s); });
        add("010.Ball/GUTTER_" + speed, [s](Rng& r) { return Gutter(r, s); });
        for (int level = 1; level <= 5; ++level)
            add("020.Pin/" + std::string(kPinSpeed[static_cast<size_t>(s)]) + "_level" +
                    std::to_string(level),
                [s, level](Rng& r) { return PinCrash(r, s, level); });
    }

    add("030.Environment/DEFAULT",
        [](Rng& r)
        {
            Buffer out(7.5, false);
            AddMurmur(out, r, 0, 7.5, 0.2);
            // Other lanes: a crash far away now and then.
            for (const double t : {1.6, 4.9})
            {
                // Takes the same speed and level as the Middle_level3 clip, but draws from this
                // clip's generator.
                Buffer far = PinCrash(r, 1, 3);
                // The low-pass removes the bright part of the crash, which distance would swallow.
                // It is built anew for each crash, so the second does not start with the tail of
                // the first in its history.
                Biquad dull = Biquad::LowPass(1200);
                for (size_t i = 0; i < far.Frames(); ++i)
                    out.Add(static_cast<int64_t>(t * kRate) + static_cast<int64_t>(i),
                            0.12 * dull.Process(far[i]));
            }
            out.FadeOut(1.0);
            out.Normalize(0.6);
            return out;
        });
    // From here to UNBELIEVABLE the clips share one recipe. Among the cheers both length and
    // intensity rise with the feat; GUTTER is the only groan.
    add("030.Environment/PINS", [](Rng& r) { return Crowd(r, 2.0, 0.0, false); });
    add("030.Environment/GUTTER", [](Rng& r) { return Crowd(r, 2.0, 1.0, true); });
    add("030.Environment/SPARE", [](Rng& r) { return Crowd(r, 2.2, 1.0, false); });
    add("030.Environment/STRIKE", [](Rng& r) { return Crowd(r, 2.5, 2.0, false); });
    add("030.Environment/DOUBLE", [](Rng& r) { return Crowd(r, 2.8, 2.5, false); });
    add("030.Environment/TURKY", [](Rng& r) { return Crowd(r, 3.2, 3.2, false); });
    add("030.Environment/UNBELIEVABLE", [](Rng& r) { return Crowd(r, 4.0, 4.0, false); });
    add("030.Environment/TREMORS",
        [](Rng& r)
        {
            Buffer out(2.0, true);
            // 55 is a frequency in Hz here, not a MIDI note. The pad's 0.5 s release runs past the
            // end of the loop and wraps to the start, where it covers the slow attack.
            AddNote(out, 0.0, 2.0, 55, 0.08, Timbre::Pad);
            // Two thumps 0.28 s apart, the second softer and lower, repeat every second like a
            // heartbeat at 60 a minute.
            for (const double t : {0.0, 1.0})
            {
                AddSweep(out, t, 0.25, 70, 40, 0.8, 0.08);
                AddSweep(out, t + 0.28, 0.25, 65, 38, 0.55, 0.08);
            }
            // The rumble swells and dies within the loop so the seam stays silent.
            Buffer rumble(2.0, false);
            // The rumble gets a buffer of its own because the swell must scale it alone, not the
            // pad and thumps already in `out`. Both buffers are 2.0 s long, so one index serves
            // for both.
            AddRumble(rumble, r, 0.0, 2.0, 0.8, 90, 6);
            for (size_t i = 0; i < rumble.Frames(); ++i)
                out[i] +=
                    rumble[i] *
                    std::pow(std::sin(kPi * static_cast<double>(i) / static_cast<double>(rumble.Frames())),
                             2);
            out.Normalize(0.8);
            return out;
        });
    add("030.Environment/TICK_TOCK", [](Rng& r) { return TickTock(r, 1500, 1100); });

    add("040.Effect/BOX_READY",
        [](Rng&)
        {
            return Notes(1.0, {{0.0, 0.1, 84}, {0.08, 0.1, 88}, {0.16, 0.1, 91}, {0.24, 0.5, 96}},
                         Timbre::Bell, 0.7);
        });
    add("040.Effect/BOX_OPEN",
        [](Rng& r)
        {
            Buffer out(1.3, false);
            AddNoise(out, r, 0.0, 0.12, 0.8, Biquad::LowPass(1500), 0.001, 0.03);
            AddSweep(out, 0.0, 0.25, 420, 110, 0.6, 0.1);
            // Seven bell notes step down two semitones at a time, each raised by a random 0, 1 or
            // 2: the first lies in 96-98, the last in 84-86.
            for (int i = 0; i < 7; ++i)
                AddNote(out, 0.1 + 0.07 * i, 0.08, NoteFrequency(96 - 2 * i + static_cast<int>(r.Unit() * 3)),
                        0.12, Timbre::Bell);
            out.FadeOut(0.2);
            out.Normalize(0.75);
            return out;
        });
    add("040.Effect/CHANNEL_BET", [](Rng& r) { return CoinClink(r, 3); });
    add("040.Effect/FRAME_CHANGE",
        [](Rng& r)
        {
            // Whoosh comes back already levelled to 0.5, so the bell's 0.25 is set against that
            // and the sum is levelled again. The bell's release ends right at 0.8 s, the length of
            // the clip.
            Buffer out = Whoosh(r, 0.8, 500, 3000);
            AddNote(out, 0.35, 0.2, NoteFrequency(79), 0.25, Timbre::Bell);
            out.Normalize(0.7);
            return out;
        });
    add("040.Effect/RESULT_WIN",
        [](Rng&)
        {
            // Three short rising notes lead to a chord of four notes that share one start time and
            // are held for 1.4 s.
            return Notes(2.4,
                         {{0.0, 0.12, 72},
                          {0.15, 0.12, 76},
                          {0.3, 0.12, 79},
                          {0.45, 1.4, 84},
                          {0.45, 1.4, 76},
                          {0.45, 1.4, 79},
                          {0.45, 1.4, 60}},
                         Timbre::Brass, 0.8);
        });
    add("040.Effect/RESULT_LOSE",
        [](Rng&)
        {
            // Four notes sink one semitone at a time, and the last is held three times as long as
            // the others.
            return Notes(2.2, {{0.0, 0.3, 67}, {0.35, 0.3, 66}, {0.7, 0.3, 65}, {1.05, 0.9, 64}},
                         Timbre::Brass, 0.7);
        });
    add("040.Effect/RESULT_REWARD_COIN",
        [](Rng&) {
            return Notes(0.6, {{0.0, 0.07, 83}, {0.07, 0.35, 88}}, Timbre::Square, 0.6);
        });
    add("040.Effect/TUTORIAL_SUCCESS",
        [](Rng&) {
            return Notes(0.8, {{0.0, 0.12, 76}, {0.12, 0.4, 81}}, Timbre::Pluck, 0.7);
        });
    add("040.Effect/TUTORIAL_FAILED",
        [](Rng&) {
            return Notes(0.7, {{0.0, 0.15, 57}, {0.18, 0.35, 53}}, Timbre::Square, 0.6);
        });
    add("040.Effect/LOBBY_BOWL_DROP", [](Rng& r) { return BowlDrop(r, false); });
    add("040.Effect/LOBBY_BOWL_DROP_BOUNCE", [](Rng& r) { return BowlDrop(r, true); });
    add("040.Effect/LOBBY_BOWL_ROLL", [](Rng& r) { return BallRoll(r, 1.6, 1, false); });
    add("040.Effect/LOBBY_BOWL_ROLL_BOUNCE", [](Rng& r) { return BallRoll(r, 1.8, 1, true); });
    add("040.Effect/TICK_TOCK", [](Rng& r) { return TickTock(r, 2200, 1700); });
    add("040.Effect/CHANNEL_SELECT",
        [](Rng& r)
        {
            Buffer out = Whoosh(r, 0.35, 1200, 400);
            Buffer click = Click(r, 1400);
            // The click starts a fifth of a second in and lasts 0.15 s, so it ends with the 0.35 s
            // whoosh. Add drops a frame that rounding might push past the end.
            for (size_t i = 0; i < click.Frames(); ++i)
                out.Add(static_cast<int64_t>(i) + kRate / 5, click[i]);
            out.Normalize(0.7);
            return out;
        });
    add("040.Effect/MATCH_COMPLETE",
        [](Rng&)
        {
            return Notes(
                1.6, {{0.0, 0.15, 72}, {0.12, 0.15, 79}, {0.24, 0.15, 84}, {0.36, 0.9, 88}, {0.36, 0.9, 79}},
                Timbre::Bell, 0.75);
        });
    add("040.Effect/SELECT", [](Rng& r) { return Click(r, 1800); });
    return clips;
}
} // namespace

// Renders the catalogue on several threads, then checks the results on this one. Returns 2 for a
// wrong command line, 1 if a clip could not be written and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zorvo_soundgen <assets-out-dir>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::vector<Clip> clips = Catalogue();
    // Clips are independent and seeded by name, so making them side by side changes no byte.
    std::vector<char> failed(clips.size(), 0);
    std::atomic<size_t> next{0};
    const auto worker = [&]
    {
        // The atomic counter hands each index to exactly one worker, and a thread that finishes a
        // short clip simply takes the next. Every worker stops at its first index past the end.
        for (size_t i = next++; i < clips.size(); i = next++)
        {
            const std::filesystem::path file = root / (clips[i].path + ".wav");
            // With an error code a failed directory becomes an ordinary result. A thrown exception
            // would leave the thread and end the whole program.
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            Rng rng(clips[i].path);
            // If the directory failed, the clip is not even rendered. Each flag is a char of its
            // own, so threads can write neighbouring flags at once; the packed bits of
            // vector<bool> would not allow that.
            failed[i] = ec || !WriteWav(file, clips[i].make(rng));
        }
    };
    std::vector<std::thread> threads;
    // hardware_concurrency may return 0 when the number is unknown, and the lower bound still
    // gives one worker. The upper bound caps the threads at 8.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    // After the joins all flags are final and visible here, so the loop below can read them
    // without a lock.
    for (std::thread& t : threads)
        t.join();

    std::string written;
    for (size_t i = 0; i < clips.size(); ++i)
    {
        // Stops at the first failed clip in catalogue order. clips.txt is then left untouched, so
        // a failed run does not renew the build's stamp, although other clips may already be on
        // disk.
        if (failed[i])
        {
            std::fprintf(stderr, "zorvo_soundgen: cannot write %s.wav\n", clips[i].path.c_str());
            return 1;
        }
        written += clips[i].path + ".wav\n";
    }
    // The list of written files doubles as the build's stamp.
    std::ofstream(root / "090.Sound" / "clips.txt", std::ios::trunc) << written;
    return 0;
}
