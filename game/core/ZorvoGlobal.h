#pragma once
// The persistent app object: kept across scene loads, one instance in Static() (a second one in a
// newly loaded scene removes itself). It holds the default balls and formats numbers with thousands
// separators. In developer builds only, releasing F10 goes back to the title.
//
// It also holds the throw maths: how a drag behind the ball becomes power, side ratio, speed and
// spin. Power p (0..1) runs from 1 m behind the control point (0) to the furthest drag point (1);
// sideways the ball moves CalculateDragXMax(p) per unit of x ratio from the release x. The functions
// that read a ball take any type with the ball's figure getters (BallThrowSpeedMin() and so on), so
// this folder need not know the lane's ball.
//
// Main thread only.

#include "engine/core/Component.h"

#include <glm/vec3.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace zorvo
{
class ZorvoGlobal : public Component
{
    ZORVO_CLASS(ZorvoGlobal, Component)

public:
    ~ZorvoGlobal() override;

    static ZorvoGlobal* Static();

    std::string templateManager; // template paths, scene data; not read
    std::string templateNet;
    std::array<int, 3> arrayDefaultBowl{10001, 10002, 10003};
    int defaultBowlEquiped = 10001;

    // A long with a comma between groups of three digits; values below 1000 (every negative value
    // included) as plain digits.
    static std::string SeperateText3UnitByComma(long long inDigit);

    // How the developer key goes back to the title; the scene flow installs its transition here.
    static void SetGoBackToTitle(std::function<void()> goBackToTitle);
    // Goes back to the title through the installed transition (logged when none is installed). What
    // the network session, the sign-in and the watchdog call for their way back.
    static void GoBackToTitleNow();

    // ---- throw maths (world metres, m/s, rad/s) -----------------------------------------------
    // a + (b - a) * t with t clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
    // Power from the finger's world z: 0 at controlPositionZ - 1, 1 at the furthest drag point,
    // clamped to 0..1; 0 when the two points coincide (no drag space).
    static float CalculateDragPowerRatio(float controlPositionZ, float currentWorldMouseZ,
                                         float maxDragPointWorldZ);
    static float CalculateDragXMax(float dragPowerRatio) { return Lerp(0.15f, 0.13f, dragPowerRatio); }
    // Unclamped: dragging left of the release point is positive. dragXWidthMax is never zero in
    // play (CalculateDragXMax); a zero width gives 0.
    static float CalculateDragXRatio(float dragXWidthMax, float currentWorldMouseX, float rollPointX);
    static float CalculateArrowCoordinateDirection(float dragXRatio)
    {
        return std::clamp(dragXRatio, -2.0f, 2.0f);
    }
    static float CalculateBallPositionX(float dragPowerRatio, float dragXRatio, float rollPointX)
    {
        return rollPointX - CalculateDragXMax(dragPowerRatio) * dragXRatio;
    }
    static float CalculateBallPositionZ(float controlPositionZ, float maxDragPointWorldZ,
                                        float dragPowerRatio)
    {
        return (controlPositionZ - 1.0f) - ((controlPositionZ - 1.0f) - maxDragPointWorldZ) * dragPowerRatio;
    }
    // Where the ball is drawn while pulled: the finger's point, x pinned at 2 x xMax either side of
    // the release x, and the furthest drag point once the finger is 1.7 m or more behind control.
    static glm::vec3 CalculateNextPositionOnDrag(float dragXRatioCurrent, float dragXMaxFromPower,
                                                 const glm::vec3& currentWorldMouse,
                                                 const glm::vec3& controlPosition,
                                                 const glm::vec3& rollPosition,
                                                 const glm::vec3& maxDragPoint);
    template <class Ball> static float CalculateRollSpeed(float dragPowerRatio, const Ball& inBall)
    {
        return Lerp(inBall.BallThrowSpeedMin(), inBall.BallThrowSpeedMax(), dragPowerRatio);
    }
    // Turns per second of the ball's table to radians per second.
    template <class Ball> static float CalculateAngularSpeed(float dragPowerRatio, const Ball& inBall)
    {
        constexpr float turn = 360.0f * 3.14159265f / 180.0f;
        return Lerp(inBall.BallAngularSpeedMin() * turn, inBall.BallAngularSpeedMax() * turn, dragPowerRatio);
    }
    template <class Ball>
    static float CalculateAngularDirectionRatio(float dragPowerRatio, float arrowCoordinateDirection,
                                                const Ball& inBall)
    {
        return Lerp(inBall.BallAngularDirectionRatioMin(), inBall.BallAngularDirectionRatioMax(),
                    dragPowerRatio) *
               std::clamp(arrowCoordinateDirection, -1.0f, 1.0f);
    }
    // The spin vector: the axis turns from +x towards +z (ratio > 0) or -z by |ratio| of a right
    // angle, tilted down by 0.3 and normalised; its share of speed is |z / x| up to 1 (all of it
    // when x is below 0.01). A straight aim spins not at all.
    static glm::vec3 CalculateAngularVelocity(float rotateRatio, float speed);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
} // namespace zorvo
