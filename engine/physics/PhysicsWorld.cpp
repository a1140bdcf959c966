#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/TouchingWorld.h"
#include "engine/physics/WorldCore.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

namespace zorvo
{
namespace detail
{
namespace
{
// Surfaces closer than this count as touching for events. Bullet keeps contact points a little
// beyond touching; without the slack a resting body would flicker between enter and exit.
constexpr float kTouchSlop = 0.005f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b)
{
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

btScalar CombineFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    const BodyState* sa = StateOf(a);
    const BodyState* sb = StateOf(b);
    if (!sa || !sb)
        return std::clamp(a->getFriction() * b->getFriction(), btScalar(-10), btScalar(10));
    return CombinedFriction(sa->material, sb->material);
}

btScalar CombineRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    const BodyState* sa = StateOf(a);
    const BodyState* sb = StateOf(b);
    if (!sa || !sb)
        return a->getRestitution() * b->getRestitution();
    return CombinedBounciness(sa->material, sb->material);
}

btScalar NoRolling(const btCollisionObject* a, const btCollisionObject* b)
{
    if (!StateOf(a) || !StateOf(b))
        return a->getRollingFriction() * b->getFriction() + a->getFriction() * b->getRollingFriction();
    return 0;
}

// Every new or refreshed contact point takes the two bodies' current materials.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int part1, int index1)
{
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    if (o1->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    cp.m_combinedFriction = CombineFriction(o0, o1);
    cp.m_combinedRestitution = CombineRestitution(o0, o1);
    cp.m_combinedRollingFriction = 0;
    cp.m_combinedSpinningFriction = 0;
    return true;
}

void PreTickThunk(btDynamicsWorld* world, btScalar dt)
{
    static_cast<WorldCore*>(world->getWorldUserInfo())->PreTick(dt);
}

// The world whose step is dispatching its pairs (main thread only).
WorldCore* g_dispatching = nullptr;

} // namespace

void WorldCore::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info)
{
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const BodyState* s0 = StateOf(o0);
    const BodyState* s1 = StateOf(o1);
    WorldCore* core = g_dispatching;
    const bool trigger = core && s0 && s1 && (s0->isTrigger || s1->isTrigger) &&
                         CanTouchTest(o0->getCollisionShape()) && CanTouchTest(o1->getCollisionShape());
    if (!trigger)
    {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (pair.m_algorithm)
    {
        // Made while the pair was solid; a trigger keeps no contacts.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    const std::uint64_t key = PairKey(std::min(s0->id, s1->id), std::max(s0->id, s1->id));
    bool touching = false;
    if (!o0->isActive() && !o1->isActive())
        // Nothing moved: as it was.
        touching = std::binary_search(core->triggersBefore.begin(), core->triggersBefore.end(), key);
    else if (dispatcher.needsCollision(o0, o1))
        touching = ShapesTouch(o0->getCollisionShape(), o0->getWorldTransform(), o1->getCollisionShape(),
                               o1->getWorldTransform(), kTouchSlop);
    if (touching)
        core->triggersNow.push_back(key);
}

bool PairFilter::Accepts(const PhysicsLayers& layers, const BodyState& a, const BodyState& b)
{
    if (!a.collisionEnabled || !b.collisionEnabled)
        return false;
    if (layers.Ignores(a.layer, b.layer))
        return false;
    if (!a.ignored.empty() && std::find(a.ignored.begin(), a.ignored.end(), b.id) != a.ignored.end())
        return false;
    const bool aDynamic = a.type == BodyType::Dynamic;
    const bool bDynamic = b.type == BodyType::Dynamic;
    if (aDynamic || bDynamic)
        return true;
    // Two unmoved or hand-moved bodies meet only as a trigger overlap, and only if one can move.
    if (a.type == BodyType::Static && b.type == BodyType::Static)
        return false;
    return a.isTrigger || b.isTrigger;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const
{
    const BodyState* a = StateOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const BodyState* b = StateOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b)
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    return Accepts(m_layers, *a, *b);
}

WorldCore::WorldCore(const PhysicsSettings& s) : settings(s)
{
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = std::max(1, settings.contactPoolSize);
    pools.m_defaultMaxCollisionAlgorithmPoolSize = std::max(1, settings.contactPoolSize);
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // The ball on a box floor: the exact sphere-box test gives the one true contact point. A general
    // convex test with a multipoint pass adds near-copies of it, and friction shared over copies
    // makes the ball start rolling about 5 % early.
    boxSphere.m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // A hull placed on a box (a pin on the deck) needs its footprint at once: one new GJK point per
    // step lets it rock and creep before the manifold fills up, so that pair gets the multipoint pass
    // while it has fewer than two points. A pin lying on its side (two points) and hull against hull
    // go without; the pass quadruples the cost of a pair, so it runs only while the two touch
    // (HullOnBoxAlgorithm).
    dispatcher->registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &hullOnBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &hullOnBox);
    // Our hulls report Bullet's custom polyhedral type (CollisionShape.cpp): the same pass for them.
    dispatcher->registerCollisionCreateFunc(CUSTOM_POLYHEDRAL_SHAPE_TYPE, BOX_SHAPE_PROXYTYPE, &hullOnBox);
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CUSTOM_POLYHEDRAL_SHAPE_TYPE, &hullOnBox);
    dispatcher->setNearCallback(&WorldCore::NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<TouchingWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                            configuration.get());
    // Only awake bodies move, so only theirs need new bounds each step; whatever is placed by hand
    // gets its bounds updated when it is placed (SetPose, pending moves, shape changes).
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(settings.gravity));
    world->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    world->setInternalTickCallback(&PreTickThunk, this, true);
    // Bullet's material hooks are process-wide; ours fall back to Bullet's own rule for bodies that
    // are not ours, so they are safe to install once for everyone.
    gContactAddedCallback = &OnContactAdded;
    gCalculateCombinedFrictionCallback = &CombineFriction;
    gCalculateCombinedRestitutionCallback = &CombineRestitution;
    gCalculateCombinedRollingFrictionCallback = &NoRolling;
    gDeactivationTime = settings.sleepDelay;
}

WorldCore::~WorldCore()
{
    if (!bodies.empty())
        log::Warn("physics: world destroyed with {} bodies left; they are detached", bodies.size());
    for (BodyState* s : bodies)
    {
        world->removeRigidBody(s->body.get());
        s->world = nullptr;
    }
    bodies.clear();
}

BodyState* WorldCore::Find(std::uint32_t id) const
{
    const auto it = std::lower_bound(bodies.begin(), bodies.end(), id,
                                     [](const BodyState* s, std::uint32_t v) { return s->id < v; });
    return it != bodies.end() && (*it)->id == id ? *it : nullptr;
}

void WorldCore::AddToWorld(BodyState& s)
{
    const int group = s.collisionEnabled ? static_cast<int>(LayerBit(s.layer)) : 0;
    const int mask = s.collisionEnabled ? static_cast<int>(layers.CollidesWith(s.layer)) : 0;
    world->addRigidBody(s.body.get(), group, mask);
    if (s.type == BodyType::Static)
        s.body->setActivationState(ISLAND_SLEEPING);
    else if (s.type == BodyType::Dynamic)
        s.body->activate(true);
    if (!s.useGravity)
        s.body->setGravity(btVector3(0, 0, 0));
    ApplyHeld(s);
}

bool WorldCore::NothingCanMove() const
{
    for (const BodyState* s : bodies)
    {
        if (s->hasPendingMove)
            return false;
        // Asleep (Bullet keeps a sleeping body asleep and its velocities at zero) or held.
        const int state = s->body->getActivationState();
        if (s->type != BodyType::Static && state != ISLAND_SLEEPING && state != DISABLE_SIMULATION)
            return false;
    }
    return true;
}

void WorldCore::ApplyPendingMoves()
{
    for (BodyState* s : bodies)
    {
        if (!s->hasPendingMove)
            continue;
        s->hasPendingMove = false;
        s->body->setWorldTransform(s->pendingMove);
        // A kinematic body keeps its last transform as the start of the sweep, so Bullet infers the
        // velocity that carries it to the target in this step; anything else is placed.
        if (s->type != BodyType::Kinematic)
            s->body->setInterpolationWorldTransform(s->pendingMove);
        world->updateSingleAabb(s->body.get());
    }
}

void WorldCore::PreTick(float dt)
{
    if (materialsDirty)
        RefreshMaterials();
    for (BodyState* s : bodies)
    {
        btRigidBody& b = *s->body;
        s->awakeAtStepStart = s->type != BodyType::Static && b.isActive();
        if (s->type != BodyType::Dynamic || !b.isActive())
        {
            s->stepStartVelocity =
                s->type == BodyType::Kinematic ? b.getLinearVelocity() : btVector3(0, 0, 0);
            continue;
        }
        s->stepStartVelocity = b.getLinearVelocity();
        if (s->linearDrag > 0.0f)
            b.setLinearVelocity(b.getLinearVelocity() * (1.0f / (1.0f + s->linearDrag * dt)));
        btVector3 w = b.getAngularVelocity();
        if (s->angularDrag > 0.0f)
            w *= 1.0f / (1.0f + s->angularDrag * dt);
        const float limit = s->maxAngularVelocity;
        if (w.length2() > limit * limit)
            w *= limit / w.length();
        b.setAngularVelocity(w);
    }
}

void WorldCore::RefreshMaterials()
{
    materialsDirty = false;
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btScalar friction = CombineFriction(m->getBody0(), m->getBody1());
        const btScalar restitution = CombineRestitution(m->getBody0(), m->getBody1());
        for (int p = 0; p < m->getNumContacts(); ++p)
        {
            m->getContactPoint(p).m_combinedFriction = friction;
            m->getContactPoint(p).m_combinedRestitution = restitution;
        }
    }
}

void WorldCore::Step(float dt)
{
    if (busy)
    {
        log::Error("physics: a step was asked for from inside a step or a contact handler; refused");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt))
    {
        log::Warn("physics: step of {} s ignored", dt);
        return;
    }
    busy = true;
    const bool still = NothingCanMove();
    ApplyPendingMoves();
    std::swap(triggersBefore, triggersNow);
    triggersNow.clear();
    WorldCore* const outer = std::exchange(g_dispatching, this);
    if (still)
    {
        // Every body asleep, held or fixed, and none moved by hand: a whole step would integrate,
        // solve and wake nothing (a lane at rest between throws). Only its contact pass runs, as it
        // would have run inside the step: it tends the broadphase tree and its pairs, and keeps the
        // resting trigger overlaps, so every later step goes bit for bit as it would have.
        PreTick(dt);
        world->performDiscreteCollisionDetection();
    }
    else
    {
        // maxSubSteps 0: exactly one internal step of dt; Bullet's own accumulator stays out of it.
        world->stepSimulation(dt, 0, dt);
    }
    g_dispatching = outer;
    // Bullet keeps the bounds of sleeping bodies as they were when the step began; what fell
    // asleep during it gets its bounds where it came to rest.
    for (BodyState* s : bodies)
        if (s->awakeAtStepStart && !s->body->isActive())
            world->updateSingleAabb(s->body.get());
    std::sort(triggersNow.begin(), triggersNow.end());
    ++stepCount;
    simulatedTime += dt;
    CollectPairs();
    BuildEvents();
    GatherContacts();
    DeliverEvents();
    std::swap(previous, current);
    busy = false;
}

void WorldCore::CollectPairs()
{
    current.clear();
    raw.clear();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        bool touching = false;
        for (int p = 0; p < points && !touching; ++p)
            touching = m->getContactPoint(p).getDistance() <= kTouchSlop;
        if (!touching)
            continue;
        const BodyState* s0 = StateOf(m->getBody0());
        const BodyState* s1 = StateOf(m->getBody1());
        if (!s0 || !s1 || s0 == s1)
            continue;
        raw.push_back({PairKey(std::min(s0->id, s1->id), std::max(s0->id, s1->id)), i, m});
    }
    // The touching trigger pairs join in, each as one manifold without points. Manifold order is
    // deterministic already; sorting by the pair's ids makes the event order independent of how
    // Bullet happened to pair the bodies.
    for (const std::uint64_t key : triggersNow)
        raw.push_back({key, -1, nullptr});
    std::sort(raw.begin(), raw.end(),
              [](const RawManifold& x, const RawManifold& y)
              { return x.key != y.key ? x.key < y.key : x.index < y.index; });
    for (std::size_t k = 0; k < raw.size(); ++k)
    {
        const RawManifold& r = raw[k];
        if (!current.empty() && current.back().key == r.key)
        {
            if (r.manifold && !current.back().trigger)
                ++current.back().manifoldCount;
            continue;
        }
        const BodyState* a = nullptr;
        const BodyState* b = nullptr;
        if (!r.manifold)
        {
            a = Find(static_cast<std::uint32_t>(r.key >> 32));
            b = Find(static_cast<std::uint32_t>(r.key & 0xffffffffu));
            if (!a || !b)
                continue;
        }
        else
        {
            const BodyState* s0 = StateOf(r.manifold->getBody0());
            const BodyState* s1 = StateOf(r.manifold->getBody1());
            a = s0->id < s1->id ? s0 : s1;
            b = s0->id < s1->id ? s1 : s0;
        }
        PairRecord rec;
        rec.key = r.key;
        rec.a = a->id;
        rec.b = b->id;
        rec.trigger = !r.manifold || a->isTrigger || b->isTrigger;
        rec.awake = (a->type != BodyType::Static && a->body->isActive()) ||
                    (b->type != BodyType::Static && b->body->isActive());
        rec.firstManifold = static_cast<std::uint32_t>(k);
        rec.manifoldCount = rec.trigger ? 0 : 1;
        rec.relativeVelocity = ToVec(a->stepStartVelocity - b->stepStartVelocity);
        current.push_back(rec);
    }
}

void WorldCore::BuildEvents()
{
    events.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < previous.size() || j < current.size())
    {
        if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key))
        {
            // Gone: an exit, unless one of the two no longer exists.
            if (Find(previous[i].a) && Find(previous[i].b))
            {
                PairRecord gone = previous[i];
                gone.contactCount = 0;
                events.push_back({EventKind::Exit, false, false, gone});
            }
            ++i;
        }
        else if (i == previous.size() || current[j].key < previous[i].key)
        {
            events.push_back({EventKind::Enter, false, false, current[j]});
            ++j;
        }
        else
        {
            // Resting pairs of sleeping bodies stay touching but say nothing.
            if (current[j].awake)
                events.push_back({EventKind::Stay, false, false, current[j]});
            ++i;
            ++j;
        }
    }
}

void WorldCore::GatherContacts()
{
    contacts.clear();
    for (PairEvent& e : events)
    {
        std::uint8_t heard = 0;
        switch (e.kind)
        {
        case EventKind::Enter:
            heard = e.pair.trigger ? Hears::TriggerEnter : Hears::CollisionEnter;
            break;
        case EventKind::Stay:
            heard = e.pair.trigger ? Hears::TriggerStay : Hears::CollisionStay;
            break;
        case EventKind::Exit:
            heard = e.pair.trigger ? Hears::TriggerExit : Hears::CollisionExit;
            break;
        }
        const BodyState* a = Find(e.pair.a);
        const BodyState* b = Find(e.pair.b);
        e.toA = a && a->listener && (a->listener->HeardEvents() & heard) != 0;
        e.toB = b && b->listener && (b->listener->HeardEvents() & heard) != 0;
        e.pair.firstContact = static_cast<std::uint32_t>(contacts.size());
        e.pair.contactCount = 0;
        if (e.pair.trigger || e.kind == EventKind::Exit || !(e.toA || e.toB))
            continue;
        for (std::uint32_t k = 0; k < e.pair.manifoldCount; ++k)
        {
            const btPersistentManifold* m = raw[e.pair.firstManifold + k].manifold;
            // Bullet's normal points from body1 towards body0; ours from b towards a.
            const bool swapped = StateOf(m->getBody0())->id > StateOf(m->getBody1())->id;
            for (int p = 0; p < m->getNumContacts(); ++p)
            {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > kTouchSlop)
                    continue;
                const btVector3 n = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                contacts.push_back({ToVec((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                    ToVec(n), pt.getDistance()});
                ++e.pair.contactCount;
            }
        }
    }
}

void WorldCore::DeliverEvents()
{
    for (const PairEvent& e : events)
    {
        for (int side = 0; side < 2; ++side)
        {
            if (!(side == 0 ? e.toA : e.toB))
                continue;
            BodyState* self = Find(side == 0 ? e.pair.a : e.pair.b);
            BodyState* other = Find(side == 0 ? e.pair.b : e.pair.a);
            if (!self || !other || !self->listener || !self->handle || !other->handle)
                continue;
            ContactListener& listener = *self->listener;
            RigidBody& me = *self->handle;
            RigidBody& them = *other->handle;
            if (e.pair.trigger)
            {
                switch (e.kind)
                {
                case EventKind::Enter:
                    listener.OnTriggerEnter(me, them);
                    break;
                case EventKind::Stay:
                    listener.OnTriggerStay(me, them);
                    break;
                case EventKind::Exit:
                    listener.OnTriggerExit(me, them);
                    break;
                }
                continue;
            }
            Collision c;
            c.other = &them;
            std::span<const ContactPoint> points(contacts.data() + e.pair.firstContact, e.pair.contactCount);
            if (side == 0)
            {
                c.relativeVelocity = e.pair.relativeVelocity;
                c.contacts = points;
            }
            else
            {
                c.relativeVelocity = -e.pair.relativeVelocity;
                flipped.assign(points.begin(), points.end());
                for (ContactPoint& p : flipped)
                    p.normal = -p.normal;
                c.contacts = flipped;
            }
            switch (e.kind)
            {
            case EventKind::Enter:
                listener.OnCollisionEnter(me, c);
                break;
            case EventKind::Stay:
                listener.OnCollisionStay(me, c);
                break;
            case EventKind::Exit:
                listener.OnCollisionExit(me, c);
                break;
            }
        }
    }
}

void Readd(BodyState& s)
{
    if (!s.world)
        return;
    // Removing the body drops its contact manifolds; sleeping bodies resting on it are woken so their
    // contacts are found again at the next step instead of reading as an exit.
    btCollisionDispatcher& dispatcher = *s.world->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == s.body.get()   ? m->getBody1()
                                         : m->getBody1() == s.body.get() ? m->getBody0()
                                                                         : nullptr;
        if (const BodyState* o = StateOf(other); o && o->type == BodyType::Dynamic)
            o->body->activate(true);
    }
    s.world->world->removeRigidBody(s.body.get());
    s.world->AddToWorld(s);
}

void ApplyHeld(BodyState& s)
{
    // Bullet leaves a body in DISABLE_SIMULATION alone: it neither integrates nor solves it, keeps
    // its bounds, and no activate() or sleep turns it back.
    if (s.held && s.type != BodyType::Static)
        s.body->forceActivationState(DISABLE_SIMULATION);
}

void MarkMaterialsDirty(WorldCore& w)
{
    w.materialsDirty = true;
}

void Unregister(BodyState& s)
{
    WorldCore& w = *s.world;
    for (const std::uint32_t id : s.ignored)
        if (BodyState* other = w.Find(id))
            std::erase(other->ignored, s.id);
    w.world->removeRigidBody(s.body.get());
    const auto it = std::find(w.bodies.begin(), w.bodies.end(), &s);
    if (it != w.bodies.end())
        w.bodies.erase(it);
    s.world = nullptr;
}

void UpdateBounds(BodyState& s)
{
    if (s.world)
        s.world->world->updateSingleAabb(s.body.get());
}

btVector3 WorldGravity(const WorldCore& w)
{
    return w.world->getGravity();
}

const PhysicsLayers& Layers(const WorldCore& w)
{
    return w.layers;
}

} // namespace detail

using detail::BodyState;
using detail::ToBt;

void ContactListener::OnCollisionEnter(RigidBody&, const Collision&) {}
void ContactListener::OnCollisionStay(RigidBody&, const Collision&) {}
void ContactListener::OnCollisionExit(RigidBody&, const Collision&) {}
void ContactListener::OnTriggerEnter(RigidBody&, RigidBody&) {}
void ContactListener::OnTriggerStay(RigidBody&, RigidBody&) {}
void ContactListener::OnTriggerExit(RigidBody&, RigidBody&) {}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : m_core(std::make_unique<detail::WorldCore>(settings))
{
}

PhysicsWorld::~PhysicsWorld() = default;
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

RigidBody PhysicsWorld::CreateBody(const BodyDesc& desc)
{
    if (!m_core)
        return RigidBody();
    if (!desc.shape || !desc.shape->Native())
    {
        log::Error("physics: body without a shape refused");
        return RigidBody();
    }
    if (desc.shape->IsStaticOnly() && desc.type != BodyType::Static)
    {
        log::Error("physics: a triangle mesh can only be static; body refused");
        return RigidBody();
    }
    if (desc.type != BodyType::Static && !(desc.mass > 0.0f))
    {
        log::Error("physics: body mass {} kg refused", desc.mass);
        return RigidBody();
    }
    if (!PhysicsLayers::IsValid(desc.layer))
    {
        log::Error("physics: layer {} out of range; body refused", desc.layer);
        return RigidBody();
    }
    auto state = std::make_unique<BodyState>();
    BodyState& s = *state;
    s.world = m_core.get();
    s.id = m_core->nextId++;
    s.type = desc.type;
    s.shape = desc.shape;
    s.mass = desc.mass;
    s.linearDrag = std::max(0.0f, desc.linearDrag);
    s.angularDrag = std::max(0.0f, desc.angularDrag);
    s.sleepThreshold = std::max(0.0f, desc.sleepThreshold);
    s.maxAngularVelocity = desc.maxAngularVelocity > 0.0f ? desc.maxAngularVelocity : 100000.0f;
    s.useGravity = desc.useGravity;
    s.isTrigger = desc.isTrigger;
    s.layer = desc.layer;
    s.material = desc.material;

    const Vec3 shapeCenter = desc.shape->Center();
    s.centerOfMass = desc.type == BodyType::Static ? shapeCenter : desc.centerOfMass.value_or(shapeCenter);
    // Where the shape's own centre lies from the centre of mass; inertia moves by the parallel axes.
    const Vec3 d = shapeCenter - s.centerOfMass;
    const Vec3 u = desc.shape->UnitInertia();
    s.unitInertia =
        Vec3(u.x + d.y * d.y + d.z * d.z, u.y + d.x * d.x + d.z * d.z, u.z + d.x * d.x + d.y * d.y);
    btCollisionShape* shape = desc.shape->Native();
    if (glm::dot(d, d) > 1e-12f)
    {
        s.compound = std::make_unique<btCompoundShape>(false, 1);
        s.compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(d)), shape);
        shape = s.compound.get();
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
    info.m_friction = desc.material.dynamicFriction;
    info.m_restitution = desc.material.bounciness;
    info.m_rollingFriction = 0.0f;
    info.m_spinningFriction = 0.0f;
    info.m_linearDamping = 0.0f; // drag is applied by us before each step
    info.m_angularDamping = 0.0f;
    s.body = std::make_unique<btRigidBody>(info);
    s.body->setUserPointer(&s);
    int flags = s.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.body->setCollisionFlags(flags);
    if (!s.useGravity)
        s.body->setFlags(s.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);

    RigidBody handle(std::move(state));
    handle.ApplyMassProperties();
    handle.SetConstraints(desc.freeze);
    handle.SetDetection(desc.collisionDetection);
    {
        const btQuaternion q = ToBt(glm::normalize(desc.rotation));
        const btMatrix3x3 basis(q);
        const btTransform t(basis, ToBt(desc.position) + basis * ToBt(s.centerOfMass));
        s.body->setWorldTransform(t);
        s.body->setInterpolationWorldTransform(t);
    }
    m_core->bodies.push_back(&s);
    m_core->AddToWorld(s);
    return handle;
}

int PhysicsWorld::BodyCount() const
{
    return m_core ? static_cast<int>(m_core->bodies.size()) : 0;
}

void PhysicsWorld::SetAutoSimulation(bool on)
{
    if (m_core)
        m_core->autoSimulation = on;
}

bool PhysicsWorld::AutoSimulation() const
{
    return m_core && m_core->autoSimulation;
}

bool PhysicsWorld::StepAuto(float fixedDelta)
{
    if (!m_core || !m_core->autoSimulation)
        return false;
    m_core->Step(fixedDelta);
    return true;
}

void PhysicsWorld::Simulate(float dt)
{
    if (m_core)
        m_core->Step(dt);
}

std::uint64_t PhysicsWorld::StepCount() const
{
    return m_core ? m_core->stepCount : 0;
}

double PhysicsWorld::SimulatedTime() const
{
    return m_core ? m_core->simulatedTime : 0.0;
}

void PhysicsWorld::SetLayerName(int layer, std::string_view name)
{
    if (m_core)
        m_core->layers.SetName(layer, name);
}

int PhysicsWorld::LayerFromName(std::string_view name) const
{
    return m_core ? m_core->layers.Find(name) : -1;
}

void PhysicsWorld::SetIgnoreLayerCollision(int a, int b, bool ignore)
{
    if (!m_core || m_core->layers.Ignores(a, b) == ignore)
        return;
    m_core->layers.SetIgnore(a, b, ignore);
    // Pairs already found were accepted under the old matrix; re-adding the bodies on the two
    // layers rebuilds theirs (in creation order, so the outcome stays deterministic).
    for (BodyState* s : m_core->bodies)
        if (s->layer == a || s->layer == b)
            detail::Readd(*s);
}

bool PhysicsWorld::IgnoresLayerCollision(int a, int b) const
{
    return m_core && m_core->layers.Ignores(a, b);
}

const PhysicsLayers& PhysicsWorld::Layers() const
{
    static const PhysicsLayers none;
    return m_core ? m_core->layers : none;
}

} // namespace zorvo
