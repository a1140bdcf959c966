#pragma once
// Scene objects: the tree that holds everything in a scene.
//
// A SceneObject has a name, an own active flag (effective through its parents), a layer 0..31,
// ordered children, a Transform and its components. It owns its children and its components; a
// scene owns its root objects. Destroy() is deferred to the frame's destruction point, so nothing
// disappears in the middle of a dispatch; handles to destroyed objects report "gone".
//
// Coordinates are the game's: x across the lane, y up, z down the lane, metres. Rotations are
// quaternions; Euler angles are degrees applied z, then x, then y (so yaw is about y).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class Scene;
class SceneObject;

// Local pose plus world queries. The world pose (rotation, position), its matrix and the matrix's
// inverse are kept until something changes: a local setter marks this transform and everything below
// it stale, and the next world query recomputes what it needs from the parent's (cached) pose with
// the same arithmetic an uncached walk up the parents would do, so the results are the same to the
// bit. The matrix is made only when asked for (a matrix query, or a child's pose needing its
// parent's), so objects whose pose alone is read, as physics bodies are, never build one.
class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_owner(owner) {}

    glm::vec3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    glm::quat GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 GetPosition() const;
    void SetPosition(const glm::vec3& world);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 GetLossyScale() const;

    glm::mat4 GetLocalMatrix() const;
    glm::mat4 GetLocalToWorldMatrix() const;
    glm::mat4 GetWorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& worldDelta) { SetPosition(GetPosition() + worldDelta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& up = glm::vec3(0, 1, 0));

    SceneObject& GetSceneObject() const { return m_owner; }
    // Changes whenever the world pose may have changed (a local value of this transform or of a
    // parent, or the parent itself): an unchanged stamp is an unchanged world pose.
    std::uint64_t PoseStamp() const
    {
        UpdateWorld();
        return m_poseStamp;
    }

    // Quaternion from Euler degrees in the engine's convention (z, then x, then y) and back.
    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q); // each angle in [0, 360)

private:
    friend class SceneObject;

    // This transform and every one below it: world pose stale. A stale transform's children are
    // always stale too, so the walk stops at one that already is.
    void MarkWorldStale();
    void UpdateWorld() const;  // world rotation and position
    void UpdateMatrix() const; // the pose, then its matrix
    template <class T> void Assign(T& field, const T& value);

    SceneObject& m_owner;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};
    mutable std::uint64_t m_poseStamp = 0;
    mutable bool m_worldStale = true;
    mutable bool m_matrixStale = true;
    mutable bool m_inverseStale = true;
    mutable glm::vec3 m_worldPosition{0.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::mat4 m_worldToLocal{1.0f};
};

class SceneObject : public Object
{
public:
    // A new active root object in the runtime's active scene, or a child of parent.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    bool ActiveSelf() const { return m_activeSelf; }
    // Kept up to date by SetActive and SetParent (own flag and every parent's).
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer); // 0..31; out of range is clamped with a diagnostic
    void SetLayerRecursively(int layer);
    std::string GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }

    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    Scene* GetScene() const;
    SceneObject* GetParent() const { return m_parent; }
    SceneObject* GetRoot();
    // Moves the object under parent (nullptr: a root of its scene). Keeps the world pose when asked.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    // Position among the parent's children (or the scene's roots); the UI draws and hit-tests in
    // this order, later siblings on top. SetSiblingIndex clamps to the last place.
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    size_t GetChildCount() const { return m_children.size(); }
    SceneObject* GetChild(size_t i) const { return i < m_children.size() ? m_children[i].get() : nullptr; }
    // The first direct child of that name.
    SceneObject* FindChild(std::string_view name) const;
    // A child by slash-separated path of names, relative to this object ("Canvas/Panel/Title").
    SceneObject* Find(std::string_view path) const;
    // The first object of that name anywhere below this one, depth first (this one excluded).
    SceneObject* FindDeep(std::string_view name) const;
    std::string GetPath() const;

    template <class T, class... Args> T* AddComponent(Args&&... args)
    {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c), detail::PhasesOf<T>());
        return raw;
    }
    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed())
                out.push_back(t);
        return out;
    }
    // Searches this object, then its children depth first; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (const auto& child : m_children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : m_children)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Searches this object, then its parents.
    template <class T> T* GetComponentInParent() const
    {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return m_components; }
    // Changes whenever a component is added or removed, so a list derived from the components can
    // be kept until it does.
    std::uint32_t ComponentsVersion() const { return m_componentsVersion; }

    // Deferred to the frame's destruction point; children and components go with the object.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    bool IsDestroyed() const { return m_destroyed; }

private:
    friend class Runtime;
    friend class Scene;
    friend class Transform;

    SceneObject(std::string name, Scene* scene);
    void UpdateActiveInHierarchy(); // this object's and its subtree's, from the parent's
    void AttachComponent(std::unique_ptr<Component> c, std::uint8_t phases);
    void PropagateActivation(bool becameActive);
    void MarkDestroyed();
    void SetSceneRecursively(Scene* scene);

    std::string m_name;
    std::string m_tag;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    bool m_tornDown = false; // its components got OnDisable/OnDestroy; it is deleted at once after
    int m_layer = 0;
    std::uint32_t m_componentsVersion = 0;
    Scene* m_scene = nullptr;
    SceneObject* m_parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Transform m_transform;
};
} // namespace zorvo
