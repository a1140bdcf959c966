/*
 * Builds the item crate, drops it onto the lane and bursts it once a ball takes it. DropBox starts
 * each cycle: the state goes DROP, IDLE, COLLIDE, RELEASE, and a new drop may restart it at any
 * point. A hit arrives either from the trigger child, which passes the ball to TriggerEntered, or
 * as a sync event from the network; both run Burst and then RoutineRelease, which hides the whole
 * box. The shared state field keeps one drop from being taken twice, since both paths turn away a
 * box in COLLIDE or RELEASE.
 */
#include "game/match/items/ItemBoxCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CollisionShape.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/lane/LanePhysics.h"
#include "game/lane/ZorvoBall.h"
#include "game/match/ZorvoLaneMaster.h"
#include "game/match/items/ItemBoxMgr.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ItemBoxCtrl,
    ZORVO_HANDLER(EVENT_NET_GAME_RECEIVE_ITEM_SYNC))
// clang-format on
ZORVO_CLASS_INFO(ItemBoxTriggerCtrl)

namespace
{
constexpr float kBoxSize = 0.22f; // m, the cube's edge
constexpr float kDropHeight = 0.9f;

// True also means that ZorvoLaneMaster::Static is set, and TriggerEntered relies on that when it
// dereferences the pointer without a test of its own.
bool NetworkedDuel()
{
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    return lane != nullptr && lane->IsPVPOrDeathMatch();
}

std::shared_ptr<const render::Material> Flat(render::Color color, bool lit, bool alpha = false)
{
    auto m = std::make_shared<render::Material>();
    m->color = color;
    m->lit = lit;
    m->specular = lit ? 0.6f : 0.0f;
    // Blending has to be asked for: a colour with an alpha byte below FF does not switch it on by
    // itself.
    if (alpha)
        m->blend = render::BlendMode::Alpha;
    return m;
}

SceneObject* MeshPart(SceneObject* parent, const char* name, const std::shared_ptr<render::MeshData>& mesh,
                      const std::shared_ptr<const render::Material>& material, const glm::vec3& at)
{
    SceneObject* object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(at);
    auto* renderer = object->AddComponent<render::MeshRenderer>();
    renderer->SetMesh(mesh);
    renderer->SetSharedMaterial(material);
    return object;
}

// The burst shown where the ball took the box: a bright core and a flat ring of light.
SceneObject* MakeEffect(SceneObject* parent)
{
    // Function statics: the meshes are built on the first call and shared by later effects, while
    // each effect gets its own materials.
    static const auto core = std::make_shared<render::MeshData>(render::meshes::Sphere(0.12f, 16, 8));
    static const auto ring =
        std::make_shared<render::MeshData>(render::meshes::Cylinder(0.3f, 0.004f, 32, true));
    SceneObject* effect = SceneObject::Create("CollideEffect", parent);
    MeshPart(effect, "Core", core, Flat(render::Rgba8(0xFFE07ACC), false, true), glm::vec3(0.0f));
    MeshPart(effect, "Ring", ring, Flat(render::Rgba8(0xFFB13A66), false, true), glm::vec3(0.0f));
    return effect;
}
} // namespace

// Layers the objects so that each can change alone: holder, then Box with this component, then
// Model and Trigger side by side, with Bob and the visible parts under Model. Returns the
// component on Box, not the holder; the holder is reached through m_objParent.
ItemBoxCtrl* ItemBoxCtrl::Make(SceneObject* parent)
{
    SceneObject* holder = SceneObject::Create("ItemBox", parent);
    SceneObject* object = SceneObject::Create("Box", holder);
    // The box is turned (-90, yaw, 0) when placed, as its model stands on its back: the model
    // turns back upright below it.
    SceneObject* model = SceneObject::Create("Model", object);
    model->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::half_pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f)));
    // The clips move and scale only Bob, so Model keeps its upright turn and the trigger, outside
    // Bob, stays at the resting place while the crate bounces.
    SceneObject* bob = SceneObject::Create("Bob", model);
    static const auto cube = std::make_shared<render::MeshData>(render::meshes::Box(glm::vec3(kBoxSize)));
    // Slightly larger than the crate so its faces don't coincide with the crate's: 0.22 * 1.04 =
    // 0.2288 m, which stands 0.0044 m proud on each side.
    static const auto band = std::make_shared<render::MeshData>(
        render::meshes::Box({kBoxSize * 1.04f, kBoxSize * 0.2f, kBoxSize * 1.04f}));
    static const auto strap = std::make_shared<render::MeshData>(
        render::meshes::Box({kBoxSize * 0.2f, kBoxSize * 1.04f, kBoxSize * 1.04f}));
    // Raised by half an edge, so the crate spans 0 to 0.22 m above Bob's origin. The IDLE scale of
    // 1.06 then grows it up to about 0.233 m without pushing its base into the lane.
    MeshPart(bob, "Crate", cube, Flat(render::Rgba8(0x7A2CD8FF), true), {0.0f, kBoxSize * 0.5f, 0.0f});
    MeshPart(bob, "Band", band, Flat(render::Rgba8(0xFFC93AFF), true), {0.0f, kBoxSize * 0.5f, 0.0f});
    MeshPart(bob, "Strap", strap, Flat(render::Rgba8(0xFFC93AFF), true), {0.0f, kBoxSize * 0.5f, 0.0f});

    auto* animation = model->AddComponent<ui::UIAnimation>();
    using ui::AnimatedProperty;
    ui::AnimationClip drop{"DROP", 0.6f, {}, {}};
    drop.tracks.push_back({AnimatedProperty::LocalPosition,
                           {0.0f, kDropHeight, 0.0f, 0.0f},
                           {0.0f, 0.0f, 0.0f, 0.0f},
                           0.0f,
                           0.6f,
                           tween::Ease::OutBounce,
                           "Bob"});
    // Two halves of 0.6 s, growing to 1.06 and shrinking back. The clip ends on the scale it began
    // with, so playing it again makes no jump.
    ui::AnimationClip idle{"IDLE", 1.2f, {}, {}};
    idle.tracks.push_back({AnimatedProperty::LocalScale,
                           {1.0f, 1.0f, 1.0f, 0.0f},
                           {1.06f, 1.06f, 1.06f, 0.0f},
                           0.0f,
                           0.6f,
                           tween::Ease::InOutSine,
                           "Bob"});
    idle.tracks.push_back({AnimatedProperty::LocalScale,
                           {1.06f, 1.06f, 1.06f, 0.0f},
                           {1.0f, 1.0f, 1.0f, 0.0f},
                           0.6f,
                           0.6f,
                           tween::Ease::InOutSine,
                           "Bob"});
    animation->AddClip(drop);
    animation->AddClip(idle);

    // The ball's trigger: the box's volume, standing on the lane.
    SceneObject* trigger = SceneObject::Create("Trigger", object);
    // Takes the model's turn so that the shape's y offset points the same way as the crate's: half
    // extents of 0.11 m centred at 0.11 m cover the same 0 to 0.22 m.
    trigger->GetTransform().SetLocalRotation(model->GetTransform().GetLocalRotation());
    auto* collider = trigger->AddComponent<Collider>();
    collider->SetShape(CollisionShape::Box(glm::vec3(kBoxSize * 0.5f), {0.0f, kBoxSize * 0.5f, 0.0f}));
    collider->SetTrigger(true);

    auto* box = object->AddComponent<ItemBoxCtrl>();
    box->m_objParent = holder;
    box->m_animation = animation;
    trigger->AddComponent<ItemBoxTriggerCtrl>()->m_scriptItemBoxCtrl = box;
    // Needs the parts above to exist already, as it gathers them from the children.
    box->CollectRenderers();
    return box;
}

void ItemBoxCtrl::Awake()
{
    // Registration lasts until OnDestroy, not just while the box is shown, so the sync handler
    // checks for itself that the box is active.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ItemBoxCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

// Searches from Box downwards. The burst effect hangs under the holder, outside this search, so
// switching these renderers off leaves it visible.
void ItemBoxCtrl::CollectRenderers()
{
    m_renderer.clear();
    std::vector<render::Renderable*> found;
    GetSceneObject().GetComponentsInChildren<render::Renderable>(found, true);
    for (render::Renderable* r : found)
        m_renderer.emplace_back(r);
}

void ItemBoxCtrl::EnableRenderers(bool on)
{
    for (const Handle<render::Renderable>& r : m_renderer)
        if (render::Renderable* renderer = r.Get())
            renderer->SetEnabled(on);
}

void ItemBoxCtrl::StopAnimation()
{
    if (ui::UIAnimation* animation = m_animation.Get())
        animation->Stop();
}

// Works for a first drop as well as a repeat. The objects are activated before the routine starts,
// because hiding the parent ends the box's routines.
void ItemBoxCtrl::DropBox()
{
    if (SceneObject* parent = m_objParent.Get())
        parent->SetActive(true);
    GetSceneObject().SetActive(true);
    CollectRenderers();
    // A box dropped again before its put-away: the new drop stands.
    StopRoutine(m_releaseRoutine);
    m_eState = eITEM_BOX_STATE::DROP;
    // Made on the first drop and kept for later ones. Without a template name the built-in burst
    // is used; a template that yields nothing leaves the box without an effect, which ShowEffect
    // accepts.
    if (!m_objCollideEffect)
    {
        SceneObject* effect =
            m_templateCollideEffect.empty()
                ? MakeEffect(m_objParent.Get())
                : Runtime::Current().Instantiate(m_templateCollideEffect, m_objParent.Get());
        m_objCollideEffect = effect;
        if (effect != nullptr)
            effect->SetActive(false);
    }
    EnableRenderers(true);
    if (ui::UIAnimation* animation = m_animation.Get())
        animation->CrossFade(m_strClipName_DROP, 0.0f);
    // An earlier drop's wait must not outlive it: if the box is dropped again 0.4 s into a 0.6 s
    // clip, the old routine would switch the new drop to IDLE after only 0.2 s.
    StopRoutine(m_dropRoutine);
    m_dropRoutine = StartRoutine(RoutineDropThenIdle(), "RoutineDropThenIdle");
}

Routine ItemBoxCtrl::RoutineDropThenIdle()
{
    const ui::UIAnimation* animation = m_animation.Get();
    const ui::AnimationClip* drop = animation ? animation->FindClip(m_strClipName_DROP) : nullptr;
    // Waits for the clip's own length, so a changed DROP clip needs no change here; with no clip
    // the wait is zero.
    co_await WaitSeconds{drop ? drop->length : 0.0f};
    // The ball can take the box while it is still falling. Going on to IDLE would overwrite
    // COLLIDE and let the same box be taken again.
    if (m_eState == eITEM_BOX_STATE::COLLIDE || m_eState == eITEM_BOX_STATE::RELEASE)
    {
        StopAnimation();
        co_return;
    }
    m_eState = eITEM_BOX_STATE::IDLE;
    if (ui::UIAnimation* a = m_animation.Get())
        a->CrossFade(m_strClipName_IDLE, 0.1f);
}

// Places the burst by casting a ray from the box towards the ball, on the ball's layer alone. With
// no ball, no physics or no hit, it appears at the box with scale 1.
void ItemBoxCtrl::ShowEffect(const SceneObject* ball)
{
    SceneObject* effect = m_objCollideEffect.Get();
    if (effect == nullptr)
        return;
    const glm::vec3 from = GetTransform().GetPosition();
    float scale = 1.0f;
    glm::vec3 at = from;
    LanePhysics* physics = LanePhysics::Current();
    if (ball != nullptr && physics != nullptr)
    {
        const glm::vec3 ballAt = ball->GetTransform().GetPosition();
        const int layer = physics->LayerFromName(kBallLayer);
        const glm::vec3 towards = ballAt - from;
        // Normalizing a near-zero vector gives no usable direction, so a ball right at the box's
        // position skips the ray.
        if (layer >= 0 && glm::length(towards) > 1e-5f)
            if (const auto hit = physics->World().Raycast(from, glm::normalize(towards), kEffectRayLength,
                                                          LayerBit(layer)))
            {
                float speed = 0.0f;
                if (Rigidbody* body = ball->GetComponent<Rigidbody>())
                    speed = glm::length(body->Body().LinearVelocity());
                // A faster ball makes a larger burst, within the two limits; a ball without a
                // Rigidbody counts as speed 0.
                scale = std::clamp(speed / m_fVelocityDivider, m_fEffectScale_Min, m_fEffectScale_Max);
                // Only x comes from the struck surface; height and z are those of the ball's own
                // position.
                at = {hit->point.x, ballAt.y, ballAt.z};
            }
    }
    effect->GetTransform().SetPosition(at);
    effect->GetTransform().SetLocalScale(glm::vec3(scale));
    effect->SetActive(true);
}

// The part common to local and synced hits. Callers check the state beforehand and start
// RoutineRelease afterwards.
void ItemBoxCtrl::Burst(const SceneObject* ball)
{
    m_eState = eITEM_BOX_STATE::COLLIDE;
    // Hides the renderers instead of deactivating the object, which has to stay active for
    // RoutineRelease to run.
    EnableRenderers(false);
    StopAnimation();
    ShowEffect(ball);
    WyEventListener::Broadcast("EVENT_UI_INGAME_PIN_BOX_AQUIRED",
                               {&GetTransform(), ItemBoxMgr::ItemType, ItemBoxMgr::BonusPoint});
}

// The local path: besides the burst it updates the prefs, sets the bonus flag, plays the sound
// and, in a duel, tells the other client. The sync handler does none of these.
void ItemBoxCtrl::TriggerEntered(Collider& coll)
{
    if (m_eState == eITEM_BOX_STATE::COLLIDE || m_eState == eITEM_BOX_STATE::RELEASE)
        return;
    const bool duel = NetworkedDuel();
    // The opponent's ball on this client's simulation: its hit comes as a sync message.
    if (duel && !ZorvoLaneMaster::Static->IsLocalTurn())
        return;
    PrefsMgr::Instance().PinBoxTriggerEntered();
    if (ItemBoxMgr::ItemType == ZorvoSocket::ITEM_TYPE::PIN_BONUS)
        ItemBoxMgr::PinBoxGet = true;
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
    Burst(&coll.GetSceneObject());
    // The receiving handler sends nothing back, so one hit does not echo between the clients.
    if (duel)
        WyEventListener::Broadcast("EVENT_NET_GAME_SEND_ITEM_SYNC", {MyGlobals::ITEM_BOX_ID});
    StopRoutine(m_releaseRoutine);
    m_releaseRoutine = StartRoutine(RoutineRelease(), "RoutineRelease");
}

// The id is not read; the box's own state decides. A null ball is fine, as the burst then shows at
// the box.
void ItemBoxCtrl::EVENT_NET_GAME_RECEIVE_ITEM_SYNC(int /*id*/)
{
    // Only a box on the lane can be taken.
    if (!GetSceneObject().ActiveInHierarchy() || m_eState == eITEM_BOX_STATE::COLLIDE ||
        m_eState == eITEM_BOX_STATE::RELEASE)
        return;
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    const ZorvoBall* ball = lane ? lane->scriptBall.Get() : nullptr;
    Burst(ball ? &ball->GetSceneObject() : nullptr);
    StopRoutine(m_releaseRoutine);
    m_releaseRoutine = StartRoutine(RoutineRelease(), "RoutineRelease");
}

Routine ItemBoxCtrl::RoutineRelease()
{
    co_await WaitSeconds{kReleaseDelay};
    // RELEASE still refuses hits, and only the next DropBox leaves it.
    m_eState = eITEM_BOX_STATE::RELEASE;
    // Switched off on its own as well, or the next drop would bring the old burst back along with
    // the parent.
    if (SceneObject* effect = m_objCollideEffect.Get())
        effect->SetActive(false);
    // The routine belongs to the box under the parent: hiding the parent ends it, last.
    if (SceneObject* parent = m_objParent.Get())
        parent->SetActive(false);
}

void ItemBoxTriggerCtrl::OnTriggerEnter(Collider& other)
{
    ItemBoxCtrl* box = m_scriptItemBoxCtrl.Get();
    LanePhysics* physics = LanePhysics::Current();
    // -1 stands for no physics; the test for ball >= 0 then rejects every contact instead of
    // comparing layers with an invalid number.
    const int ball = physics ? physics->LayerFromName(ItemBoxCtrl::kBallLayer) : -1;
    if (box != nullptr && ball >= 0 && other.GetSceneObject().GetLayer() == ball)
        box->TriggerEntered(other);
}
} // namespace zorvo
