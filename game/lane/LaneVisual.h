#pragma once
// What a lane object shows: the name of a mesh made in code, a colour and a visible flag. The
// lane's actors switch and tint these (ZorvoActor::EnableRenderer, SetColor); a renderer draws
// them, and headless runs ignore them. Main thread only.

#include "engine/core/Component.h"

#include <glm/vec4.hpp>

#include <string>

namespace zorvo
{
class LaneVisual : public Component
{
    ZORVO_CLASS(LaneVisual, Component)

public:
    explicit LaneVisual(std::string meshName = {}, glm::vec4 color = glm::vec4(1.0f))
        : meshName(std::move(meshName)), color(color)
    {
    }

    std::string meshName;       // "pin", "ball", "lane", ...: which generated mesh to draw
    glm::vec4 color{1.0f};      // linear RGBA, 0..1
    bool visible = true;
};
} // namespace zorvo
