/*
 * Draws a flat aiming scope made of a disc, a ring and an arrow, which shows the power and spin of
 * a throw. EVENT_GM_SCOPE_ENABLE shows or hides it and starts or stops RoutineScope, the loop that
 * turns the stored values into scale, arrow turn and ring tilt. SetPowerAndRotation only stores
 * those values, so they become visible at the loop's next step, while SetColor acts at once. With
 * a straight ball the loop does not run, and the scope shows without its arrow.
 */
#include "game/match/items/PalletCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoLaneMaster.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(PalletCtrl,
    ZORVO_HANDLER(EVENT_GM_SCOPE_ENABLE))
// clang-format on

namespace
{
float Lerp(float a, float b, float t)
{
    // The clamp on t keeps power or spin above 1 from pushing a result past its maximum.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

render::MeshRenderer* Part(SceneObject* parent, const char* name,
                           const std::shared_ptr<render::MeshData>& mesh, float y)
{
    SceneObject* object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
    auto* renderer = object->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(mesh);
    render::Material& m = renderer->GetMaterial();
    m.lit = false;
    m.blend = render::BlendMode::Alpha;
    // SetColor later replaces the red, green and blue but keeps this alpha, so the parts stay
    // see-through.
    m.color = render::Color(1.0f, 1.0f, 1.0f, 0.7f);
    return renderer;
}
} // namespace

PalletCtrl* PalletCtrl::Make(SceneObject* parent)
{
    SceneObject* root = SceneObject::Create("Pallet", parent);
    SceneObject* scope = SceneObject::Create("Scope", root);
    // The meshes are built on the first call and shared by every pallet made afterwards, so a
    // change to one would show in all of them.
    static const auto disc =
        std::make_shared<render::MeshData>(render::meshes::Cylinder(0.09f, 0.002f, 28, true));
    static const auto ring =
        std::make_shared<render::MeshData>(render::meshes::Cylinder(0.16f, 0.002f, 40, false));
    static const auto arrow = std::make_shared<render::MeshData>(render::meshes::Box({0.2f, 0.002f, 0.03f}));
    auto* ctrl = root->AddComponent<PalletCtrl>();
    ctrl->m_objScope = scope;
    ctrl->m_transScope = scope;
    // Each part sits 0.001 higher than the one before, which keeps their surfaces from falling
    // into the same plane.
    ctrl->m_ImgCenter = Part(scope, "Center", disc, 0.001f);
    ctrl->m_ImgRound = Part(scope, "Round", ring, 0.002f);
    ctrl->m_transRound = &ctrl->m_ImgRound->GetSceneObject();
    ctrl->m_ImgRotArrow = Part(scope, "RotationArrow", arrow, 0.003f);
    ctrl->m_transRotationArrow = &ctrl->m_ImgRotArrow->GetSceneObject();
    scope->SetActive(false);
    return ctrl;
}

void PalletCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void PalletCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

bool PalletCtrl::StraightBall() const
{
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    const ZorvoBall* ball = lane ? lane->scriptBall.Get() : nullptr;
    // No lane or no ball counts as not straight, so the full scope with its arrow is used.
    return ball != nullptr && ball->m_eBallType == eBALL_TYPE::STRAIGHT;
}

void PalletCtrl::EVENT_GM_SCOPE_ENABLE(bool inEnable)
{
    // Stopped in every case, so that a second enable does not leave two loops turning the same
    // arrow.
    StopRoutine(m_scopeRoutine);
    if (!inEnable)
    {
        if (SceneObject* scope = m_objScope.Get())
            scope->SetActive(false);
        // Cleared on hiding, so the next showing does not start with the last throw's size and
        // spin.
        m_fPower = m_fRotation = 0.0f;
        return;
    }
    if (SceneObject* scope = m_objScope.Get())
        scope->SetActive(true);
    // The arrow may still be on from an earlier ball, so it is hidden here, where no loop will do
    // it.
    if (StraightBall())
    {
        if (SceneObject* arrow = m_transRotationArrow.Get())
            arrow->SetActive(false);
        return;
    }
    m_scopeRoutine = StartRoutine(RoutineScope(), "RoutineScope");
}

void PalletCtrl::SetColor(float fDragPower)
{
    const glm::vec4 c = ZorvoConfig::GetColorFromDragPower(fDragPower);
    // A part whose handle is empty is skipped, and the others still take the colour.
    for (const Handle<render::MeshRenderer>* image : {&m_ImgCenter, &m_ImgRotArrow, &m_ImgRound})
        if (render::MeshRenderer* r = image->Get())
            r->GetMaterial().color = render::Color(c.r, c.g, c.b, r->GetMaterial().color.a);
}

void PalletCtrl::SetPowerAndRotation(float fPower, float fRotation)
{
    m_fPower = fPower;
    m_fRotation = fRotation;
}

Routine PalletCtrl::RoutineScope()
{
    m_fArrowAngle = 0.0f;
    // The loop has no end of its own and runs until EVENT_GM_SCOPE_ENABLE stops it.
    while (true)
    {
        const float dt = Runtime::Current().GetClock().DeltaTime();
        if (SceneObject* scope = m_transScope.Get())
        {
            // Power 0 gives m_fMinScale, 0.5 the middle of the range, and 1 or more m_fMaxScale.
            const float s = Lerp(m_fMinScale, m_fMaxScale, m_fPower);
            // The scope lies flat on the lane: its x and z are the picture's x and y.
            scope->GetTransform().SetLocalScale({s, 1.0f, s});
        }
        // Only the size of the spin sets speed and tilt. Its sign is used apart, to turn the arrow
        // over and to pick the side of the tilt.
        const float spin = std::fabs(m_fRotation);
        SceneObject* arrow = m_transRotationArrow.Get();
        // Below the dead zone the arrow is hidden and its angle kept, so it goes on from there
        // when the spin returns.
        if (spin < kSpinDeadZone)
        {
            if (arrow)
                arrow->SetActive(false);
        }
        else
        {
            // The angle is summed step by step, so a change of spin alters the speed without
            // making the arrow jump.
            m_fArrowAngle += Lerp(m_fMinSpeed_RotArrow, m_fMaxSpeed_RotArrow, spin) * dt;
            if (arrow)
            {
                arrow->SetActive(true);
                // Roll about the scope's normal; a negative spin turns the arrow over.
                arrow->GetTransform().SetLocalEulerAngles(
                    {m_fRotation < 0.0f ? 180.0f : 0.0f, std::fmod(m_fArrowAngle, 360.0f), 0.0f});
            }
        }
        if (SceneObject* round = m_transRound.Get())
        {
            // Spin 0.5 tilts the ring by half of m_fMaxAngle_Round, and spin -0.5 by the same
            // angle the other way. There is no dead zone here, so a small spin already tilts it.
            const float tilt =
                std::clamp(Lerp(0.0f, m_fMaxAngle_Round, spin) * (m_fRotation < 0.0f ? -1.0f : 1.0f),
                           -m_fMaxAngle_Round, m_fMaxAngle_Round);
            round->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, tilt});
        }
        co_await WaitFixedUpdate{};
    }
}
} // namespace zorvo
