#include "game/lane/view/ZorvoGuideLed.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/WyEventListener.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/LaneRegulation.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ZorvoGuideLed,
    ZORVO_HANDLER(EVENT_GUIDE_LED_SIM_POSITION)
    ZORVO_HANDLER(EVENT_GUIDE_LED_ACTIVE))
// clang-format on

namespace
{
constexpr float kLampRows[] = {3.0f, 6.0f, 9.0f, 12.0f}; // m down the lane
constexpr int kLampColumns = 17;
constexpr float kLampSpacing = 0.06f; // m across the lane
constexpr float kLampRadius = 0.02f;
constexpr float kLampHeight = 0.0015f; // proud of the boards

const std::shared_ptr<const render::MeshData>& LampMesh()
{
    static const auto mesh =
        std::make_shared<const render::MeshData>(render::meshes::Cylinder(kLampRadius, kLampHeight, 12));
    return mesh;
}

const std::shared_ptr<const render::Material>& LampOff()
{
    static const auto m = std::make_shared<const render::Material>(
        render::Material{.color = render::Rgba8(0x39424CFF), .lit = false});
    return m;
}

const std::shared_ptr<const render::Material>& LampOn()
{
    static const auto m = std::make_shared<const render::Material>(
        render::Material{.color = render::Rgba8(0x9CFBFFFF), .lit = false});
    return m;
}

// Squared distance in the lane's plane (x, z) from p to the line through a and b.
float PlaneDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec2 d(b.x - a.x, b.z - a.z);
    const glm::vec2 w(p.x - a.x, p.z - a.z);
    const float dd = glm::dot(d, d);
    if (dd <= 0.0f)
        return glm::dot(w, w);
    const float cross = d.x * w.y - d.y * w.x;
    return cross * cross / dd;
}
} // namespace

void ZorvoGuideLed::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoGuideLed::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoGuideLed::Build(SceneObject* laneRoot)
{
    if (laneRoot == nullptr || !arrayLed2.empty())
        return;
    SceneObject* group = SceneObject::Create("GuideLeds", laneRoot);
    for (const float z : kLampRows)
        for (int c = 0; c < kLampColumns; ++c)
        {
            SceneObject* lamp = SceneObject::Create("Led", group);
            lamp->SetLayer(LaneLayer::Dot);
            const float x = (static_cast<float>(c) - (kLampColumns - 1) * 0.5f) * kLampSpacing;
            lamp->GetTransform().SetPosition({x, 0.0f, z});
            auto* r = lamp->AddComponent<render::MeshRenderer>();
            r->SetMesh(LampMesh());
            r->SetSharedMaterial(LampOff());
            arrayLed2.emplace_back(lamp);
        }
}

bool ZorvoGuideLed::IsLit(const SceneObject& led)
{
    const auto* r = led.GetComponent<render::MeshRenderer>();
    return r != nullptr && r->GetSharedMaterial() == LampOn();
}

void ZorvoGuideLed::SetLit(SceneObject& led, bool on)
{
    if (auto* r = led.GetComponent<render::MeshRenderer>())
        r->SetSharedMaterial(on ? LampOn() : LampOff());
}

void ZorvoGuideLed::EVENT_GUIDE_LED_ACTIVE(bool inActive)
{
    StopRoutine(std::string_view("RoutineUpdate"));
    if (inActive)
    {
        StartRoutine(RoutineUpdate(), "RoutineUpdate");
        return;
    }
    for (auto* lamps : {&arrayLed0, &arrayLed1, &arrayLed2})
        for (const Handle<SceneObject>& h : *lamps)
            if (SceneObject* led = h.Get())
                SetLit(*led, false);
}

void ZorvoGuideLed::UpdateLeds()
{
    if (listPosition.size() < 2)
        return;
    m_renderers.resize(arrayLed2.size());
    // Walking the path pair by pair, the last pair whose depths hold a lamp has the final say; so
    // that pair is looked for from the far end, once per depth (a row of lamps shares one), and the
    // lamp is set once.
    constexpr size_t kNone = static_cast<size_t>(-1);
    bool known = false;
    float knownZ = 0.0f;
    size_t knownPair = kNone;
    for (size_t k = 0; k < arrayLed2.size(); ++k)
    {
        SceneObject* led = arrayLed2[k].Get();
        if (led == nullptr)
            continue;
        const glm::vec3 p = led->GetTransform().GetPosition();
        if (!known || p.z != knownZ)
        {
            knownPair = kNone;
            for (size_t i = listPosition.size() - 1; i-- > 0;)
            {
                const float az = listPosition[i].z, bz = listPosition[i + 1].z;
                if (p.z > std::min(az, bz) && p.z < std::max(az, bz))
                {
                    knownPair = i;
                    break;
                }
            }
            known = true;
            knownZ = p.z;
        }
        if (knownPair == kNone)
            continue;
        if (render::MeshRenderer* r = LampRenderer(k, *led))
        {
            const bool near =
                PlaneDistanceSq(p, listPosition[knownPair], listPosition[knownPair + 1]) < kNearSq;
            r->SetSharedMaterial(near ? LampOn() : LampOff());
        }
    }
}

render::MeshRenderer* ZorvoGuideLed::LampRenderer(size_t index, SceneObject& led)
{
    // What SetLit would find: the lamp's first renderer not marked for destruction. A renderer added
    // later comes after it, so the kept one stays first while it lives and is not marked.
    LampLink& cached = m_renderers[index];
    render::MeshRenderer* r = cached.renderer.Get();
    if (!(cached.lamp == arrayLed2[index]) || r == nullptr || r->IsDestroyed())
    {
        r = led.GetComponent<render::MeshRenderer>();
        cached = {arrayLed2[index], r};
    }
    return r;
}

Routine ZorvoGuideLed::RoutineUpdate()
{
    for (float t = 0.0f; t < kStartDelay; t += Time::DeltaTime())
        co_await NextTick{};
    for (;;)
    {
        co_await NextTick{};
        UpdateLeds();
        co_await NextTick{};
    }
}
} // namespace zorvo
