/*
 * Implements the scene tree: cached world poses, the parent and child links, activation callbacks
 * and deferred destruction. Local setters mark a pose and those below it stale, and world queries
 * recompute on demand, going up through the parents first. Structural changes put links and flags
 * in order for the whole subtree before component callbacks run, since a callback may change the
 * tree again. Destruction flags a subtree at once, so lookups skip it, and queues it with the
 * current Runtime, which deletes it later. The pose stamp counter and the runtime are shared
 * without locks, so this is main thread code.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace zorvo
{
// ---- Transform --------------------------------------------------------------------------------

glm::quat Transform::FromEuler(const glm::vec3& d)
{
    // A quaternion product applies its rightmost factor first, so qy * qx * qz turns about z, then
    // x, then y.
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

// The angles are extracted in the same y, x, z order that FromEuler composes, so the two agree on
// the rotation, though not always on the numbers: an input of -90 comes back as 270.
glm::vec3 Transform::ToEuler(const glm::quat& q)
{
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
    {
        deg[i] = std::fmod(deg[i], 360.0f);
        // fmod keeps the sign, so negative angles are lifted by one turn. A tiny negative such as
        // -0.000001 rounds to exactly 360 here, which is why the wrap to 0 must come after this
        // step.
        if (deg[i] < 0.0f)
            deg[i] += 360.0f;
        if (deg[i] >= 359.9999f)
            deg[i] = 0.0f;
    }
    return deg;
}

glm::vec3 Transform::GetLocalEulerAngles() const
{
    return ToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees)
{
    Assign(m_localRotation, FromEuler(degrees)); // already unit length: not normalised again
}

// Stores a new local value; the world pose goes stale only when a bit changed (so +0 and -0 differ).
template <class T> void Transform::Assign(T& field, const T& value)
{
    // Equal bits leave the caches and the pose stamp alone, so writing the same value every frame
    // costs no recomputation below this transform.
    if (std::memcmp(&field, &value, sizeof(T)) == 0)
        return;
    field = value;
    MarkWorldStale();
}

void Transform::SetLocalPosition(const glm::vec3& p)
{
    Assign(m_localPosition, p);
}

void Transform::SetLocalRotation(const glm::quat& q)
{
    Assign(m_localRotation, glm::normalize(q));
}

void Transform::SetLocalScale(const glm::vec3& s)
{
    Assign(m_localScale, s);
}

void Transform::MarkWorldStale()
{
    // Stopping here relies on a fresh child having a fresh parent. UpdateWorld keeps that true by
    // refreshing the parent before it clears the child's flag.
    if (m_worldStale)
        return;
    m_worldStale = true;
    m_matrixStale = true;
    m_inverseStale = true;
    for (const auto& child : m_owner.m_children)
        child->m_transform.MarkWorldStale();
}

void Transform::UpdateWorld() const
{
    if (!m_worldStale)
        return;
    const SceneObject* parent = m_owner.GetParent();
    if (parent)
    {
        const Transform& p = parent->m_transform;
        // This refreshes the parent's rotation as well as its matrix, and recursively everything
        // above it, so both can be read directly below.
        p.UpdateMatrix();
        m_worldRotation = glm::normalize(p.m_worldRotation * m_localRotation);
        // The position goes through the parent's full matrix, scale included, while the rotation
        // above ignores scale. With an unrotated parent at (0, 0, 5) and scale 2, local (1, 0, 0)
        // becomes world (2, 0, 5).
        m_worldPosition = glm::vec3(p.m_localToWorld * glm::vec4(m_localPosition, 1.0f));
    }
    else
    {
        m_worldRotation = m_localRotation;
        m_worldPosition = m_localPosition;
    }
    m_worldStale = false;
    m_matrixStale = true;
    m_inverseStale = true;
    // One counter serves all transforms, so a stamp is never repeated, even between two objects.
    // The first value given is 1, and 0 means the pose was never computed.
    static std::uint64_t lastStamp = 0;
    m_poseStamp = ++lastStamp;
}

void Transform::UpdateMatrix() const
{
    UpdateWorld();
    if (!m_matrixStale)
        return;
    // A current pose means a current parent pose, whose matrix is then made from it alone: the
    // same bits whenever it is made.
    const SceneObject* parent = m_owner.GetParent();
    if (parent)
    {
        const Transform& p = parent->m_transform;
        p.UpdateMatrix();
        // Matrices are multiplied rather than rebuilt from the world pose, because a rotated child
        // under an unevenly scaled parent is skewed, which a rotation and a position cannot
        // express.
        m_localToWorld = p.m_localToWorld * GetLocalMatrix();
    }
    else
        m_localToWorld = GetLocalMatrix();
    m_matrixStale = false;
    m_inverseStale = true;
}

// Scale acts first, then rotation, then translation. With scale 2, a 90 degree yaw and position
// (0, 0, 5), the point (0, 0, 1) goes to (0, 0, 2), then (2, 0, 0), then (2, 0, 5).
glm::mat4 Transform::GetLocalMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::GetLocalToWorldMatrix() const
{
    UpdateMatrix();
    return m_localToWorld;
}

glm::mat4 Transform::GetWorldToLocalMatrix() const
{
    // Must run before the flag is tested, since rebuilding the matrix is what marks an old inverse
    // stale.
    UpdateMatrix();
    if (m_inverseStale)
    {
        m_worldToLocal = glm::inverse(m_localToWorld);
        m_inverseStale = false;
    }
    return m_worldToLocal;
}

glm::quat Transform::GetRotation() const
{
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& world)
{
    const SceneObject* parent = m_owner.GetParent();
    // Removes the parent's world rotation from the left: under a parent with yaw 30, a world yaw
    // of 90 is stored as a local yaw of 60.
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().GetRotation()) * world : world);
}

glm::vec3 Transform::GetPosition() const
{
    UpdateWorld();
    return m_worldPosition;
}

void Transform::SetPosition(const glm::vec3& world)
{
    const SceneObject* parent = m_owner.GetParent();
    // The parent's inverse matrix undoes its scale too, so each axis of every parent's scale must
    // be non-zero for the result to be finite.
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

glm::vec3 Transform::GetEulerAngles() const
{
    return ToEuler(GetRotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees)
{
    SetRotation(FromEuler(degrees));
}

// Multiplies the scales up the chain axis by axis and ignores rotation, so it is only approximate
// when a rotated object sits under an unevenly scaled parent.
glm::vec3 Transform::GetLossyScale() const
{
    const SceneObject* parent = m_owner.GetParent();
    return parent ? parent->GetTransform().GetLossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(GetLocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    return glm::vec3(GetWorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const
{
    // Only the rotation is applied, so the length is kept and neither scale nor position matters.
    // Use TransformPoint for places.
    return GetRotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const
{
    return glm::inverse(GetRotation()) * world;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    const glm::vec3 dir = target - GetPosition();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f)
        return;
    // Forward is +z: build the basis directly rather than through a right-handed look-at.
    const glm::vec3 f = glm::normalize(dir);
    // For up = +y and forward = +z this gives +x, so an object already facing down +z gets the
    // identity rotation.
    glm::vec3 r = glm::cross(up, f);
    // Looking along up leaves no sideways direction, and normalising a zero vector would give NaN.
    // With the default up, the x axis is perpendicular to forward in that case.
    if (glm::length(r) < 1e-6f)
        r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// ---- SceneObject ------------------------------------------------------------------------------

SceneObject::SceneObject(std::string name, Scene* scene)
    : m_name(std::move(name)), m_scene(scene), m_transform(*this)
{
}

SceneObject::~SceneObject()
{
    // Components go before children so a component's destructor still sees its subtree.
    m_components.clear();
    // Clearing in the destructor body also keeps the name, transform and links alive while
    // component and child destructors run.
    m_children.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent)
{
    Runtime& rt = Runtime::Current();
    Scene* scene = parent ? parent->m_scene : &rt.GetActiveScene();
    std::unique_ptr<SceneObject> o(new SceneObject(std::move(name), scene));
    SceneObject* raw = o.get();
    if (parent)
    {
        o->m_parent = parent;
        o->m_layer = parent->m_layer;
        // The own flag still starts true, so a child made under an inactive parent becomes active
        // together with that parent.
        o->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(o));
    }
    else
        scene->m_roots.push_back(std::move(o));
    return raw;
}

Scene* SceneObject::GetScene() const
{
    return m_scene;
}

void SceneObject::UpdateActiveInHierarchy()
{
    const bool active = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // Every object below an inactive one is inactive: an unchanged flag leaves the subtree as it is.
    if (active == m_activeInHierarchy)
        return;
    m_activeInHierarchy = active;
    for (const auto& child : m_children)
        child->UpdateActiveInHierarchy();
}

// The flags of the whole subtree are settled before any callback runs, so callbacks see the final
// state. Under an inactive parent only the own flag changes and nothing is called.
void SceneObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    const bool was = ActiveInHierarchy();
    m_activeSelf = active;
    UpdateActiveInHierarchy();
    const bool now = ActiveInHierarchy();
    if (was != now && !m_destroyed)
        PropagateActivation(now);
}

void SceneObject::PropagateActivation(bool becameActive)
{
    if (becameActive)
        Runtime::Current().StartsDue();
    // Index loops: a callback may add components or children; those added are handled by creation.
    for (size_t i = 0; i < m_components.size(); ++i)
    {
        Component* c = m_components[i].get();
        if (c->m_destroyed)
            continue;
        if (becameActive)
        {
            if (!c->m_awoken)
            {
                // Set before the call, so that a nested activation started from Awake cannot run
                // it a second time.
                c->m_awoken = true;
                Guarded(*c, "Awake", [c] { c->Awake(); });
            }
            // Everything is tested again because Awake may have disabled or destroyed the
            // component, switched the object off, or already caused OnEnable through a nested
            // activation.
            if (c->m_enabled && !c->m_destroyed && !c->m_enabledCalled && ActiveInHierarchy())
            {
                c->m_enabledCalled = true;
                Guarded(*c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
        else
        {
            c->StopAllRoutines();
            // OnDisable is paired with an earlier OnEnable: a component that was disabled all
            // along gets neither.
            if (c->m_enabledCalled)
            {
                c->m_enabledCalled = false;
                Guarded(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    // A child whose own flag is off was inactive before and stays so, hence its subtree needs no
    // callbacks.
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i]->m_activeSelf && !m_children[i]->m_destroyed)
            m_children[i]->PropagateActivation(becameActive);
}

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31)
    {
        log::Warn("layer {} of '{}' is out of 0..31", layer, m_name);
        layer = std::clamp(layer, 0, 31);
    }
    m_layer = layer;
}

void SceneObject::SetLayerRecursively(int layer)
{
    SetLayer(layer);
    // The value is handed down unclamped, so with an out-of-range layer each object in the subtree
    // clamps and warns for itself.
    for (auto& c : m_children)
        c->SetLayerRecursively(layer);
}

SceneObject* SceneObject::GetRoot()
{
    SceneObject* o = this;
    while (o->m_parent)
        o = o->m_parent;
    return o;
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const
{
    for (const SceneObject* o = m_parent; o; o = o->m_parent)
        if (o == &ancestor)
            return true;
    return false;
}

size_t SceneObject::GetSiblingIndex() const
{
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return i;
    // Also the answer when the object is not in the list, so 0 alone does not prove it is first.
    return 0;
}

void SceneObject::SetSiblingIndex(size_t index)
{
    auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    const size_t from = GetSiblingIndex();
    const size_t to = index < list.size() ? index : list.size() - 1;
    if (from == to)
        return;
    std::unique_ptr<SceneObject> self = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The index means the final place, after removal. Moving A to 2 in A, B, C, D leaves B, C, D,
    // and inserting at 2 gives B, C, A, D.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(to), std::move(self));
}

void SceneObject::SetAsLastSibling()
{
    const auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
    SetSiblingIndex(list.size() - 1);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays)
{
    // Moving an object under itself or one of its descendants would make a loop of owners cut off
    // from the scene.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    if (m_tornDown || (parent && parent->m_tornDown))
    {
        log::Warn("'{}' is not moved: it or its new parent is being deleted", m_name);
        return;
    }
    auto& from = m_parent ? m_parent->m_children : m_scene->m_roots;
    const auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end())
    {
        log::Warn("'{}' is not moved: it is on its way out of its scene", m_name);
        return;
    }
    // The pose and activity must be read while the old parent is still linked, since both are
    // derived from it.
    const glm::vec3 pos = m_transform.GetPosition();
    const glm::quat rot = m_transform.GetRotation();
    const bool wasActive = ActiveInHierarchy();

    // Ownership is taken out first, so the erase below drops an empty slot instead of deleting
    // this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    m_parent = parent;
    if (parent)
    {
        // The whole subtree changes scene, so a later detach lands in a scene that still exists.
        if (parent->m_scene != m_scene)
            SetSceneRecursively(parent->m_scene);
        parent->m_children.push_back(std::move(self));
    }
    else
        m_scene->m_roots.push_back(std::move(self));
    // The local values did not change, so no setter has noticed that the world pose now hangs on
    // another parent.
    m_transform.MarkWorldStale();
    UpdateActiveInHierarchy();
    if (worldPositionStays)
    {
        // Only position and rotation are restored. The local scale is kept, so the world size can
        // change with the new parent's scale.
        m_transform.SetPosition(pos);
        m_transform.SetRotation(rot);
    }
    const bool nowActive = ActiveInHierarchy();
    // Callbacks come last, when links, pose and flags are final, because they may move or switch
    // objects themselves.
    if (wasActive != nowActive && !m_destroyed)
        PropagateActivation(nowActive);
}

SceneObject* SceneObject::FindChild(std::string_view name) const
{
    for (const auto& c : m_children)
        if (!c->m_destroyed && c->m_name == name)
            return c.get();
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const
{
    // For "Canvas/Panel/Title" the first pass looks up "Canvas" and leaves "Panel/Title". A
    // missing name ends the loop with null, and an empty path returns this object.
    const SceneObject* o = this;
    while (!path.empty() && o)
    {
        const size_t slash = path.find('/');
        o = o->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

SceneObject* SceneObject::FindDeep(std::string_view name) const
{
    for (const auto& c : m_children)
    {
        if (c->m_destroyed)
            continue;
        if (c->m_name == name)
            return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under an
        // earlier child wins over a later direct child.
        if (SceneObject* found = c->FindDeep(name))
            return found;
    }
    return nullptr;
}

std::string SceneObject::GetPath() const
{
    // The path starts with the root's name, as Scene::Find expects. Find called on the root itself
    // wants it without that first element.
    return m_parent ? m_parent->GetPath() + "/" + m_name : m_name;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> c, std::uint8_t phases)
{
    Component* raw = c.get();
    // The owner and phases are set before registration and Awake, which may rely on them.
    raw->m_object = this;
    raw->m_phases = phases;
    m_components.push_back(std::move(c));
    ++m_componentsVersion;
    Runtime::Current().RegisterComponent(*raw);
    // On an inactive object Awake and OnEnable wait for PropagateActivation, when the object first
    // becomes active.
    if (ActiveInHierarchy() && !m_destroyed)
    {
        raw->m_awoken = true;
        Guarded(*raw, "Awake", [raw] { raw->Awake(); });
        if (raw->m_enabled && !raw->m_destroyed && !raw->m_enabledCalled && ActiveInHierarchy())
        {
            raw->m_enabledCalled = true;
            Guarded(*raw, "OnEnable", [raw] { raw->OnEnable(); });
        }
    }
}

void SceneObject::SetSceneRecursively(Scene* scene)
{
    m_scene = scene;
    for (auto& child : m_children)
        child->SetSceneRecursively(scene);
}

// Marks the whole subtree at once, so a later Destroy on anything inside it does nothing.
void SceneObject::MarkDestroyed()
{
    m_destroyed = true;
    for (auto& c : m_components)
        c->m_destroyed = true;
    for (auto& child : m_children)
        child->MarkDestroyed();
}

void SceneObject::Destroy(SceneObject* object)
{
    if (!object || object->m_destroyed)
        return;
    object->MarkDestroyed();
    // Only the top object is queued, since its children and components are owned by it and go with
    // it.
    Runtime::Current().QueueDestroy(*object);
}

void SceneObject::Destroy(Component* component)
{
    if (!component || component->m_destroyed)
        return;
    // GetComponent skips the component from here on, although it stays in the object's list until
    // the runtime removes it.
    component->m_destroyed = true;
    Runtime::Current().QueueDestroy(*component);
}
} // namespace zorvo
