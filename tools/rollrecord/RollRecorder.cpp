// The roll recorder (developer builds): throws shots with the practice rival on our own headless
// lane and writes the frames, as they fell, into the rival's library format. The packaged
// "roll_data" is made with it:
//
//   zorvo_rollrecord <out.xml> [seed]
//
// Three kinds of bowler are recorded, each with its own spread around a pocket shot: a steady
// league bowler, a club bowler and a beginner. A first ball goes for the pocket; a later ball aims
// at the middle of the pins still standing (a full rack after a strike in the last frame is played
// like a first ball). The frame's result is the pins its balls knocked down.

#include "tools/rollrecord/PracticeLane.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{
using zorvo::ZorvoRollRecord;
using zorvo::rollrig::Rack;

struct Bowler
{
    const char* name;
    float power, powerSpread; // pull power and its spread
    float side, sideSpread;   // sideways ratio (the hook) and its spread
    float xSpread, aimSpread; // release x (m) and direction x spreads
    // How far right of its target the bowler lets go of a first ball, angled back in to cross
    // there: the straight ball's way of coming into the pocket at an angle (m).
    float line;
    int twoRollFrames, threeRollFrames;
};

// Light balls that barely hook carry only when they come in fast and at an angle: the steadier the
// bowler, the harder and the wider it plays.
constexpr Bowler kBowlers[] = {
    {"league", 0.97f, 0.03f, 0.2f, 0.06f, 0.012f, 0.004f, 0.30f, 10, 7},
    {"club", 0.92f, 0.06f, 0.2f, 0.15f, 0.03f, 0.010f, 0.20f, 10, 7},
    {"beginner", 0.75f, 0.14f, 0.0f, 0.35f, 0.06f, 0.022f, 0.0f, 10, 7},
};
constexpr float kReleaseZ = -0.3f, kReleaseY = 0.108f;
constexpr float kPocketX = 0.06f;            // between the head pin and the 3 pin
constexpr int kAttempts = 2;                 // a look at the lane, then the throw that is kept
constexpr float kHeadPinFromRelease = 18.6f; // m from the release to the head pin's line

// One ball's deviations from the intended shot, drawn once per ball.
struct Deviation
{
    float power = 0.0f, side = 0.0f, x = 0.0f, aim = 0.0f;
};

struct Thrower
{
    const Bowler& who;
    std::mt19937& random;
    std::vector<Deviation> deviation; // per ball of the frame
    std::vector<float> target;        // where each ball was meant to cross the head pin's line
    std::vector<float> correction;    // learnt from the lane: aim this much off the target
    float firstBallCorrection = 0.0f; // carried from frame to frame

    float Around(float spread) { return std::normal_distribution<float>(0.0f, spread)(random); }
    void NewFrame(size_t balls)
    {
        deviation.clear();
        for (size_t i = 0; i < balls; ++i)
            deviation.push_back({Around(who.powerSpread), Around(who.sideSpread), Around(who.xSpread),
                                 Around(who.aimSpread)});
        target.assign(balls, kPocketX);
        correction.assign(balls, 0.0f);
        correction[0] = firstBallCorrection;
    }
    ZorvoRollRecord::ROLL Shot(size_t index, float aimX, bool first)
    {
        const Deviation& d = deviation[index];
        ZorvoRollRecord::ROLL roll;
        roll.BALL_ID = index == 0 ? 10001 : 10002;
        roll.DRAG_Z = std::clamp(who.power + d.power, 0.35f, 1.0f);
        roll.DRAG_X = std::clamp(who.side + d.side, -1.0f, 1.0f);
        // The rival's release often snaps to the arrow's straight line: the ball is lined up by
        // where it is let go, the direction only leans it.
        // A first ball (at a full rack) plays the bowler's line; a spare ball is rolled straight at
        // what stands.
        const float line = first ? who.line : 0.0f;
        roll.ROLL_POSITION_X = std::clamp(aimX + line + d.x, -0.45f, 0.45f);
        roll.ROLL_POSITION_Y = kReleaseY;
        roll.ROLL_POSITION_Z = kReleaseZ;
        const glm::vec3 v = glm::normalize(glm::vec3(d.aim - line / kHeadPinFromRelease, 0.0f, 1.0f));
        roll.ROLL_VELOCITY_X = v.x;
        roll.ROLL_VELOCITY_Y = 0.0f;
        roll.ROLL_VELOCITY_Z = v.z;
        // Speed and spin come from the rival's own ball when replayed.
        roll.ANGULAR_V_X = roll.ANGULAR_V_Y = roll.ANGULAR_V_Z = 0.0f;
        return roll;
    }
    // The pocket for a first ball (and a full rack); the middle of what stands for a later one.
    ZorvoRollRecord::ROLL For(int index, const Rack& rack)
    {
        const auto i = static_cast<size_t>(index);
        float t = kPocketX;
        if (!rack.Full() && !rack.position.empty())
        {
            t = 0.0f;
            for (const glm::vec3& p : rack.position)
                t += p.x;
            t /= static_cast<float>(rack.position.size());
        }
        if (std::fabs(t - target[i]) > 0.05f)
            correction[i] = 0.0f; // another leave: what was learnt does not hold
        target[i] = t;
        return Shot(i, t + correction[i], rack.Full() || rack.position.empty());
    }
    // After a throw: aim the next one off by what this one missed by.
    void Learn(const std::vector<float>& crossX)
    {
        for (size_t i = 0; i < crossX.size() && i < target.size(); ++i)
            correction[i] = std::clamp(correction[i] + (target[i] - crossX[i]), -0.5f, 0.5f);
    }
};

bool Record(Thrower& thrower, bool lastFrame, ZorvoRollRecord::FRAME& kept, std::string& balls)
{
    const size_t count = lastFrame ? 3 : 2;
    thrower.NewFrame(count);
    bool keptAny = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        ZorvoRollRecord::FRAME frame;
        // Balls the frame never needs (after a strike) stay as planned: at the pocket.
        for (size_t i = 0; i < count; ++i)
            frame.LIST_ROLL.push_back(thrower.Shot(i, kPocketX, true));
        const auto out =
            zorvo::rollrig::PlayFrame(frame, lastFrame,
                                      [&thrower](int index, const Rack& rack, ZorvoRollRecord::ROLL& roll)
                                      { roll = thrower.For(index, rack); });
        if (!out.ok)
        {
            std::fprintf(stderr, "%s frame lost: %s\n", thrower.who.name, out.failure.c_str());
            continue;
        }
        // The look at the lane is kept only when the throw after it is lost.
        if (attempt == kAttempts - 1 || !keptAny)
        {
            keptAny = true;
            kept = frame;
            balls.clear();
            for (const int pins : out.pins)
                balls += " " + std::to_string(pins);
        }
        thrower.Learn(out.crossX);
        if (attempt == 0 && !out.crossX.empty())
            thrower.firstBallCorrection = thrower.correction[0];
    }
    return keptAny;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s <out.xml> [seed]\n", argv[0]);
        return 2;
    }
    zorvo::log::SetLevel(zorvo::log::Level::Warning);
    std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 20261228u);
    ZorvoRollRecord::DATA data;
    for (const Bowler& who : kBowlers)
        for (const bool last : {false, true})
        {
            const int wanted = last ? who.threeRollFrames : who.twoRollFrames;
            Thrower thrower{who, random, {}, {}, {}, 0.0f};
            for (int n = 0; n < wanted; ++n)
            {
                ZorvoRollRecord::FRAME frame;
                std::string balls;
                if (!Record(thrower, last, frame, balls))
                    continue;
                (last ? data.LIST_FRAME_ROLL3 : data.LIST_FRAME_ROLL2).push_back(frame);
                std::printf("%-8s %s %2d:%s\n", who.name, last ? "last " : "frame", frame.POINT,
                            balls.c_str());
            }
        }
    std::ofstream out(argv[1], std::ios::binary);
    std::string text = ZorvoRollRecord::DataToString(data);
    const size_t body = text.find("<DATA");
    text.insert(body == std::string::npos ? 0 : body,
                "<!-- Frames the practice rival replays, thrown on our own lane by the roll recorder\n"
                "     (tools/rollrecord) for a league, a club and a beginning bowler: release point (x from\n"
                "     the lane's centre), pull power and side ratio, release direction; speed and spin come\n"
                "     from the rival's own ball. RESULT is the pins the frame's balls knocked down. -->\n");
    out << text;
    return out.good() ? 0 : 1;
}
