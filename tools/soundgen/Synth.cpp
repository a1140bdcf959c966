/*
 * Builds sounds by summing them into a Buffer of doubles and writes the result as a 16-bit WAV
 * file. The Add functions turn seconds into frames, shape a tone or filtered noise with an
 * envelope, and pass each sample to Buffer::Add, which wraps or drops frames outside the buffer.
 * Sums may pass 1.0 while a clip is being built, so FadeOut and Normalize belong after the last
 * sound, and WriteWav clamps what is left. Noise is drawn from the caller's Rng, so the order of
 * calls is part of the result.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace soundgen
{
namespace
{
int64_t ToFrame(double seconds)
{
    // Rounds instead of cutting, so a product that lands a hair below a whole number does not lose
    // a frame.
    return static_cast<int64_t>(std::llround(seconds * kRate));
}

// One sine of a sound. AddNote treats a decay of 0 as steady, but AddKnock divides by it directly,
// so its modes need a decay above 0.
struct Partial
{
    double ratio; // frequency multiple
    double amp;
    double decay; // seconds to 1/e; 0: no decay
};

// The partials must be listed from low to high, because AddNote stops at the first one that is too
// high. The first must be the fundamental, which AddNote leaves out of the brass brightening.
std::vector<Partial> PartialsOf(Timbre timbre)
{
    std::vector<Partial> partials;
    switch (timbre)
    {
    case Timbre::Sine:
        partials = {{1, 1, 0}};
        break;
    case Timbre::Pad:
        for (int n = 1; n <= 8; ++n)
            partials.push_back({static_cast<double>(n), 1.0 / std::pow(n, 1.6), 0});
        break;
    case Timbre::Pluck:
        // Higher harmonics die sooner, from 0.7 s for the first to 0.07 s for the tenth, so the
        // tone starts bright and turns mellow like a string.
        for (int n = 1; n <= 10; ++n)
            partials.push_back({static_cast<double>(n), 1.0 / n, 0.7 / n});
        break;
    case Timbre::Bell:
        // The ratios are not whole numbers, which is what makes the tone sound like struck metal.
        partials = {{1, 1, 1.4}, {2.76, 0.55, 0.8}, {5.40, 0.3, 0.45}, {8.93, 0.18, 0.25}};
        break;
    case Timbre::Brass:
        for (int n = 1; n <= 12; ++n)
            partials.push_back({static_cast<double>(n), 1.0 / n, 0});
        break;
    case Timbre::Square:
        // Odd harmonics at 1/n are the series of a square wave, cut off after the eleventh.
        for (int n = 1; n <= 11; n += 2)
            partials.push_back({static_cast<double>(n), 1.0 / n, 0});
        break;
    case Timbre::Bass:
        partials = {{1, 1, 0.9}, {2, 0.45, 0.5}, {3, 0.18, 0.3}};
        break;
    }
    return partials;
}

// Seconds of fade-in, and of fade-out after the note's duration. AddNote divides by both, so
// neither may be 0.
struct Shape
{
    double attack;
    double release;
};

Shape ShapeOf(Timbre timbre)
{
    switch (timbre)
    {
    case Timbre::Pad:
        return {0.18, 0.5};
    case Timbre::Brass:
        return {0.03, 0.15};
    case Timbre::Square:
        return {0.005, 0.05};
    case Timbre::Sine:
        return {0.01, 0.08};
    // Pluck, Bell and Bass: they start almost at once, and the decay of their partials does most
    // of the shaping.
    default:
        return {0.003, 0.25};
    }
}
} // namespace

Rng::Rng(std::string_view seed) : m_state(2166136261u)
{
    // An FNV-1a hash of the text. The cast to uint8_t matters where char is signed: a byte above
    // 127 would otherwise be sign-extended and give another seed than on other platforms.
    for (const char c : seed)
        m_state = (m_state ^ static_cast<uint8_t>(c)) * 16777619u;
    // Zero is the one state the shifts in Unit() can never leave, so every later draw would be 0.
    if (m_state == 0)
        m_state = 0x9e3779b9u;
}

// A 32-bit xorshift step. The top 24 bits divided by 2^24 give a value from 0 up to but not
// including 1, which callers rely on when they turn it into a table index.
double Rng::Unit()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return static_cast<double>(m_state >> 8) / 16777216.0;
}

double Rng::Range(double lo, double hi)
{
    return lo + (hi - lo) * Unit();
}

// `seconds` must not be negative, as the frame count is converted to an unsigned size. Zero gives
// an empty buffer, which Add and Normalize accept.
Buffer::Buffer(double seconds, bool loop)
    : m_samples(static_cast<size_t>(ToFrame(seconds)), 0.0), m_loop(loop)
{
}

void Buffer::Add(int64_t frame, double value)
{
    const auto size = static_cast<int64_t>(m_samples.size());
    // An empty loop would otherwise take a remainder by zero below.
    if (size == 0)
        return;
    // The remainder of a negative number is negative in C++, hence the second step. With 100
    // frames, -5 becomes 95 and 105 becomes 5.
    if (m_loop)
        frame = ((frame % size) + size) % size;
    else if (frame < 0 || frame >= size)
        return;
    m_samples[static_cast<size_t>(frame)] += value;
}

// Scales up as well as down: with a largest sample of 2.0 and a peak of 0.8, everything is
// multiplied by 0.4. Silence is left as it is, which avoids dividing by zero.
void Buffer::Normalize(double peak)
{
    double max = 0.0;
    for (const double s : m_samples)
        max = std::max(max, std::abs(s));
    if (max <= 0.0)
        return;
    for (double& s : m_samples)
        s *= peak / max;
}

void Buffer::FadeOut(double seconds)
{
    // A fade longer than the buffer is cut to its length, so `begin` never goes below 0.
    const auto fade = std::min<int64_t>(ToFrame(seconds), static_cast<int64_t>(m_samples.size()));
    const auto begin = static_cast<int64_t>(m_samples.size()) - fade;
    for (int64_t i = 0; i < fade; ++i)
        m_samples[static_cast<size_t>(begin + i)] *= 1.0 - static_cast<double>(i) / static_cast<double>(fade);
}

// All coefficients are divided by a0 here, so Process needs no division. The b terms add up to 1 +
// a1 + a2, so a constant input passes at full level.
Biquad Biquad::LowPass(double freq, double q)
{
    Biquad f;
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0 = (1 - c) / 2 / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// The b terms add up to 0, so a constant input is blocked completely.
Biquad Biquad::HighPass(double freq, double q)
{
    Biquad f;
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0 = (1 + c) / 2 / a0;
    f.b1 = -(1 + c) / a0;
    f.b2 = f.b0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// Passes the centre frequency at full level and falls off on both sides; a larger q makes the band
// narrower.
Biquad Biquad::BandPass(double freq, double q)
{
    Biquad f;
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
    f.b0 = alpha / a0;
    f.b1 = 0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * c / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

// Copies the coefficients but not the past samples x1 to y2, so a filter can move while it runs
// without a jump in its output.
void Biquad::Retune(const Biquad& other)
{
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}

double Biquad::Process(double x)
{
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older value must be shifted first, or both slots would end up holding the same sample.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

// Note 69 is 440 Hz and twelve notes double it, so 81 gives 880 Hz.
double NoteFrequency(int midiNote)
{
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

void AddNote(Buffer& out, double start, double duration, double freq, double amp, Timbre timbre)
{
    const std::vector<Partial> partials = PartialsOf(timbre);
    const Shape shape = ShapeOf(timbre);
    const int64_t first = ToFrame(start);
    // The release comes on top of the duration: a 0.5 s bell sounds for 0.75 s. Callers must leave
    // room for it, or use a looping buffer.
    const int64_t frames = ToFrame(duration + shape.release);
    // Pads get a second, slightly detuned voice so chords shimmer rather than buzz.
    const double detune = timbre == Timbre::Pad ? 1.003 : 1.0;
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / shape.attack);
        if (t > duration)
            env *= std::max(0.0, 1.0 - (t - duration) / shape.release);
        if (env <= 0.0)
            continue;
        // Brass opens up: the upper harmonics arrive over the first 80 ms.
        const double bright = timbre == Timbre::Brass ? std::min(1.0, 0.25 + t / 0.08) : 1.0;
        double sum = 0.0;
        for (size_t p = 0; p < partials.size(); ++p)
        {
            const Partial& part = partials[p];
            const double f = freq * part.ratio;
            // A sine above half the sample rate would fold back as a false lower tone. Stopping
            // here is right only because the partials rise in pitch.
            if (f > kRate * 0.45)
                break;
            double a = part.amp * (part.decay > 0 ? std::exp(-t / part.decay) : 1.0);
            // The fundamental keeps full strength from the start. For brass the others begin at a
            // quarter, stand at half after 0.02 s and are full from 0.06 s.
            if (p > 0)
                a *= bright;
            sum += a * std::sin(2 * kPi * f * t);
            // The offset of 1.3 radians keeps the two voices from starting in step.
            if (detune != 1.0)
                sum += a * std::sin(2 * kPi * f * detune * t + 1.3);
        }
        out.Add(first + i, amp * env * sum);
    }
}

void AddSweep(Buffer& out, double start, double duration, double f0, double f1, double amp, double decay)
{
    const int64_t first = ToFrame(start);
    const int64_t frames = ToFrame(duration);
    double phase = 0.0;
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // The pitch moves by equal ratios in equal times, so both ends must be above 0. From 115
        // to 45 Hz it passes about 72 Hz halfway, not 80.
        const double f = f0 * std::pow(f1 / f0, t / duration);
        // The phase is summed step by step because the frequency changes; sin(2 pi f t) with a
        // moving f would sound the wrong pitch.
        phase += 2 * kPi * f / kRate;
        // A 2 ms rise avoids a click at the start, and the linear factor brings the sweep down to
        // 0 at its end however slow the decay.
        const double env = std::min(1.0, t / 0.002) * std::exp(-t / decay) * (1.0 - t / duration);
        out.Add(first + i, amp * env * std::sin(phase));
    }
}

// The filter is taken by value, so every burst starts with its own copy of the history. An attack
// or decay of 0 switches that part of the envelope off. There is no release, so the decay should
// be short against the duration.
void AddNoise(Buffer& out, Rng& rng, double start, double duration, double amp, Biquad filter, double attack,
              double decay)
{
    const int64_t first = ToFrame(start);
    const int64_t frames = ToFrame(duration);
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double env = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        if (decay > 0)
            env *= std::exp(-t / decay);
        out.Add(first + i, amp * env * filter.Process(rng.Signed()));
    }
}

void AddKnock(Buffer& out, Rng& rng, double start, double freq, double amp)
{
    // Modes of a hard maple body: inharmonic and short, the higher ones shortest.
    static constexpr Partial kModes[] = {
        {1.0, 1.0, 0.045}, {1.59, 0.7, 0.03}, {2.31, 0.45, 0.02}, {3.92, 0.3, 0.012}};
    const int64_t first = ToFrame(start);
    const int64_t frames = ToFrame(0.25);
    // Drawn once per knock: the pitch varies a little from hit to hit while the modes keep their
    // ratios.
    const double spread = rng.Range(0.97, 1.03);
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        double sum = 0.0;
        for (const Partial& m : kModes)
            sum += m.amp * std::exp(-t / m.decay) * std::sin(2 * kPi * freq * m.ratio * spread * t);
        out.Add(first + i, amp * sum);
    }
    // A few milliseconds of noise add the contact of the blow to the ringing modes.
    AddNoise(out, rng, start, 0.012, amp * 0.8, Biquad::BandPass(3200, 0.8), 0.0005, 0.003);
}

void AddThud(Buffer& out, Rng& rng, double start, double amp)
{
    AddSweep(out, start, 0.35, 130, 48, amp, 0.12);
    AddNoise(out, rng, start, 0.08, amp * 0.5, Biquad::LowPass(500), 0.001, 0.02);
}

void AddClap(Buffer& out, Rng& rng, double start, double amp)
{
    // One centre for all three bursts makes them sound like the same pair of hands. They start at
    // 0, 6 and 12 ms, the first two at half strength and very short, and the last rings longer.
    const double centre = rng.Range(900, 1700);
    for (int burst = 0; burst < 3; ++burst)
        AddNoise(out, rng, start + burst * 0.006, 0.05, amp * (burst == 2 ? 1.0 : 0.5),
                 Biquad::BandPass(centre, 1.2), 0.0005, burst == 2 ? 0.012 : 0.003);
}

void AddVoice(Buffer& out, double start, double duration, double f0, double f1, double amp, double formant1,
              double formant2)
{
    const int64_t first = ToFrame(start);
    const int64_t frames = ToFrame(duration);
    double phase = 0.0;
    std::vector<double> weights;
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // The envelope below runs on u * 1.15, which reaches 1 at u = 0.87, so the voice has died
        // away over the last 13% of its duration.
        const double u = t / duration;
        const double f = f0 + (f1 - f0) * u;
        phase += 2 * kPi * f / kRate;
        // Swell in, hold, die away: a shout, not a tone.
        const double env =
            std::sin(kPi * std::min(1.0, u * 1.15)) * (1.0 + 0.15 * std::sin(2 * kPi * 5.5 * t));
        // The formant weights follow the slow glide; refreshing them every 256 samples is plenty.
        if (i % 256 == 0)
        {
            weights.clear();
            // The number of harmonics follows the pitch: 19 at 200 Hz, fewer as it rises. The
            // pitch must stay above 0, or this loop would not end.
            for (int n = 1; n * f < 4000; ++n)
            {
                const double h = n * f;
                // Two bumps, about 220 and 300 Hz wide, lift the harmonics near the formants. The
                // 0.08 / n term keeps the rest faintly audible.
                weights.push_back(std::exp(-std::pow((h - formant1) / 220.0, 2)) +
                                  0.6 * std::exp(-std::pow((h - formant2) / 300.0, 2)) + 0.08 / n);
            }
        }
        double sum = 0.0;
        for (size_t n = 0; n < weights.size(); ++n)
            sum += weights[n] * std::sin(static_cast<double>(n + 1) * phase);
        out.Add(first + i, amp * std::max(0.0, env) * sum);
    }
}

void AddRumble(Buffer& out, Rng& rng, double start, double duration, double amp, double cutoff, double wobble)
{
    Biquad low = Biquad::LowPass(cutoff, 0.9);
    // Brown noise piles up below hearing; keep the band a speaker can play.
    Biquad high = Biquad::HighPass(35.0);
    const int64_t first = ToFrame(start);
    const int64_t frames = ToFrame(duration);
    double brown = 0.0;
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        // Summing noise gives its deep colour, and the factor 0.995 leaks a little away each frame
        // so the sum cannot drift off.
        brown = brown * 0.995 + rng.Signed() * 0.1;
        // Swings the loudness between 0.5 and 1.0, `wobble` times a second.
        const double mod = 0.75 + 0.25 * std::sin(2 * kPi * wobble * t);
        out.Add(first + i, amp * mod * high.Process(low.Process(brown)));
    }
}

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer)
{
    std::ofstream os(file, std::ios::binary | std::ios::trunc);
    if (!os)
        return false;
    // WAV fields are little-endian. Writing byte by byte gives that order on any machine.
    const auto put16 = [&](uint16_t v)
    {
        const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
        os.write(b, 2);
    };
    const auto put32 = [&](uint32_t v)
    {
        put16(static_cast<uint16_t>(v & 0xffff));
        put16(static_cast<uint16_t>(v >> 16));
    };
    const auto dataBytes = static_cast<uint32_t>(buffer.Frames() * 2);
    os.write("RIFF", 4);
    // Counts everything after this field: the other 36 bytes of the 44-byte header, plus the
    // samples.
    put32(36 + dataBytes);
    os.write("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(kRate);
    // Bytes per second; then come bytes per frame (2) and bits per sample (16). All three must
    // change together with the sample format.
    put32(kRate * 2);
    put16(2);
    put16(16);
    os.write("data", 4);
    put32(dataBytes);
    for (const double s : buffer.Samples())
    {
        // The clamp comes before the scaling, so a sample of 1.3 becomes 32767 instead of wrapping
        // round to a negative value.
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        put16(static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    return static_cast<bool>(os);
}
} // namespace soundgen
