#pragma once
// What the colour and alpha tweens drive: a component with a colour (the ui's graphics) and one
// with the alpha of a whole subtree (the ui's canvas groups). The ui stands on tween, so tween
// knows the widgets only through these two bases.

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"

namespace zorvo::tween
{
class ColorTarget : public Component
{
    ZORVO_CLASS(ColorTarget, Component)
public:
    virtual render::Color GetColor() const = 0;
    virtual void SetColor(const render::Color& c) = 0;
    virtual void SetAlpha(float a) = 0;
};

class GroupAlphaTarget : public Component
{
    ZORVO_CLASS(GroupAlphaTarget, Component)
public:
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float a) = 0;
};
} // namespace zorvo::tween
