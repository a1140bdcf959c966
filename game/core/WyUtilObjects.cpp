// The WyUtil helpers that act on scene objects, components, rigid bodies and routines.
#include "game/core/WyUtil.h"

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

#include <string>

namespace zorvo
{
namespace
{
bool IsLiveObject(const SceneObject* o)
{
    // The null test comes first so that the short-circuit keeps IsDestroyed() from being called
    // through a null pointer.
    return o != nullptr && !o->IsDestroyed();
}

bool IsLiveComponent(const Component* c)
{
    return c != nullptr && !c->IsDestroyed();
}

// Takes the handle and the name by value because the coroutine outlives the call that started it;
// a reference or a view could dangle by the time the wait ends.
Routine InvokeLater(Handle<Component> target, float seconds, std::string action)
{
    co_await WaitSeconds{seconds};
    // The handle is resolved only after the wait, since the component may have been destroyed in
    // the meantime; the routine then ends without calling anything.
    Component* c = target.Get();
    if (c == nullptr || c->IsDestroyed())
        co_return;
    // The handler is looked up on the component's own class, and only one without parameters is
    // called, because the argument list passed is empty.
    if (const HandlerEntry* h = c->GetClass().FindHandler(action); h != nullptr && h->arity == 0)
        h->invoke(*c, {});
}
} // namespace

void WyUtil::RoundFloatRigidbody(RigidBody& inRB)
{
    if (!inRB.IsValid())
        return;
    inRB.SetPose(RoundFloat(3, inRB.Position()), RoundFloat(3, inRB.Rotation()));
    inRB.SetLinearVelocity(RoundFloat(3, inRB.LinearVelocity()));
    inRB.SetAngularVelocity(RoundFloat(3, inRB.AngularVelocity()));
}

bool WyUtil::IsLayer(const SceneObject* object, std::string_view name)
{
    return IsLiveObject(object) && IsLayer(object->GetLayer(), name);
}

void WyUtil::ActivateObjects(const std::vector<Handle<SceneObject>>& arrObj, bool bActivate)
{
    for (const Handle<SceneObject>& h : arrObj)
        if (SceneObject* o = h.Get(); IsLiveObject(o))
            o->SetActive(bActivate);
}

// Switches the scene object that owns each component, so everything else on that object is
// affected too; ActivateComponent() changes just the components themselves.
void WyUtil::ActivateObjects(const std::vector<Handle<Component>>& arrComponents, bool bActivate)
{
    for (const Handle<Component>& h : arrComponents)
        if (Component* c = h.Get(); IsLiveComponent(c))
            c->GetSceneObject().SetActive(bActivate);
}

void WyUtil::ActivateComponent(const std::vector<Handle<Component>>& components, bool bActivate)
{
    for (const Handle<Component>& h : components)
        if (Component* c = h.Get(); IsLiveComponent(c))
            c->SetEnabled(bActivate);
}

void WyUtil::DestroyObject(SceneObject* obj)
{
    if (IsLiveObject(obj))
        SceneObject::Destroy(obj);
}

// Destroys the whole owning object of each live component. The vector keeps its length, but its
// handles are all reset afterwards.
void WyUtil::DestroyObject(std::vector<Handle<Component>>& components)
{
    for (Handle<Component>& h : components)
    {
        if (Component* c = h.Get(); IsLiveComponent(c))
            DestroyObject(&c->GetSceneObject());
        // Reset even when the component was already dead, so no entry still refers to an old
        // component.
        h.Reset();
    }
}

void WyUtil::SetLayerReculsively(SceneObject* target, int layer)
{
    if (IsLiveObject(target))
        target->SetLayerRecursively(layer);
}

// Appends to the list without clearing it and leaves out the target itself. Descendants come
// before their parent: if A has children B and D, and B has child C, the result is C, B, D.
void WyUtil::CollectChildrenRecursively(const SceneObject* target, std::vector<SceneObject*>& list)
{
    if (!IsLiveObject(target))
        return;
    for (std::size_t i = 0; i < target->GetChildCount(); ++i)
    {
        SceneObject* child = target->GetChild(i);
        CollectChildrenRecursively(child, list);
        list.push_back(child);
    }
}

// Checks the handler before starting the routine so that the caller learns of an unknown name, or
// of a handler that takes arguments, at once through false. InvokeLater() looks it up again when
// the delay is over. True means that the routine started, not that the handler will run, as the
// component can still be destroyed during the wait.
bool WyUtil::Invoke(Component* component, float time, std::string_view action)
{
    if (!IsLiveComponent(component))
        return false;
    const HandlerEntry* h = component->GetClass().FindHandler(action);
    if (h == nullptr || h->arity != 0)
        return false;
    // An inactive object runs no routine: then nothing will ever run, and the caller hears so.
    return component
        ->StartRoutine(InvokeLater(Handle<Component>(component), time, std::string(action)),
                       "Invoke:" + std::string(action))
        .IsValid();
}
} // namespace zorvo
