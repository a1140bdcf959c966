#pragma once
// GL blend and depth-write state for a material's blend mode; shared by the renderer's passes.

#include "engine/render/RenderTypes.h"

#include <epoxy/gl.h>

namespace zorvo::render
{
inline void ApplyBlend(BlendMode mode)
{
    switch (mode)
    {
    case BlendMode::Opaque:
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        break;
    case BlendMode::Alpha:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        break;
    case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        break;
    }
}
} // namespace zorvo::render
