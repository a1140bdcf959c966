#pragma once
// Offline frame capture for the app modes that write a picture (--screenshot, --lane-shot): steps
// the runtime on fixed game time, then writes the last frame the renderer drew as a PNG. Main
// thread, with the renderer's window alive.

#include "engine/render/Image.h"

#include <optional>
#include <string>

namespace zorvo
{
class Runtime;
}

namespace zorvo::render
{
class Renderer;
}

namespace zorvo::app
{
// Ticks `runtime` `frames` times by 1/60 s of game time (window events pumped before each tick),
// whatever the real frame time, so every run gives the same picture; then reads the last frame back
// from `renderer` and writes it to `path` as a PNG. The written image (for its size), or nothing
// when the read-back or the write failed.
std::optional<render::Image> RenderFramesToPng(Runtime& runtime, render::Renderer& renderer, int frames,
                                               const std::string& path);
} // namespace zorvo::app
