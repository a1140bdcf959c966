/*
 * Draws the particles of the system on the same object as rotated quads in the 2D draw list. Awake
 * makes sure that system exists and marks it as drawn by the UI; each Draw then fetches the
 * billboards and turns their y-up canvas positions into y-down pixels around the widget's pivot.
 */
#include "engine/ui/UIParticles.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralImages.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

namespace zorvo::ui
{
ZORVO_CLASS_INFO(UIParticles, )

namespace
{
const std::shared_ptr<const render::Image>& SoftDot()
{
    // Built on first use and shared by the widgets that have no picture.
    static const auto dot = std::make_shared<const render::Image>(render::images::SoftDot(32));
    return dot;
}
} // namespace

UIParticles::UIParticles()
{
    SetRaycastTarget(false);
}

void UIParticles::Awake()
{
    Graphic::Awake();
    render::ParticleSystem* system = GetSceneObject().GetComponent<render::ParticleSystem>();
    if (!system)
    {
        system = GetSceneObject().AddComponent<render::ParticleSystem>();
        // Set only on a system added here; one that was already on the object keeps its own
        // setting.
        system->settings.worldSpace = false;
    }
    system->drawnByUi = true;
}

render::ParticleSystem* UIParticles::GetSystem() const
{
    return GetSceneObject().GetComponent<render::ParticleSystem>();
}

void UIParticles::Draw(UiDrawContext& ctx, const DrawRect& rect) const
{
    const render::ParticleSystem* system = GetSystem();
    const RectTransform* rt = GetSceneObject().GetComponent<RectTransform>();
    if (!system || !rt || system->ParticleCount() == 0)
        return;
    std::vector<render::Billboard> particles;
    system->GetBillboards(particles, true);
    // The object's origin (its pivot) in the list's pixels; canvas units are y up, the list y down.
    const glm::vec2 pivot = rt->GetPivot();
    // The pivot's y counts from the bottom, hence the 1 - y: a rect at y 100, 200 high, with pivot
    // y 0.25 has its origin at 100 + 0.75 * 200 = 250.
    const glm::vec2 origin(rect.pixels.x + pivot.x * rect.pixels.w,
                           rect.pixels.y + (1.0f - pivot.y) * rect.pixels.h);
    const float ppu = rect.pixelsPerUnit;
    const render::Color tint = GetDrawColor();
    const std::shared_ptr<const render::Image>& picture = m_texture ? m_texture : SoftDot();
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const render::Billboard& b : particles)
    {
        const glm::vec2 centre = origin + glm::vec2(b.position.x, -b.position.y) * ppu;
        const glm::vec2 half = b.size * 0.5f * ppu;
        const float c = std::cos(b.rotation);
        const float s = std::sin(b.rotation);
        const auto corner = [&](glm::vec2 d)
        { return centre + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c); };
        // Same order as uvs, from the top left round to the bottom left, so the picture stays
        // upright at rotation 0.
        const glm::vec2 corners[4] = {corner({-half.x, -half.y}), corner({half.x, -half.y}),
                                      corner({half.x, half.y}), corner({-half.x, half.y})};
        ctx.list.DrawQuad(corners, uvs, picture, b.color * tint);
    }
}
} // namespace zorvo::ui
