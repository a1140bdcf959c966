#pragma once
// Small pictures generated in code, so the repository holds no binaries: rounded UI panels and soft
// particles. Pure functions of their arguments (deterministic), CPU only. Sizes in pixels.

#include "engine/render/Image.h"

namespace zorvo::render::images
{
// White rounded rectangle on transparent, for nine-slice panels and buttons: size x size pixels,
// corners of radius pixels (use NineSlice borders of radius + 1).
Image RoundedRect(int size = 48, int radius = 14);

// White disc fading to transparent at the edge, for particles and glows.
Image SoftDot(int size = 32);
} // namespace zorvo::render::images
