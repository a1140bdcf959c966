#pragma once
// Particles in the UI layer (a sparkle around a button, confetti over a result): draws the
// particle system on the same object as camera-facing quads of the canvas, in canvas units and in
// the widget's drawing order, so they show over the panels behind and under those in front. The
// system's settings are then canvas units too (speed in units a second, sizes in units, gravity in
// units a second squared, y up) and it should simulate in its own space (worldSpace false); it no
// longer draws in the 3D view. The quads take the picture (a soft dot when none), tinted by each
// particle's colour and the graphic's colour. Not a raycast target. Main thread only.

#include "engine/ui/Graphic.h"

#include <memory>

namespace zorvo::render
{
class Image;
class ParticleSystem;
} // namespace zorvo::render

namespace zorvo::ui
{
class UIParticles : public Graphic
{
    ZORVO_CLASS(UIParticles, Graphic)
public:
    UIParticles();
    void SetTexture(std::shared_ptr<const render::Image> picture) { m_texture = std::move(picture); }
    // The particle system on this object (added on awake when missing).
    render::ParticleSystem* GetSystem() const;

    void Draw(UiDrawContext& ctx, const DrawRect& rect) const override;

protected:
    void Awake() override;

private:
    std::shared_ptr<const render::Image> m_texture;
};
} // namespace zorvo::ui
