#pragma once
// The lane's pictures: the boards with their markings, the pin's stripes and the ball's shell.
// Generated in code by these pure (deterministic) functions, CPU only; the build runs them once
// (tools/picturegen) and writes them as raw pictures (render::Image::SaveRaw) under Folder, which the lane's
// look loads by resource path, so the game never builds them at launch. Sizes in pixels; lane positions in
// world metres (LaneRegulation.h).

#include "engine/render/Image.h"

#include <array>
#include <string_view>

namespace zorvo::LanePictures
{
// Resource folder and names of the generated pictures (looked up by name: keep as written).
constexpr std::string_view Folder = "020.texture/030.Lane/";
constexpr std::string_view BoardsName = "LaneBoards";
constexpr std::string_view PinName = "PinStripes";
constexpr std::string_view BallName = "BallShell";

// Wood boards of the lane surface between zStart and zEnd (world z; negative is the approach),
// across the lane's full width: light maple heads and pin deck, slightly warmer pine between,
// thin dark seams between boards and at staggered board ends, grain along the boards, and every
// marking that lies in that range (approach dots, foul line, guide dots, target arrows, range
// finders, pin spots). Column 0 is the lane's -x edge (u = 0), row 0 is zStart (v = 0).
// Repeats off, mipmapped.
render::Image LaneBoards(float zStart, float zEnd, int width, int height);

// Vertical strip for a turned pin: row 0 is the base, the last row the top (v = height / pin
// height); white with the two red neck stripes.
render::Image PinStripes(int height = 256);

// Marbled ball shell in sphere uv (see render::meshes::Sphere) with three finger holes.
render::Image BallShell(render::Color base, render::Color swirl, int width = 512, int height = 256);

// The pictures the lane's look shows, as the build writes them and the look loads them: the whole
// lane from the approach's start to the pit, the pin strip, the default ball. A picture file keeps
// no sampling options, so each carries its own.
struct LookPicture
{
    std::string_view name; // under Folder, without ".rgba"
    render::ImageSampling sampling;
    render::Image (*make)();
};
const std::array<LookPicture, 3>& LookPictures();
} // namespace zorvo::LanePictures
