#pragma once
// Each alley's own look over the common lane: the colour of the house behind the pins and along the
// approach, the light and the sky. Applied by the game master to the alley scene it has loaded.

#include "engine/render/RenderTypes.h"

#include <string_view>

namespace zorvo
{
class Scene;

struct AlleyLookDesc
{
    render::Color wall;       // the masking wall over the pit and the side walls
    render::Color light;      // the house light
    render::Color ambient;    // what lights every surface
    render::Color background; // the sky behind everything
};

class AlleyLook
{
public:
    AlleyLook() = delete;

    // The look of an alley scene by name; a neutral house for names it does not know.
    static AlleyLookDesc For(std::string_view sceneName);
    // Builds the walls into the scene and tints its light and cameras.
    static void Dress(std::string_view sceneName, Scene& scene);
};
} // namespace zorvo
