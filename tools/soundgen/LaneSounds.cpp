#include "tools/soundgen/LaneSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace soundgen
{
namespace
{
constexpr double kBallRadius = 0.108; // m

int64_t Frame(double seconds)
{
    return static_cast<int64_t>(std::llround(seconds * kRate));
}

double SmoothStep(double e0, double e1, double x)
{
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// One damped mode: frequency (Hz), time to 1/e (s), weight.
struct Mode
{
    double freq;
    double decay;
    double gain;
};

// A two-pole resonator whose impulse response is a unit sine decaying with the mode.
class Resonator
{
public:
    explicit Resonator(const Mode& m)
    {
        const double w = 2.0 * kPi * std::min(m.freq, kRate * 0.45) / kRate;
        const double r = std::exp(-1.0 / (m.decay * kRate));
        a1 = 2.0 * r * std::cos(w);
        a2 = -r * r;
        g = m.gain * std::sin(w);
    }
    double Process(double x)
    {
        const double y = g * x + a1 * y1 + a2 * y2;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    double a1 = 0, a2 = 0, g = 0, y1 = 0, y2 = 0;
};

// Strikes a body: a half-sine contact pulse of `contact` seconds (unit area, with a little grit)
// through each mode, summed into out from `start`. Longer contacts ring the high modes less, as a
// soft blow does.
void Strike(Buffer& out, Rng& rng, double start, const std::vector<Mode>& modes, double amp, double contact)
{
    const int pulse = std::max(2, static_cast<int>(contact * kRate));
    double longest = 0.0;
    for (const Mode& m : modes)
        longest = std::max(longest, m.decay);
    const int64_t frames = Frame(std::min(longest * 7.0, 2.5)) + pulse;
    std::vector<double> excitation(static_cast<size_t>(pulse));
    for (int k = 0; k < pulse; ++k)
        excitation[static_cast<size_t>(k)] =
            std::sin(kPi * (k + 0.5) / pulse) * kPi / (2.0 * pulse) * (1.0 + 0.25 * rng.Signed());
    std::vector<Resonator> bank(modes.begin(), modes.end());
    const int64_t first = Frame(start);
    for (int64_t i = 0; i < frames; ++i)
    {
        const double x = i < pulse ? excitation[static_cast<size_t>(i)] : 0.0;
        double y = 0.0;
        for (Resonator& r : bank)
            y += r.Process(x);
        out.Add(first + i, amp * y * 40.0);
    }
}

// ---- the bodies -------------------------------------------------------------------------------

// A hollow maple pin under its plastic coat: the first two bending modes, the belly's shell modes,
// a high longitudinal one and the dull "tonk" of the air inside. Each pin of a rack differs a little.
std::vector<Mode> PinModes(Rng& rng)
{
    const double f1 = rng.Range(1050, 1450);
    return {
        {f1, rng.Range(0.05, 0.085), 1.0},
        {f1 * rng.Range(2.6, 2.85), rng.Range(0.025, 0.04), 0.55},
        {f1 * rng.Range(5.0, 5.6), rng.Range(0.012, 0.02), 0.25},
        {rng.Range(1850, 2400), rng.Range(0.02, 0.035), 0.5},
        {rng.Range(2900, 3600), rng.Range(0.015, 0.028), 0.35},
        {rng.Range(4300, 5200), rng.Range(0.006, 0.01), 0.2},
        {rng.Range(380, 520), rng.Range(0.03, 0.05), 0.3},
    };
}

// The pin deck: maple boards over the bed.
std::vector<Mode> DeckModes(Rng& rng)
{
    return {{rng.Range(140, 180), 0.06, 1.0},
            {rng.Range(250, 320), 0.045, 0.6},
            {rng.Range(480, 560), 0.025, 0.35}};
}

// The lane bed under the ball: long boards on their supports.
const std::vector<Mode>& LaneBedModes()
{
    static const std::vector<Mode> modes = {{72, 0.16, 1.0},    {116, 0.11, 0.65}, {188, 0.07, 0.5},
                                            {305, 0.045, 0.45}, {430, 0.03, 0.4},  {640, 0.02, 0.3},
                                            {930, 0.012, 0.2}};
    return modes;
}

// The kickbacks and side boards: big panels, a hollow "thwack".
std::vector<Mode> PanelModes(Rng& rng)
{
    return {{rng.Range(190, 230), 0.07, 1.0},
            {rng.Range(320, 360), 0.055, 0.7},
            {rng.Range(450, 510), 0.04, 0.5},
            {rng.Range(720, 820), 0.025, 0.3}};
}

// ---- the alley's hall -----------------------------------------------------------------------------

// A small Schroeder room (four combs, two all-passes) mixed in at `wet`.
void AddRoom(Buffer& out, double wet, double decay)
{
    static constexpr std::array<double, 4> kCombs = {0.0297, 0.0371, 0.0411, 0.0437};
    static constexpr std::array<double, 2> kPasses = {0.005, 0.0017};
    const size_t n = out.Frames();
    std::vector<double> dry(n), wetSum(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        dry[i] = out[i];
    for (const double delaySeconds : kCombs)
    {
        const size_t d = static_cast<size_t>(delaySeconds * kRate);
        const double feedback = std::pow(10.0, -3.0 * delaySeconds / decay);
        std::vector<double> line(d, 0.0);
        double damp = 0.0;
        for (size_t i = 0; i < n; ++i)
        {
            const double y = line[i % d];
            damp = y * 0.6 + damp * 0.4; // air and soft walls eat the highs first
            line[i % d] = dry[i] + damp * feedback;
            wetSum[i] += y * 0.25;
        }
    }
    for (const double delaySeconds : kPasses)
    {
        const size_t d = static_cast<size_t>(delaySeconds * kRate);
        std::vector<double> line(d, 0.0);
        for (size_t i = 0; i < n; ++i)
        {
            const double buffered = line[i % d];
            const double x = wetSum[i];
            line[i % d] = x + buffered * 0.5;
            wetSum[i] = buffered - 0.5 * x;
        }
    }
    for (size_t i = 0; i < n; ++i)
        out[i] = dry[i] + wet * wetSum[i];
}

// Rolling contact: noise through the lane's resonances and a grain band, pulsing once per turn of
// the ball (its finger holes pass the contact), fading with the distance as the ball rolls away.
struct RollParams
{
    double start, end;      // s
    double speed;           // m/s at the start
    double gain;            // overall
    double startMetres;     // distance from the listener at the start
    std::vector<Mode> body; // the resonances the contact drives
    double grain;           // weight of the mid-band contact noise
};

void AddRolling(Buffer& out, Rng& rng, const RollParams& p, const std::vector<double>* airborne = nullptr)
{
    std::vector<Biquad> bands;
    for (const Mode& m : p.body)
        bands.push_back(Biquad::BandPass(m.freq, std::clamp(m.freq * m.decay * 0.5, 2.0, 6.0)));
    Biquad grain = Biquad::BandPass(600, 0.8);
    Biquad hiss = Biquad::BandPass(3200, 0.6);
    Biquad hum = Biquad::LowPass(140, 0.8);
    const int64_t first = Frame(p.start), frames = Frame(p.end - p.start);
    double pink = 0.0, phase = 0.0, distance = p.startMetres;
    const double duration = p.end - p.start;
    for (int64_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double>(i) / kRate;
        const double v = p.speed * (1.0 - 0.1 * t / duration); // the lane slows it a little
        distance += v / kRate;
        // Skidding through the oil first, then rolling: the turn rate climbs to v / (2 pi r).
        const double turns =
            v / (2.0 * kPi * kBallRadius) * (0.55 + 0.45 * SmoothStep(0.0, 0.65 * duration, t));
        phase += turns / kRate;
        const double cycle = phase - std::floor(phase);
        // A soft swell per turn and a duller dip where the holes pass.
        const double pulse =
            1.0 + 0.22 * std::sin(2.0 * kPi * phase) - 0.35 * std::exp(-std::pow((cycle - 0.7) / 0.05, 2));
        const double white = rng.Signed();
        pink = pink * 0.97 + white * 0.03;
        double body = 0.0;
        for (size_t b = 0; b < bands.size(); ++b)
            body += p.body[b].gain * bands[b].Process(pink);
        // Dry boards at the back end rumble more than the oiled heads.
        const double dry = 1.0 + 0.35 * SmoothStep(0.5 * duration, duration, t);
        const double near = 1.0 / (1.0 + distance / 5.0);
        const double fadeIn = SmoothStep(0.0, 0.06, t);
        const double air = airborne ? (*airborne)[static_cast<size_t>(std::min<int64_t>(
                                          first + i, static_cast<int64_t>(airborne->size()) - 1))]
                                    : 1.0;
        const double y = body * 9.0 * dry + 0.6 * hum.Process(pink) * dry + p.grain * grain.Process(white) +
                         p.grain * 0.08 * near * hiss.Process(white);
        out.Add(first + i, p.gain * near * fadeIn * air * pulse * y);
    }
}
} // namespace

// ---- the clips --------------------------------------------------------------------------------

Buffer BallRoll(Rng& rng, double seconds, int speed, bool bounce)
{
    Buffer out(seconds, false);
    const double v = 5.5 + 1.6 * speed;
    // The ball leaves the hand a hand's breadth over the boards: a heavy landing and a small second
    // touch as it settles.
    Strike(out, rng, 0.0, LaneBedModes(), 0.3, 0.003);
    AddNoise(out, rng, 0.0, 0.04, 0.3, Biquad::LowPass(1800), 0.0005, 0.01);
    Strike(out, rng, 0.085, LaneBedModes(), 0.08, 0.004);

    // A bouncing ball is in the air between its hops: silent rolling there.
    std::vector<double> airborne(out.Frames(), 1.0);
    double rollFrom = 0.05;
    if (bounce)
    {
        double gap = 0.42 - 0.07 * speed, amp = 0.75, t = 0.0;
        while (gap > 0.07 && t + gap < seconds - 0.5)
        {
            for (int64_t i = Frame(t + 0.02); i < Frame(t + gap - 0.01); ++i)
                airborne[static_cast<size_t>(i)] = 0.0;
            t += gap;
            const double away = 1.0 / (1.0 + v * t / 5.0);
            Strike(out, rng, t, LaneBedModes(), amp * away * 0.5, 0.003);
            gap *= 0.78;
            amp *= 0.8;
        }
        rollFrom = 0.02;
    }
    const std::vector<Mode> body = {
        {60, 0.12, 0.8}, {92, 0.1, 1.0}, {135, 0.08, 0.8}, {205, 0.06, 0.5}, {295, 0.04, 0.3}};
    AddRolling(out, rng, {rollFrom, seconds, v, 9.0, 1.5, body, 0.3}, &airborne);
    out.FadeOut(0.6);
    AddRoom(out, 0.12, 0.9);
    out.Normalize(0.85);
    return out;
}

Buffer Cushion(Rng& rng, int speed)
{
    Buffer out(1.1, false);
    const double hard = 1.0 + 0.2 * speed;
    // The padded curtain takes the ball: a long, soft contact, the cloth's swish.
    Strike(out, rng, 0.0,
           {{52, 0.2, 1.0}, {88, 0.12, 0.6}, {150, 0.06, 0.5}, {240, 0.04, 0.5}, {380, 0.025, 0.35}},
           0.9 * hard, 0.006);
    AddNoise(out, rng, 0.0, 0.25, 2.0 * hard, Biquad::BandPass(700, 0.8), 0.012, 0.08);
    // Then it drops to the pit floor and rolls a little on the mat.
    const double drop = 0.24 - 0.03 * speed;
    Strike(out, rng, drop, {{70, 0.1, 1.0}, {180, 0.06, 0.6}, {420, 0.03, 0.5}, {760, 0.015, 0.3}},
           0.45 * hard, 0.002);
    AddRolling(out, rng,
               {drop + 0.02, drop + 0.45, 2.0, 0.35, 4.0, {{80, 0.1, 1.0}, {130, 0.07, 0.6}}, 0.02});
    // A pin already in the pit knocked on the way.
    std::vector<Mode> pin = PinModes(rng);
    for (Mode& m : pin)
        m.gain *= 0.5;
    Strike(out, rng, drop + 0.06, pin, 0.12, 0.0015);
    out.FadeOut(0.25);
    AddRoom(out, 0.15, 0.8);
    out.Normalize(0.75 + 0.05 * speed);
    return out;
}

Buffer Gutter(Rng& rng, int speed)
{
    const double seconds = 2.6 - 0.3 * speed;
    Buffer out(seconds, false);
    // The channel's ring: a hollow, thin-walled trough.
    const std::vector<Mode> channel = {{rng.Range(225, 245), 0.12, 1.0},
                                       {rng.Range(400, 430), 0.09, 0.7},
                                       {rng.Range(630, 680), 0.07, 0.5},
                                       {rng.Range(960, 1040), 0.05, 0.35},
                                       {rng.Range(1420, 1520), 0.035, 0.2}};
    Strike(out, rng, 0.0, channel, 0.75, 0.0025);
    Strike(out, rng, 0.0, LaneBedModes(), 0.35, 0.004);
    std::vector<Mode> run = channel;
    for (Mode& m : run)
        m.decay *= 0.5;
    run.push_back({95, 0.1, 0.8});
    AddRolling(out, rng, {0.03, seconds, 5.0 + 1.4 * speed, 7.0, 1.5, run, 0.35});
    // The channel's length sings along: a short comb over the whole run.
    const size_t delay = kRate / 262;
    std::vector<double> echo(delay, 0.0);
    for (size_t i = 0; i < out.Frames(); ++i)
    {
        const double y = out[i] + 0.45 * echo[i % delay];
        echo[i % delay] = y;
        out[i] = 0.6 * out[i] + 0.4 * y;
    }
    out.FadeOut(0.6);
    AddRoom(out, 0.12, 0.9);
    out.Normalize(0.8);
    return out;
}

Buffer PinCrash(Rng& rng, int speed, int level)
{
    const double seconds = 1.2 + 0.3 * level;
    Buffer out(seconds, false);
    const double force = 0.75 + 0.15 * speed;
    std::array<std::vector<Mode>, 10> pins;
    for (std::vector<Mode>& p : pins)
        p = PinModes(rng);
    const auto pinOf = [&]() -> const std::vector<Mode>&
    { return pins[static_cast<size_t>(rng.Unit() * 10.0)]; };

    // The pin manager plays level 1 at the ball's first contact and, a gathering time later (0.15
    // to 0.2 s), the level its contact count reached, which takes over the player. So level 1 is the
    // ball meeting the head pin (a heavy body behind a hard face: the pin rings loud, the ball's
    // weight thumps through the deck, the coat cracks); the higher levels start where it leaves
    // off, the rack already flying apart.
    if (level == 1)
    {
        Strike(out, rng, 0.0, pins[0], 1.0 * force, 0.0005 - 0.0001 * speed);
        Strike(out, rng, 0.0, {{85, 0.12, 1.0}, {160, 0.08, 0.5}}, 0.7 * force, 0.004);
        AddNoise(out, rng, 0.0, 0.03, 0.35 * force, Biquad::HighPass(2500), 0.0002, 0.005);
    }
    else
    {
        // The head pin's ring carried over, and the first pins it drives into their neighbours.
        std::vector<Mode> ringing = pins[0];
        for (Mode& m : ringing)
            m.gain *= 0.5;
        Strike(out, rng, 0.0, ringing, 0.6 * force, 0.0004);
        for (int i = 0; i < level; ++i)
            Strike(out, rng, rng.Range(0.0, 0.02), pinOf(), rng.Range(0.6, 0.9) * force, 0.00015);
    }

    // Pins striking pins: thick at first, thinning out; each contact rings both pins.
    const int hits = 3 + 4 * level + 2 * speed;
    const double spread = 0.07 + 0.035 * level;
    for (int i = 0; i < hits; ++i)
    {
        const double t = std::min(0.004 - std::log(1.0 - rng.Unit() * 0.98) * spread, seconds - 0.4);
        const double a = rng.Range(0.35, 0.85) * std::exp(-t / 0.45) * force;
        const double contact = rng.Range(0.00012, 0.00025);
        Strike(out, rng, t, pinOf(), a, contact);
        Strike(out, rng, t, pinOf(), a * rng.Range(0.4, 0.8), contact);
    }
    // Pins dropping on the deck, some rocking on their bellies before they lie still.
    for (int i = 0; i < 2 * level + 1; ++i)
    {
        double t = rng.Range(0.08, 0.35 + 0.1 * level);
        double a = rng.Range(0.3, 0.55) * force;
        const std::vector<Mode> deck = DeckModes(rng);
        std::vector<Mode> pin = pinOf();
        for (Mode& m : pin)
            m.gain *= 0.45;
        Strike(out, rng, t, deck, a, rng.Range(0.001, 0.002));
        Strike(out, rng, t, pin, a, 0.0006);
        if (rng.Unit() < 0.5 + 0.08 * level)
            for (double gap = rng.Range(0.06, 0.11); gap > 0.012 && t < seconds - 0.3; gap *= 0.72)
            {
                t += gap;
                a *= 0.68;
                Strike(out, rng, t, deck, a, 0.0015);
                Strike(out, rng, t, pin, a * 0.8, 0.0005);
            }
    }
    // Hard crashes throw pins into the kickbacks and sweep them into the pit.
    for (int i = 0; i < level - 2; ++i)
        Strike(out, rng, rng.Range(0.06, 0.35), PanelModes(rng), rng.Range(0.35, 0.6) * force, 0.002);
    // The scatter of many small contacts too close to tell apart.
    AddNoise(out, rng, 0.0, spread * 3.0, 0.04 * level * force, Biquad::BandPass(2800, 0.6), 0.002,
             spread * 1.2);
    out.FadeOut(0.25);
    AddRoom(out, 0.16, 1.0);
    out.Normalize(0.9);
    return out;
}
} // namespace soundgen
