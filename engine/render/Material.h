#pragma once
// Surface description for a mesh, a line or a billboard: colour, optional texture, transparency
// and the lighting response. Plain data; share one between instances with
// std::shared_ptr<const Material>.

#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

#include <glm/vec2.hpp>

#include <memory>

namespace zorvo::render
{
struct Material
{
    Color color = Color(1.0f); // multiplies texture and vertex colours; alpha used when blending
    std::shared_ptr<const Image> texture = nullptr; // null: white
    glm::vec2 uvScale = glm::vec2(1.0f);            // texture repeats per uv unit (tiling)
    glm::vec2 uvOffset = glm::vec2(0.0f);           // added after the scale (sprite-sheet cells)
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;          // false: colour as is (glows, markers, sky)
    float specular = 0.25f;   // strength of the highlight, 0 for matte
    float shininess = 32.0f;  // highlight tightness (Blinn-Phong exponent)
    bool doubleSided = false; // draw back faces too (thin sheets, gutters seen from inside)
};
} // namespace zorvo::render
