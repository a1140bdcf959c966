#pragma once
// Meshes generated in code, in metres and game axes (x across, y up, z down the lane), front
// faces clockwise from outside (see MeshData). Used by the scene's mesh renderers, the lane
// look and the host's templates. All functions are pure; segment counts are clamped to sane minimums.

#include "engine/render/MeshData.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zorvo::render::meshes
{
// Axis-aligned box centred on the origin; each face has its own normals and 0..1 uvs.
MeshData Box(const glm::vec3& size);

// UV sphere centred on the origin; u around y (0 at +x), v from the south pole (0) to the north (1).
MeshData Sphere(float radius, int segments = 32, int rings = 16);

// Flat rectangle on y = 0 facing +y, centred on the origin: width along x, length along z.
// u runs along x (0 at -x), v along z (0 at -z); cellsX x cellsZ quads.
MeshData Plane(float width, float length, int cellsX = 1, int cellsZ = 1);

// Cylinder around y from y = 0 to y = height; caps optional.
MeshData Cylinder(float radius, float height, int segments = 32, bool caps = true);

// Surface of revolution around y. profile: (radius, height) points from the bottom up; radius 0
// at an end closes it to a point, otherwise that end gets a flat cap. Normals follow the profile
// (smooth); u runs around (0 at +x), v = height / top height (0 at the bottom).
MeshData Revolution(const std::vector<glm::vec2>& profile, int segments = 32);

// A 2D profile (x, y) swept along z from zStart to zEnd; normals point to the left of the
// profile's direction of travel (for a profile drawn left to right across the top of a surface,
// up). u runs along the profile (0..1 by length), v along z (0 at zStart).
MeshData ExtrudeAlongZ(const std::vector<glm::vec2>& profile, float zStart, float zEnd);

// Catmull-Rom smoothing of a polyline: stepsPerSpan points between each pair of input points,
// passing through every input point. For turned profiles given at a few measured heights.
std::vector<glm::vec2> SmoothPolyline(const std::vector<glm::vec2>& points, int stepsPerSpan);
} // namespace zorvo::render::meshes
