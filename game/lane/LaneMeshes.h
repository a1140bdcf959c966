#pragma once
// The lane's visible shapes, made from the regulation figures (LaneRegulation.h) in the lane's
// placement: the boards' surface, the gutters' troughs and the turned pin, plus where the boards
// run (the pictures paint them). Pure functions, CPU only.

#include "engine/render/MeshData.h"
#include "game/lane/LaneRegulation.h"

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace zorvo::LaneMeshes
{
constexpr int BoardCount = 39;
constexpr float BoardWidth = LaneRegulation::LaneWidth / float(BoardCount);

// Centre x of a board; boards count from 1 at the bowler's right edge.
constexpr float BoardCentreX(int board)
{
    return LaneRegulation::LaneHalfWidth - (float(board) - 0.5f) * BoardWidth;
}

// The pin's outline smoothed for turning: regulation diameters at the measured heights, a domed
// head closing to a point; (radius, height) from the base up.
std::vector<glm::vec2> PinOutline();

// Height ranges (metres from the base) of the two red neck stripes.
struct Band
{
    float from;
    float to;
};
std::array<Band, 2> PinStripeBands();

// The gutter's trough across x for a gutter between innerX and outerX: a half-round channel
// GutterTroughDepth deep below the lane surface, drawn from -x to +x.
std::vector<glm::vec2> GutterProfile(float innerX, float outerX);

// segments around: 24 holds up in close-ups; far pins can do with fewer.
render::MeshData PinMesh(int segments = 24);
// The boards' surface across the lane's width from zStart to zEnd.
render::MeshData LaneSurfaceMesh(float zStart, float zEnd);
render::MeshData GutterMesh(float innerX, float outerX, float zStart, float zEnd);
} // namespace zorvo::LaneMeshes
