#pragma once
// Regulation figures of a ten-pin lane, its pins and balls, in metres and kilograms, and the
// shapes turned from them. Placement: x across the lane (0 on the centre board, +x to the bowler's
// right), y up (0 on the lane surface), z down the lane (0 on the foul line).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace zorvo::LaneRegulation
{
constexpr float Inch = 0.0254f;
constexpr float LaneWidth = 1.0541f; // 41.5 in
constexpr float LaneHalfWidth = LaneWidth * 0.5f;
constexpr float GutterWidth = 0.235f;      // 9.25 in
constexpr float GutterDepth = 0.0476f;     // 1.875 in
constexpr float HeadPinDistance = 18.288f; // foul line to the centre of the head pin, 60 ft
constexpr float PinSpacing = 0.3048f;      // 12 in between neighbouring spots
constexpr float HeadPinToPit = 0.868f;     // 34 3/16 in from the head pin's centre to the pit edge
constexpr float PitEdge = HeadPinDistance + HeadPinToPit;
constexpr float ApproachLength = 4.572f;        // 15 ft behind the foul line
constexpr float PinHeight = 0.381f;             // 15 in
constexpr float PinMaxDiameter = 4.766f * Inch; // the belly, 4.5 in up
constexpr float PinBellyHeight = 4.5f * Inch;
constexpr float PinNeckDiameter = 1.797f * Inch; // the neck, 10 in up
constexpr float PinNeckHeight = 10.0f * Inch;
constexpr float PinMinMass = 1.531f;            // 3 lb 6 oz
constexpr float PinMaxMass = 1.644f;            // 3 lb 10 oz
constexpr float PinCenterOfMassHeight = 0.147f; // 5.8 in above the base
constexpr float BallRadius = 4.25f * Inch;      // 8.5 in diameter
constexpr float PoundToKilogram = 0.453599f;
// Where the kickbacks and the pit sit (not regulated to the millimetre; typical machines).
constexpr float KickbackInnerX = LaneHalfWidth + GutterWidth;
constexpr float KickbackStart = HeadPinDistance - 0.45f;
constexpr float KickbackHeight = 0.6f;
constexpr float PitDepth = 0.45f;  // front of the pit floor below the lane surface
constexpr float PitLength = 1.15f; // pit edge to the cushion
// The gutter's trough, deeper than the channel's 1.875 in so that a ball lying in it has its centre
// well below the height under which the pins ignore the ball (ZorvoPin::kIgnoreBallBelow).
constexpr float GutterTroughDepth = 0.095f;

// The ten spots on the lane surface, index = pin number - 1: pin 1 the head pin, pins 2 and 3
// behind it left and right as the bowler sees them, 7 far left, 10 far right.
std::array<glm::vec3, 10> PinSpots();

// The pin's outline as (radius, height) from the base up: regulation diameters at the measured
// heights, neck included, closed at the top.
std::vector<glm::vec2> PinProfile();

// The pin's collider as convex pieces, base at y = 0: the body from the base to the neck and the
// head from the neck to the top, both holding the neck's ring, so together they keep its waist.
// Each ring has `segments` vertices, placed so that the polygon's mean width is the round pin's.
std::vector<std::vector<glm::vec3>> PinPieces(int segments = 16);
} // namespace zorvo::LaneRegulation
