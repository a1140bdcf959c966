/*
 * Draws a flat arrow and marches it along one segment. Awake makes the child object,
 * UpdateGuideArrow stores the segment and pass time, and ActivateArrow starts or stops the routine
 * that moves, widens and colours the arrow each tick. The routine reads the stored segment afresh
 * on every tick, so a new segment takes effect without a restart.
 */
#include "game/lane/view/TweenGuideArrow.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/MyGlobals.h"
#include "game/lane/view/CameraMath.h"

#include <glm/geometric.hpp>

namespace zorvo
{
ZORVO_CLASS_INFO(TweenGuideArrow, )

namespace
{
// A flat chevron on the lane pointing along +z, 6 cm across (before its dot's scale).
std::shared_ptr<const render::MeshData> ArrowMesh()
{
    // Built on first use and then shared, so further arrows cost no new geometry.
    static const auto mesh = []
    {
        auto m = std::make_shared<render::MeshData>();
        // Two triangles meet along the line from tip to notch; the notch lies 1.5 cm ahead of the
        // tails, which makes the chevron.
        const glm::vec3 points[] = {{0.0f, 0.0f, 0.035f}, {0.03f, 0.0f, -0.02f}, {0.0f, 0.0f, -0.005f},
                                    {0.0f, 0.0f, 0.035f}, {0.0f, 0.0f, -0.005f}, {-0.03f, 0.0f, -0.02f}};
        for (const glm::vec3& p : points)
        {
            m->indices.push_back(static_cast<uint32_t>(m->vertices.size()));
            m->vertices.push_back({p, glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f), glm::vec4(1.0f)});
        }
        return std::shared_ptr<const render::MeshData>(m);
    }();
    return mesh;
}

std::shared_ptr<const render::Material> ArrowMaterial()
{
    static const auto material = std::make_shared<const render::Material>(render::Material{
        .color = render::Color(1.0f), .blend = render::BlendMode::Alpha, .lit = false, .doubleSided = true});
    return material;
}
} // namespace

void TweenGuideArrow::Awake()
{
    if (m_transArrow.Get() == nullptr)
    {
        SceneObject* arrow = SceneObject::Create("Arrow", &GetSceneObject());
        arrow->SetLayer(GetSceneObject().GetLayer());
        auto* renderer = arrow->AddComponent<render::MeshRenderer>();
        renderer->SetMesh(ArrowMesh());
        renderer->SetSharedMaterial(ArrowMaterial());
        m_transArrow = arrow;
        m_imgArrow = renderer;
    }
    m_fGuideLineMinZ = 17.0f;
    m_fGuideLineMaxZ = 30.0f;
    if (!MyGlobals::UseSmoothGuide)
        m_transArrow->SetActive(false);
}

void TweenGuideArrow::ActivateArrow(bool bActivate, float fElased)
{
    SceneObject* arrow = m_transArrow.Get();
    if (arrow == nullptr)
        return;
    GetSceneObject().SetActive(bActivate);
    arrow->SetActive(bActivate);
    m_fElased = fElased;
    // The old march must stop first, or a second activation would leave two routines advancing the
    // same clock.
    StopRoutine(std::string_view("RoutineMarch"));
    if (bActivate)
        StartRoutine(RoutineMarch(), "RoutineMarch");
    else
        arrow->GetTransform().SetPosition(glm::vec3(0.0f));
}

void TweenGuideArrow::UpdateGuideArrow(const glm::vec3& vPosStart, const glm::vec3& vPosEnd, float fDuration,
                                       bool bItemUsed)
{
    m_vPosStart = vPosStart;
    m_vPosEnd = vPosEnd;
    m_fDuration = fDuration;
    m_bItemUsed = bItemUsed;
}

void TweenGuideArrow::Place(float t)
{
    SceneObject* arrow = m_transArrow.Get();
    if (arrow == nullptr)
        return;
    // The heights of the given points are dropped, so the arrow stays flat and its heading level.
    const glm::vec3 a(m_vPosStart.x, kArrowHeight, m_vPosStart.z);
    const glm::vec3 b(m_vPosEnd.x, kArrowHeight, m_vPosEnd.z);
    Transform& tr = arrow->GetTransform();
    tr.SetPosition(cameramath::Lerp(a, b, t) + glm::vec3(0.0f, kArrowLift, 0.0f));
    // A segment of no length has no heading, so the arrow keeps its last rotation.
    const glm::vec3 along = b - a;
    if (glm::dot(along, along) > 0.0f)
        tr.SetRotation(cameramath::LookRotation(along));
}

Routine TweenGuideArrow::RoutineMarch()
{
    for (;;)
    {
        m_fElased += Time::DeltaTime();
        Place(m_fDuration > 0.0f ? m_fElased / m_fDuration : 1.0f);
        SceneObject* arrow = m_transArrow.Get();
        if (arrow == nullptr)
            co_return;
        Transform& tr = arrow->GetTransform();
        const float z = tr.GetPosition().z;
        // Nearness to the bowler: with the limit at 17, z 0 gives 1, z 8.5 gives 0.5 (a width of
        // 1.05) and z 17 gives 0.
        const float b = (m_fGuideLineMinZ - z) / m_fGuideLineMinZ;
        glm::vec3 scale = tr.GetLocalScale();
        scale.x = cameramath::Lerp(0.9f, 1.2f, b);
        // Past the limit the colour stays all zero, which alpha blending draws as nothing.
        glm::vec4 colour(0.0f);
        if (z <= m_fGuideLineMinZ)
        {
            const float u = std::clamp(b, 0.0f, 1.0f);
            colour = m_colorAtTheEnd + (m_colorDefaultGuide - m_colorAtTheEnd) * u;
        }
        if (m_fElased > 1.0f)
        {
            // The clock restarts while the arrow finishes this tick at the segment's end; the next
            // tick places it near the start.
            m_fElased = 0.0f;
            Place(1.0f);
        }
        // Reads the position again because the wrap may have moved it; zero width hides the arrow
        // without deactivating it.
        if (tr.GetPosition().y > 1.5f || tr.GetPosition().z > m_fGuideLineMaxZ)
            scale.x = 0.0f;
        tr.SetLocalScale(scale);
        if (render::MeshRenderer* image = m_imgArrow.Get())
            image->GetMaterial().color = colour;
        co_await NextTick{};
    }
}
} // namespace zorvo
