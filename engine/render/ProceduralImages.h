#pragma once
// Pictures generated in code for the lane and its props, so the repository holds no binaries:
// lane boards with their markings, pin stripes, ball shells, rounded UI panels, soft particles.
// Pure functions of their arguments (deterministic), CPU only. Sizes in pixels; lane positions in
// world metres (see LaneGeometry.h).

#include "engine/render/Image.h"

namespace zorvo::render::images
{
// Wood boards of the lane surface between zStart and zEnd (world z; negative is the approach),
// across the lane's full width: light maple heads and pin deck, slightly warmer pine between,
// thin dark seams between boards and at staggered board ends, grain along the boards, and every
// marking that lies in that range (approach dots, foul line, guide dots, target arrows, range
// finders, pin spots). Column 0 is the lane's -x edge (u = 0), row 0 is zStart (v = 0).
// Repeats off, mipmapped.
Image LaneBoards(float zStart, float zEnd, int width, int height);

// Vertical strip for a turned pin: row 0 is the base, the last row the top (v = height / pin
// height); white with the two red neck stripes.
Image PinStripes(int height = 256);

// Marbled ball shell in sphere uv (see meshes::Sphere) with three finger holes.
Image BallShell(Color base, Color swirl, int width = 512, int height = 256);

// White rounded rectangle on transparent, for nine-slice panels and buttons: size x size pixels,
// corners of radius pixels (use NineSlice borders of radius + 1).
Image RoundedRect(int size = 48, int radius = 14);

// White disc fading to transparent at the edge, for particles and glows.
Image SoftDot(int size = 32);
} // namespace zorvo::render::images
