#pragma once
// Every ball of the table has its own look, named by its picture name (the ball table's name): a
// base colour and a swirl colour drawn from the name (the same for the lane and the interface), the
// marbled shell made of them (LanePictures::BallShell) that the lane's ball wears, and the ball's
// icon, rendered from that shell on a lit sphere with the lane material's shine, so a card shows the
// ball that rolls. The build writes the shells (tools/picturegen) and the icons (tools/uipicgen);
// the lane loads a shell by name and makes it itself when its file is missing. Pure functions, CPU.

#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

#include <string>
#include <string_view>

namespace zorvo::BallLooks
{
struct Palette
{
    render::Color base;
    render::Color swirl;
};

Palette PaletteOf(std::string_view name);
// The shell's picture name under LanePictures::Folder ("BallShell_" and the ball's name).
std::string ShellName(std::string_view name);
// The shell's sampling, as the lane's default ball (mipmapped, repeating across u).
render::ImageSampling ShellSampling();
render::Image Shell(std::string_view name, int width = 256, int height = 128);
// The icon: the shell on a sphere seen from the front, lit from the upper left, with a soft shadow
// below; transparent around it.
render::Image Icon(std::string_view name, int size = 192);
} // namespace zorvo::BallLooks
