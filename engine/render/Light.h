#pragma once
// The scene's directional light: shines along its object's forward axis (local +z) with the colour
// and intensity below, plus the ambient that lights every surface. One light is used per frame:
// the first enabled one. Main thread only.

#include "engine/core/Component.h"
#include "engine/render/RenderFrame.h"

namespace zorvo::render
{
class Light : public Component
{
    ZORVO_CLASS(Light, Component)

public:
    ~Light() override;

    Color color = Color(1.0f);
    float intensity = 1.0f;
    Color ambient = Color(0.3f, 0.3f, 0.32f, 1.0f);

    DirectionalLight GetLight() const;
    // The light the frame uses, nullptr when no light is enabled.
    static Light* GetActive();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
} // namespace zorvo::render
