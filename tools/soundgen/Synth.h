#pragma once
// Small, deterministic synthesis kit for the game's generated sounds: a mono float buffer, a seeded
// random source, biquad filters and a handful of instruments (tones, noise bursts, wooden knocks,
// thuds, claps, crowd voices). Everything is plain double arithmetic, so a given binary always
// writes the same bytes.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace soundgen
{
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// xorshift32; seeded from a clip's name so each clip has its own but fixed randomness.
class Rng
{
public:
    explicit Rng(std::string_view seed);
    double Unit();                      // [0, 1)
    double Range(double lo, double hi); // [lo, hi)
    double Signed() { return Unit() * 2.0 - 1.0; }

private:
    uint32_t m_state;
};

// Mono samples at kRate. A looping buffer wraps whatever is written past its end to its start, so
// tails ring on into the next pass without a click at the seam.
class Buffer
{
public:
    Buffer(double seconds, bool loop);
    size_t Frames() const { return m_samples.size(); }
    double Seconds() const { return static_cast<double>(m_samples.size()) / kRate; }
    bool Loops() const { return m_loop; }
    void Add(int64_t frame, double value);
    double& operator[](size_t frame) { return m_samples[frame]; }
    const std::vector<double>& Samples() const { return m_samples; }
    // Scales to the given peak (no-op on silence).
    void Normalize(double peak);
    // Linear fade to silence over the last `seconds` (one-shot clips).
    void FadeOut(double seconds);

private:
    std::vector<double> m_samples;
    bool m_loop;
};

// RBJ biquad.
class Biquad
{
public:
    static Biquad LowPass(double freq, double q = 0.707);
    static Biquad HighPass(double freq, double q = 0.707);
    static Biquad BandPass(double freq, double q);
    double Process(double x);
    // Takes another filter's coefficients and keeps this one's state: a sweep without clicks.
    void Retune(const Biquad& other);

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// Harmonic recipes for AddNote.
enum class Timbre
{
    Sine,
    Pad,    // soft, many weak harmonics, slow attack
    Pluck,  // bright start, harmonics die fast
    Bell,   // inharmonic partials, long ring
    Brass,  // saw-like, swelling brightness
    Square, // odd harmonics, buzzy
    Bass,
};

double NoteFrequency(int midiNote);

// A note of `duration` seconds (the release rings on after it).
void AddNote(Buffer& out, double start, double duration, double freq, double amp, Timbre timbre);
// A pitch glide from f0 to f1 with exponential decay `decay` (seconds to 1/e).
void AddSweep(Buffer& out, double start, double duration, double f0, double f1, double amp, double decay);
// Filtered noise with an attack and an exponential decay; decay <= 0 holds the level to the end.
void AddNoise(Buffer& out, Rng& rng, double start, double duration, double amp, Biquad filter, double attack,
              double decay);
// A hard wooden hit: a few inharmonic modes above `freq` and a click.
void AddKnock(Buffer& out, Rng& rng, double start, double freq, double amp);
// A heavy, low impact (ball on wood).
void AddThud(Buffer& out, Rng& rng, double start, double amp);
// One hand clap.
void AddClap(Buffer& out, Rng& rng, double start, double amp);
// A crowd voice: a harmonic tone with formant weighting gliding from f0 to f1.
void AddVoice(Buffer& out, double start, double duration, double f0, double f1, double amp, double formant1,
              double formant2);
// Brown noise rumble through a low-pass, modulated at `wobble` Hz.
void AddRumble(Buffer& out, Rng& rng, double start, double duration, double amp, double cutoff,
               double wobble);

// 16-bit PCM mono WAV. Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer);
} // namespace soundgen
