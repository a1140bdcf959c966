#pragma once
// Regulation dimensions of a ten-pin lane and its pins, in metres, and the meshes turned or swept
// from them. World placement: x across the lane (0 on the centre board, +x to the bowler's right),
// y up (0 on the lane surface), z down the lane (0 on the foul line). Shared by the lane builder
// and the demo scene.

#include "engine/render/MeshData.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace zorvo::render::lane
{
constexpr float LaneWidth = 1.0541f; // 41.5 in, 39 boards
constexpr int BoardCount = 39;
constexpr float BoardWidth = LaneWidth / float(BoardCount);
constexpr float GutterWidth = 0.235f;      // 9.25 in
constexpr float GutterDepth = 0.0476f;     // 1.875 in
constexpr float HeadPinDistance = 18.288f; // foul line to the centre of the head pin, 60 ft
constexpr float LaneLength = 19.157f;      // foul line to the pit edge
constexpr float ApproachLength = 4.572f;   // 15 ft behind the foul line
constexpr float PinSpacing = 0.3048f;      // 12 in between neighbouring pin spots
constexpr float PinHeight = 0.381f;        // 15 in
constexpr float PinMaxDiameter = 0.121f;   // 4.766 in, at 4.5 in up
constexpr float BallRadius = 0.1085f;      // 8.5 in diameter

// Centre x of a board; boards count from 1 at the bowler's right edge.
constexpr float BoardCentreX(int board)
{
    return LaneWidth * 0.5f - (float(board) - 0.5f) * BoardWidth;
}

// The ten pin spots on the lane surface, index = pin number - 1 (pin 1 the head pin, 7 far left,
// 10 far right, seen by the bowler).
std::array<glm::vec3, 10> PinSpots();

// The pin's outline as (radius, height) from the base up, smooth enough to turn: regulation
// diameters at the measured heights, a domed head closing to a point.
std::vector<glm::vec2> PinProfile();

// Height ranges (metres from the base) of the two red neck stripes.
struct Band
{
    float from;
    float to;
};
std::array<Band, 2> PinStripes();

// The gutter's trough as a profile across x for the right-hand gutter (for the left one mirror
// x): a half-round channel GutterWidth wide, GutterDepth deep below the lane surface.
std::vector<glm::vec2> GutterProfile(float innerX, float outerX);

// Meshes.
// segments around: 24 holds up in close-ups; far pins can do with fewer.
MeshData PinMesh(int segments = 24);
MeshData LaneSurfaceMesh(float zStart, float zEnd);
MeshData GutterMesh(float innerX, float outerX, float zStart, float zEnd);
} // namespace zorvo::render::lane
