/*
 * Runs the whole fixed-step loop first and reads the renderer back once, after the last tick.
 */
#include "app/FrameCapture.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

namespace zorvo::app
{
std::optional<render::Image> RenderFramesToPng(Runtime& runtime, render::Renderer& renderer, int frames,
                                               const std::string& path)
{
    for (int i = 0; i < frames; ++i)
    {
        SDL_PumpEvents();
        runtime.Tick(1.0 / 60.0);
    }
    auto image = renderer.Capture();
    // The image is tested before SavePng dereferences it; both failures give the caller the same
    // empty result.
    if (!image || !image->SavePng(path))
        return std::nullopt;
    return image;
}
} // namespace zorvo::app
