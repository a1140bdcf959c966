#pragma once
// The trajectory preview: while the bowler pulls back and times the arrow, a hidden copy of the
// held ball is launched with the throw's current release (along the exact-shot direction) and
// rolled through physics by hand, and its path is shown: 40 guide dots with arrows marching along
// them (TweenGuideArrow), a guide line cut before the pins (run on into them with the shoes item),
// a marker ball at the release point joined to the held ball by a line, and the lane LEDs along it
// (ZorvoGuideLed, through EVENT_GUIDE_LED_SIM_POSITION). With the shoes item the pins the ball would
// meet are announced (UI_EVENT_PIN_NAVI_HIGHLIGHT_ON, or _OFF when none).
//
// The copy rolls in a world of its own (PreviewWorld), never in the game's: no real body is
// stepped, woken or pushed, and the game's step count does not move. A preview step covers
// SimSpeed (4) fixed steps of time, taken as four steps of the lane's own fixed step so that the
// path is that of the real roll; ten preview steps run per fixed update (the first batch one).
// A run happens only while the bowler's input moved more than 0.1 since the last run started, or
// within 1 s after; otherwise what is shown stays. A run whose release (input, velocities, the
// held ball's pose) is that of the last finished run, each value the same within a hundred-
// thousandth and of the same sign, in the same copy of the lane and without the shoes' probe,
// would roll the same path (to well under a millimetre): it finishes at once and shows what the
// last one found, so a still hand, whose release wanders by a few millionths with the held ball's
// shake, does not roll the preview again every few frames.
//
// Nothing is rolled while the lane is out of focus or while nobody sees the frames (a headless
// host, Runtime::FramesSeen): the path is only ever shown, and no result depends on it.
//
// A component of the lane master's object; the lane master binds it to the lane root, enables it
// when the pull starts and feeds it every aiming frame. World metres, m/s, rad/s. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace zorvo
{
class PreviewWorld;
class SceneObject;
class ZorvoBall;
namespace render
{
class LineRenderer;
}

class ZorvoSimmulateBall : public Component
{
    ZORVO_CLASS(ZorvoSimmulateBall, Component)

public:
    static constexpr int constMaxDot = 40;
    static constexpr int constDotDrawInterval = 5; // steps between floor probes
    static constexpr float constSimulateStepRatio = 2.5f;
    // Depths along the lane (m).
    static constexpr float kDenseDotsZ = 18.0f;  // the dots twice as dense past here
    static constexpr float kLineEndZ = 17.0f;    // the guide line stops here without the shoes
    static constexpr float kRunEndZ = 25.0f;     // a run ends past here
    static constexpr float kProbeStartZ = 17.3f; // the shoes probe starts from the last point before
    static constexpr float kLineHeight = 0.1f;   // m above the lane
    static constexpr float kRerunDistanceSq = 0.01f;
    static constexpr float kRerunHold = 1.0f; // s

    ZorvoSimmulateBall();
    ~ZorvoSimmulateBall() override;

    bool hasFocus = true;
    bool isSimmulating = false;
    std::array<Handle<SceneObject>, constMaxDot> arrayDot;
    int equipBowlId = -1;
    Handle<ZorvoBall> scriptBallForSim;
    Handle<ZorvoBall> scriptBallForDisplay;
    glm::vec3 m_vInputPosPrev{0.0f};
    glm::vec3 m_vInputPos{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    int guideLength = 0;
    float timeInterval = 0.0f;
    glm::vec4 colorCurrent{1.0f};
    bool saveSimulate = false;
    float powerRatio = 0.0f;
    float m_fBallRadius = 0.1075f;
    std::vector<glm::vec3> listSimPosition;
    std::vector<glm::vec3> listPosition_BallToBall;
    Handle<render::LineRenderer> m_LineRenderer;
    Handle<render::LineRenderer> m_LineRenderer2;
    Handle<render::LineRenderer> m_LineRenderer_BallToBall;
    std::vector<int> listPinCollideWithSimBall; // pin number - 1
    int m_fSimSpeed = 4;
    int m_fSimTurmLineRenderer = 6;
    int m_fSimTurmDot = 6;
    int m_fSimTurmFixedUpdate = 10;
    bool m_bNeedResimulate = false;
    glm::vec3 m_vPosRaycastStart{0.0f};
    glm::vec3 m_vPosRaycastTarget{0.0f};
    bool m_bShoesUsed = false;

    // The lane master's hooks: the ball on the lane (for the ball-to-ball line), and whether the
    // turn is the rival's against a server-played rival (the line then stops before the pins even
    // with the shoes).
    std::function<SceneObject*()> heldBall;
    std::function<bool()> isRemoteTurnOfServerRival;

    float BallRadius() const { return m_fBallRadius; }

    // The lane whose surfaces the preview rolls on.
    void BindLane(SceneObject* laneRoot);
    void SetActive(bool inFocus) { hasFocus = inFocus; }
    // In focus, and the frames are seen.
    bool Shown() const;
    // Pull starts (true, the roll position, the bowler's ball id) and ends (false, zero, id).
    void EnableSimmulation(bool inEnable, const glm::vec3& inPosition, int bowlId);
    void InstantiateBall(int bowlId);
    // Every aiming frame: starts a run when the lane has focus and none is running.
    void SimmulateStepByStep(const glm::vec3& vInputPos, const glm::vec3& inVelocity,
                             const glm::vec3& inAngularVelocity, float inPower, bool isSave);
    void SetConfig(const glm::vec3& vInputPos, const glm::vec3& inVelocity,
                   const glm::vec3& inAngularVelocity, float inPower, bool isSave);
    // Stops a running run (the lane's release in the networked modes); EnableSimmulation(false)
    // then resets the preview ball.
    void StopSimmulation();
    bool CheckReSimulateNeed();
    void CheckPinCollision2(const glm::vec3& vPosRayStart, const glm::vec3& vPosRayTarget);

    // looked up by name: keep as written
    void EVENT_ON_USE_SHOES_ITEM(bool bCanUse) { m_bShoesUsed = bCanUse; }

    // For tests and tools: the private world, the dots a run placed, the runs finished so far.
    PreviewWorld* GetPreviewWorld() { return m_preview.get(); }
    int PlacedDotCount() const { return m_placedDots; }
    int FinishedRuns() const { return m_finishedRuns; }
    // Lane steps the preview has taken since it was made (its world is remade with the lane copy, so
    // the world's own count starts again then; this one does not).
    long long LaneStepsTaken() const { return m_laneSteps; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Copies the lane as it stands into the preview's world and puts the preview ball in it.
    void CopyLane();
    Routine RoutineSimulate();
    Routine RoutineHoldResimulate();
    Routine RoutineGuideArrowActivate(bool inEnable);
    Routine RoutineBallToBall();
    void MakeDots();
    void ResetSimBall();
    bool ShoesLineAllowed() const;

    // What a run's path depends on, as it stood when the run started.
    struct RunInput
    {
        glm::vec3 input;
        glm::vec3 velocity;
        glm::vec3 angularVelocity;
        glm::vec3 position;
        glm::quat rotation;
    };
    bool SameAsLastRun(const RunInput& run) const;

    std::unique_ptr<PreviewWorld> m_preview;
    RunInput m_lastRun{};
    bool m_lastRunKnown = false; // the last run finished in this copy of the lane
    Handle<SceneObject> m_laneRoot;
    glm::vec3 m_vSavedPosition{0.0f};
    glm::quat m_qSavedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    RoutineHandle m_run;
    int m_placedDots = 0;
    int m_finishedRuns = 0;
    long long m_laneSteps = 0;
};
} // namespace zorvo
