/*
 * Plays one recorded frame through the real lane and reports what the rival's rolls did. PlayFrame
 * builds a World, makes the given frame the only one in the rival's library, then steps the game
 * and watches the lane's state. On the way it tracks where the ball crosses the head pin's line
 * and hands the caller's aim the standing pins and the coming roll; at the frame's end it reads
 * the score sheet. The event bus, the shared objects and the roll library are static, so only one
 * frame can be played at a time.
 */
#include "tools/rollrecord/PracticeLane.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/lane/ZorvoBall.h"
#include "game/lane/ZorvoPin.h"
#include "game/lane/ZorvoPinManager.h"
#include "game/match/ZorvoFrameManager.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/ZorvoPlayerAI.h"

#include <algorithm>
#include <memory>

namespace zorvo::rollrig
{
namespace
{
using S = ZorvoLaneMaster::State;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrameLimit = 60 * 240; // four minutes of game time for one frame at most
// The rival's turn number; the player's is 0.
constexpr int kRival = 1;

// The pins still up, as two parallel lists, with positions relative to the lane. A pin is left out
// when its handle is empty, its object is inactive or the manager lists it as dead.
Rack StandingRack(const ZorvoPinManager& pins, const glm::vec3& laneOrigin)
{
    Rack rack;
    const auto& dead = pins.GetDeadList();
    for (const Handle<ZorvoPin>& h : pins.arrayPin)
    {
        const ZorvoPin* pin = h.Get();
        if (pin == nullptr || !pin->GetSceneObject().ActiveInHierarchy())
            continue;
        if (std::any_of(dead.begin(), dead.end(),
                        [pin](const Handle<ZorvoPin>& d) { return d.Get() == pin; }))
            continue;
        rack.pinNo.push_back(pin->pinNo);
        rack.position.push_back(pin->GetSceneObject().GetTransform().GetPosition() - laneOrigin);
    }
    return rack;
}

// The world of one frame, made and torn down in the order the game's own tests use.
struct World
{
    std::unique_ptr<GameHost> host;
    ZorvoLaneMaster* lane = nullptr;

    // The bus and the shared objects are cleared before the host is made, so nothing left there by
    // an earlier frame reaches it.
    World()
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>();
        auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_ROLL_RIG_ASSETS "/fixtures/server", nullptr));
        SceneObject::Create("ResourceManager")->AddComponent<ZorvoResourceManager>();
        SceneObject* laneRoot = host->BuildLane();
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<render::Camera>();
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->BindLane(laneRoot);
        host->RunFrames(1, kFrame);
    }
    ~World()
    {
        host.reset();
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};
} // namespace

int FrameOutcome::Total() const
{
    int total = 0;
    for (const int p : pins)
        total += std::max(p, 0);
    return total;
}

// Rewrites frame with the rolls as thrown and the pins they felled. A timeout leaves it untouched;
// an unscored frame still gets its rolls, with a POINT of 0.
FrameOutcome PlayFrame(ZorvoRollRecord::FRAME& frame, bool lastFrame, const AimRoll& aim)
{
    FrameOutcome out;
    World world;
    ZorvoLaneMaster& lane = *world.lane;
    // The rival's library holds this frame alone: whatever it draws is this frame.
    ZorvoRollRecord::DATA library;
    (lastFrame ? library.LIST_FRAME_ROLL3 : library.LIST_FRAME_ROLL2).push_back(frame);
    ZorvoRollRecord::dataLoaded = library;
    // The same seed for every call, so the rival's random choices repeat from run to run.
    ZorvoPlayerAI::Random().seed(1);
    lane.turnTimeOverride = 0.05f;
    lane.PlayModePvsAI();
    world.host->RunFrames(2, kFrame);
    WyEventListener::Broadcast("EVENT_LOAD_CLUB_DONE");

    ZorvoFrameManager* sheet = lane.GetFrameManager();
    int aimedRolls = 0;
    std::vector<ZorvoRollRecord::ROLL> thrown = frame.LIST_ROLL;
    S last = lane.GetState();
    const SceneObject* root = lane.laneRoot.Get();
    const glm::vec3 origin = root ? root->GetTransform().GetPosition() : glm::vec3(0.0f);
    glm::vec3 ballBefore(0.0f);
    bool measuring = false; // the rival's ball is rolling and has not reached the line yet
    for (int i = 0; i < kFrameLimit; ++i)
    {
        world.host->RunFrames(1, kFrame);
        const S now = lane.GetState();
        // Where the rival's ball crosses the head pin's line (its last place when it never does).
        const ZorvoBall* ball = lane.turnCurrent == kRival ? lane.scriptBall.Get() : nullptr;
        if (ball != nullptr && (now == S::ROLL || now == S::HIT))
        {
            const glm::vec3 at = ball->GetPosition() - origin;
            if (now != last && now == S::ROLL)
            {
                // Entering ROLL opens a new entry, overwritten at each step with the ball's x
                // until the line is crossed.
                out.crossX.push_back(at.x);
                measuring = true;
            }
            else if (measuring && ballBefore.z < kHeadPinZ && at.z >= kHeadPinZ)
            {
                // Interpolates between two steps: from 0.2 short of the line to 0.3 past it, t is
                // 0.2 / 0.5 = 0.4, so an x moving from 0.10 to 0.20 crosses at 0.14.
                const float t = (kHeadPinZ - ballBefore.z) / std::max(at.z - ballBefore.z, 1e-6f);
                out.crossX.back() = ballBefore.x + (at.x - ballBefore.x) * t;
                measuring = false;
            }
            else if (measuring)
                out.crossX.back() = at.x;
            ballBefore = at;
        }
        // The rest of the loop runs only on a step that finds the lane in a new state, so waiting
        // in one state does not repeat it.
        const bool entered = now != last;
        last = now;
        if (!entered)
            continue;
        // The practice game never ends on its own: a last frame is had by making the game one frame.
        if (lastFrame && sheet != nullptr && lane.TotalFrame() != 1 && now != S::NONE && now != S::IDLE &&
            now != S::PREFARE_GAME)
        {
            // Sheet and lane are each given the frame count, so they are changed together; the
            // TotalFrame test keeps the sheet from being initialized again mid-frame.
            sheet->Initialize(1, lane.totalPin, {0, kRival});
            lane.SetTotalFrame(1);
        }
        // The player's turns run out at once; the rival gets the stage's turn time.
        if (now == S::PREFARE_TURN)
            lane.turnTimeOverride = lane.turnCurrent == kRival ? 0.0f : 0.05f;
        const auto found = lane.dicPlayer.find(kRival);
        auto* rival =
            found != lane.dicPlayer.end() ? dynamic_cast<ZorvoPlayerAI*>(found->second.Get()) : nullptr;
        if (rival != nullptr && lane.turnCurrent == kRival && now == S::PREFARE_ROLL && sheet != nullptr)
        {
            const int index = std::max(sheet->GetCurrentRollCount(kRival), 0);
            auto& rolls = rival->frameToRoll.LIST_ROLL;
            // Rolls are aimed once each and in order: after the first, aimedRolls is 1, so another
            // PREFARE_ROLL at index 0 is passed over.
            if (index == aimedRolls && index < static_cast<int>(rolls.size()))
            {
                if (aim)
                    if (const ZorvoPinManager* pins = lane.GetPinManager())
                        aim(index, StandingRack(*pins, origin), rolls[static_cast<size_t>(index)]);
                // Copied after aim has had the roll, so any change it made there reaches the
                // caller's frame.
                thrown = rolls;
                ++aimedRolls;
            }
        }
        // The rival bowls last in the frame: the frame's end closes its frame.
        if (aimedRolls > 0 && (now == S::END_FRAME || now == S::END_GAME))
        {
            // Negative entries are skipped and zeros kept: {10, -1} gives one roll of 10, while
            // {0, 0} gives two rolls and still counts as scored.
            if (const ZorvoFrameManager::Score* score = sheet ? sheet->GetScoreFromTurn(kRival) : nullptr)
                if (const auto* f = score->GetFrame(1))
                    for (const int pins : f->arrayDead)
                        if (pins >= 0)
                            out.pins.push_back(pins);
            frame.LIST_ROLL = thrown;
            frame.POINT = out.Total();
            out.ok = !out.pins.empty();
            if (!out.ok)
                out.failure = "the rival's frame was not scored";
            return out;
        }
    }
    out.failure =
        std::string("the frame did not end; the lane stands in ") + std::string(EnumName(lane.GetState()));
    return out;
}
} // namespace zorvo::rollrig
