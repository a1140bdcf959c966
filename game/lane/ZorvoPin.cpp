/*
 * Turns a pin's physics contacts into broadcasts and pooled effects. OnCollisionEnter sorts
 * contacts by the other collider's layer and asks the lane's manager how many pins the ball has
 * touched; a contact that counts goes to CountContact, which stores its speed for ShowEffect to
 * scale the spark by. An effect carries its own timer component, which hands it back to the pool.
 */
#include "game/lane/ZorvoPin.h"

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyObjectPool.h"
#include "game/core/ZorvoConfig.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoPinManager.h"

#include <algorithm>
#include <cmath>

namespace zorvo
{
namespace
{
constexpr int kLowestGraphicQuality = 2;

// Gives a pooled effect back after its time; the pool keeps the object itself.
class PinEffectReturn : public Component
{
    ZORVO_CLASS(PinEffectReturn, Component)

public:
    explicit PinEffectReturn(float seconds) : m_seconds(seconds) {}

protected:
    void OnEnable() override { StartRoutine(Return(), "Return"); }

private:
    Routine Return()
    {
        co_await WaitSeconds{m_seconds};
        if (WyObjectPool* pool = WyObjectPool::Static())
            pool->Return(&GetSceneObject());
    }
    float m_seconds;
};
ZORVO_CLASS_INFO(PinEffectReturn)
} // namespace

ZORVO_CLASS_INFO(ZorvoPin)

void ZorvoPin::Awake()
{
    ZorvoLaneSubObject::Awake();
    if (Rigidbody* body = GetRigidbody())
    {
        const std::vector<float>* weights = ZorvoConfig::GAME().PinWeights(0);
        // Otherwise the body keeps the mass it came with, and the manager can weigh the pin by its
        // place in the rack after making it.
        if (!weights || weights->size() < 10)
            body->SetMass(kDefaultMass);
        body->SetDetection(CollisionDetection::Continuous);
    }
}

void ZorvoPin::EnableSimCollider(bool isEnable)
{
    if (Collider* sim = CapsuleColliderSim.Get())
        sim->SetEnabled(isEnable);
}

float ZorvoPin::TiltDegrees() const
{
    const glm::vec3 up = GetRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. Upright
    // gives 0, a ratio of 0.985 about 10 degrees, lying flat 90.
    return glm::degrees(std::acos(std::clamp(up.y / glm::length(up), -1.0f, 1.0f)));
}

ZorvoPinManager* ZorvoPin::Manager() const
{
    const SceneObject* root = LaneRootObject();
    return root ? root->GetComponent<ZorvoPinManager>() : nullptr;
}

void ZorvoPin::OnCollisionEnter(Collider& other, const Collision& c)
{
    const int layer = other.GetSceneObject().GetLayer();
    if (layer == MyGlobals::LayerBall)
    {
        if (other.Body().Position().y < kIgnoreBallBelow)
            return;
        // Goes out before the count is read, because the manager's handler for this event fills
        // the list being counted. Touching the same first pin again leaves the count at 1, so that
        // contact counts too.
        WyEventListener::Broadcast("EVENT_HIT_PIN", {this});
        const ZorvoPinManager* manager = Manager();
        if (manager && manager->GetHitPinCount() == 1)
            CountContact(c, Effect::HitSpark);
    }
    else if (layer == LaneLayer::Pin)
        CountContact(c, Effect::PinHit);
}

void ZorvoPin::CountContact(const Collision& c, Effect effect)
{
    m_fCollideSpeed = glm::length(c.relativeVelocity);
    if (m_fCollideSpeed > kEffectSpeed && !c.contacts.empty())
        ShowEffect(effect, c.contacts.front().point);
    WyEventListener::Broadcast("EVENT_INCREASE_HIT_PIN_COUNT");
}

void ZorvoPin::ShowEffect(Effect effect, const glm::vec3& point)
{
    WyObjectPool* pool = WyObjectPool::Static();
    if (!pool)
        return;
    if (effect == Effect::PinHit &&
        PrefsMgr::Instance().GetInt(PrefsMgr::strGraphicQuality, kLowestGraphicQuality) ==
            kLowestGraphicQuality)
        return;
    SceneObject* fx = pool->Take(effect == Effect::HitSpark ? "collision01" : "fx_hit_pin");
    if (!fx)
        return;
    if (effect == Effect::HitSpark)
    {
        // With the default fields 6 m/s gives scale 2, and 12 m/s gives 4, which is cut to 3.
        const float scale =
            std::clamp(m_fCollideSpeed / m_fVelocityDivider, m_fEffectScale_Min, m_fEffectScale_Max);
        fx->GetTransform().SetLocalScale(glm::vec3(scale));
    }
    fx->GetTransform().SetPosition(point);
    if (!fx->GetComponent<PinEffectReturn>())
        fx->AddComponent<PinEffectReturn>(kEffectSeconds);
    // Switching off and on makes OnEnable run, so a reused copy that already has the timer starts
    // a new wait.
    fx->SetActive(false);
    fx->SetActive(true);
}
} // namespace zorvo
