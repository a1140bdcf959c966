#pragma once
// The bowler base: a state machine the lane master drives (TURN_READY, IDLE, CONTROL_READY, WAIT,
// HIT, ROLL_END) and that the subclasses' aiming routines move from taking the ball through placing
// and pulling it to the release. It holds the two ball ids and the pin id, the ball's positions
// during aiming, turns the drag into throw values (power, side, speed, spin), and owns the release:
// the rounded release values, the run-up, and the hand-stepped roll that counts its physics steps in
// frameRemote so that two clients replay the same roll.
//
// A component the lane master adds to its own object, one per player. The roll information of the
// last release is shared under "gm_roll_info" as a RollInfo (a shared bit set: readers that took it
// see the bits filled in after it was stored). World metres, m/s, rad/s. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/WyState.h"
#include "game/data/DataEnums.h"
#include "game/match/ZorvoInput.h"

#include <glm/vec3.hpp>

#include <array>
#include <bitset>
#include <memory>

namespace zorvo
{
class ZorvoBall;
class ZorvoLaneMaster;

ZORVO_ENUM(ZorvoPlayerState, NONE, TURN_READY, IDLE, CONTROL_READY, CONTROL_MOVE, CONTROL_SPIN, SEND_THROW,
           WAIT, HIT, ROLL_END, END)
ZORVO_ENUM(ZorvoPlayerType, LOCAL, AI, NET, TUTORIAL)

class ZorvoPlayer : public WyState<ZorvoPlayerState>
{
    ZORVO_CLASS(ZorvoPlayer, WyState<ZorvoPlayerState>)

public:
    using State = ZorvoPlayerState;
    using Type = ZorvoPlayerType;
    // Bits: 0 exact shot, 1 side aim about 1 or more, 2 power above 0.49, 3 power above 0.99.
    using RollInfo = std::shared_ptr<std::bitset<8>>;
    static constexpr const char* kRollInfoKey = "gm_roll_info"; // looked up by name: keep as written
    static constexpr float kRunUpTime = 0.35f;                  // s
    static constexpr float kReleaseDelay = 0.2f;                // s

    ZorvoInput input;
    bool isGameOver = false;
    Type type = Type::LOCAL;
    int playerTurn = 0;
    int currentRollCount = 0;
    bool isLastFrame = false;
    int frameRemote = 0; // physics steps of the current roll
    std::array<int, 2> m_arrBowlId{10001, 10002};
    std::array<int, 2> m_arrBowlLevel{1, 1};
    int pinId = 30001;
    Handle<ZorvoBall> scriptBall;
    glm::vec3 rollPosition{0.0f};
    glm::vec3 spawnPosition{0.0f};
    glm::vec3 controlPosition{0.0f};
    glm::vec3 ballPosition{0.0f};
    glm::vec3 maxDragPoint{0.0f};
    glm::vec3 rollPositionFinal{0.0f};
    glm::vec3 angularVelocityFinal{0.0f};
    glm::vec3 velocityFinal{0.0f};
    glm::vec3 rollDirectionFinal{0.0f, 0.0f, 1.0f};
    float angularSpeed = 0.0f;             // rad/s
    float dragXRatioCurrent = 0.0f;        // sideways drag ratio
    float arrowCoordinateDirection = 0.0f; // sideways aim, -2..2
    float angleDirectionRatio = 0.0f;      // signed spin-direction ratio
    float ballSpeedCalculated = 1.0f;      // m/s
    float dragPowerRatio = 0.0f;           // 0..1
    float dragXMaxFromPower = 0.0f;
    glm::vec3 angularVelocityRoll{0.0f};
    float m_fDeltaYToGoToControlSpinState = 0.0f; // pixels of downward drag that start the pull
    bool m_bStraightRoll = false;

    int GetBowlID(eBALL_SEQUENCE sequence) const { return m_arrBowlId[static_cast<size_t>(sequence)]; }
    void SetBowlID(eBALL_SEQUENCE sequence, int id) { m_arrBowlId[static_cast<size_t>(sequence)] = id; }
    void SetPlayerTurn(int turn) { playerTurn = turn; }
    Type PlayerType() const { return type; }
    void SetBallScript(ZorvoBall* ball);
    ZorvoBall* GetBallScript() const { return scriptBall.Get(); }
    glm::vec3 GetBallPosition() const { return ballPosition; }
    glm::vec3 GetRollPosition() const { return rollPosition; }
    glm::vec3 GetInputPosition() const { return input.movePosition; }
    int GetCurrentRollCount() const;
    void GameOver() { isGameOver = true; }
    float SpinZRatio() const;

    // Throw values from the drag (nothing while no ball is set).
    void CalculateRollFactor();
    void DecideRollDirectionFinal(std::bitset<8>& rollInfo);
    void SetupRollInfo(std::bitset<8>& rollInfo);

    // The release; the lane's aiming state starts it when the bowler reaches WAIT.
    virtual Routine RoutineRoll();
    // The hand-stepped roll: one physics step per fixed update, counted in frameRemote.
    virtual Routine RoutineSimmulate();
    Routine RoutineWaitScaled(float seconds);
    Routine RoutineWaitUnscaled(float seconds);

    void EVENT_ON_CLICK_STRAIGHT_ROLL() { m_bStraightRoll = !m_bStraightRoll; }

    Routine IDLE_STATE();
    Routine WAIT_STATE();
    Routine HIT_STATE();
    Routine ROLL_END_STATE();

    // The lane master this bowler plays on: the one on its object, else the live one.
    ZorvoLaneMaster* Lane() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Each state routine loops once per frame while its state lasts, then hands over.
    Routine WaitWhileState(State state);
    // The release's two last steps, shared by every bowler. The run-up: the ball tweened along the
    // aimed line from rollPosition while the lane's physics runs on its own. The shot: the ball
    // (when there still is one) shot with rollPositionFinal, angularVelocityFinal and velocityFinal,
    // the pins' colliders on for the roll, and the hand-stepped roll started.
    Routine RoutineRunUp();
    void ShootBall(bool exact);
};
} // namespace zorvo
