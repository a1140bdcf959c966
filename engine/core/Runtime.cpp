/*
 * Holds the scenes and runs the frame: Tick calls hooks, Start, the fixed steps, updates and
 * routines in a set order. Components are listed by raw pointer and remember their index; removal
 * only empties the slot, so callbacks may change the lists during a walk, and the gaps are closed
 * later. Destruction has two stages: objects are marked and queued, then FlushDestroyed makes the
 * callbacks and frees them. Scenes unload the same way, by moving into m_unloading first. The
 * newest Runtime is the current one, which the Time functions work on.
 */
#include "engine/core/Runtime.h"

#include "engine/core/Component.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <cassert>
#include <exception>

namespace zorvo
{
namespace
{
// Each Runtime saves the former value when made and puts it back when destroyed, so nested ones
// must end in reverse order.
Runtime* g_current = nullptr;

} // namespace

// ---- Scene ------------------------------------------------------------------------------------

Scene::Scene(std::string name, bool persistent) : m_name(std::move(name)), m_persistent(persistent) {}
Scene::~Scene() = default;

// For "a/b/c" the root "a" is sought here and "b/c" goes to its own Find. The first live root of
// that name decides: if it lacks the rest of the path, no other root with the same name is tried.
SceneObject* Scene::Find(std::string_view path) const
{
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& r : m_roots)
        if (!r->IsDestroyed() && r->GetName() == rootName)
            return slash == std::string_view::npos ? r.get() : r->Find(path.substr(slash + 1));
    return nullptr;
}

// ---- Runtime ----------------------------------------------------------------------------------

Runtime::Runtime()
{
    m_previous = g_current;
    g_current = this;
    m_persistent = std::make_unique<Scene>("DontDestroyOnLoad", true);
    m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    m_activeScene = m_scenes.back().get();
}

Runtime::~Runtime()
{
    m_routines.StopEverything();
    // Scheduling an unload takes the scene out of m_scenes.
    while (!m_scenes.empty())
        ScheduleSceneUnload(*m_scenes.front());
    ScheduleSceneUnload(*m_persistent);
    FlushDestroyed();
    m_unloading.clear();
    m_scenes.clear();
    m_persistent.reset();
    // Restored last, so that the callbacks made by the flush above still find this Runtime as the
    // current one.
    g_current = m_previous;
}

Runtime& Runtime::Current()
{
    assert(g_current && "no Runtime exists");
    return *g_current;
}

bool Runtime::HasCurrent()
{
    return g_current != nullptr;
}

// Bit p of m_phases puts the component in list p, which Tick uses for FixedUpdate, Update and
// LateUpdate in that order: a mask of 5 means lists 0 and 2. The indexes stored here let
// UnregisterComponent find the slots without a search.
void Runtime::RegisterComponent(Component& c)
{
    c.m_runtimeIndex = m_components.size();
    m_components.push_back(&c);
    c.m_unstartedIndex = m_unstarted.size();
    m_unstarted.push_back(&c);
    m_startsDue = true;
    for (int p = 0; p < 3; ++p)
        if (c.m_phases & (1u << p))
        {
            c.m_phaseIndex[p] = m_phaseLists[p].size();
            m_phaseLists[p].push_back(&c);
        }
}

// Slots are set to null, not erased, since a walk may be under way. The pointer is compared as
// well as the index, because a stored index can be out of date: once a component has started and
// m_unstarted was closed up, its old index may belong to another one.
void Runtime::UnregisterComponent(Component& c)
{
    if (c.m_runtimeIndex < m_components.size() && m_components[c.m_runtimeIndex] == &c)
    {
        m_components[c.m_runtimeIndex] = nullptr;
        m_componentsDirty = true;
    }
    if (c.m_unstartedIndex < m_unstarted.size() && m_unstarted[c.m_unstartedIndex] == &c)
    {
        m_unstarted[c.m_unstartedIndex] = nullptr;
        m_unstartedDirty = true;
    }
    // The phase lists have no dirty flag of their own; m_componentsDirty, set above, makes
    // CompactComponents close them too.
    for (int p = 0; p < 3; ++p)
        if (auto& list = m_phaseLists[p]; c.m_phaseIndex[p] < list.size() && list[c.m_phaseIndex[p]] == &c)
            list[c.m_phaseIndex[p]] = nullptr;
}

size_t Runtime::GetComponentCount() const
{
    size_t n = 0;
    for (const Component* c : m_components)
        n += c ? 1 : 0;
    return n;
}

// Closes the gaps and renumbers: {A, null, C} becomes {A, C} and C's index goes from 2 to 1. It
// shifts entries, so it must not run inside a walk over these lists.
void Runtime::CompactComponents()
{
    if (!m_componentsDirty)
        return;
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i)
        m_components[i]->m_runtimeIndex = i;
    for (int p = 0; p < 3; ++p)
    {
        auto& list = m_phaseLists[p];
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->m_phaseIndex[p] = i;
    }
    m_componentsDirty = false;
}

void Runtime::CallStarts()
{
    // Only the components not yet started, in creation order; those made by a Start wait for the
    // next call, as they would in a walk over every component. Nothing can have become startable
    // unless a component was made, enabled or activated since the last call.
    if (!m_startsDue)
        return;
    m_startsDue = false;
    const size_t n = m_unstarted.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = m_unstarted[i];
        if (c && !c->m_started && c->m_awoken && !c->m_destroyed && c->IsActiveAndEnabled())
        {
            // Marked before the call, so Start can't be called a second time if it leads back
            // here.
            c->m_started = true;
            m_unstarted[i] = nullptr;
            m_unstartedDirty = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
    if (m_unstartedDirty)
    {
        std::erase(m_unstarted, nullptr);
        for (size_t i = 0; i < m_unstarted.size(); ++i)
            m_unstarted[i]->m_unstartedIndex = i;
        m_unstartedDirty = false;
    }
}

// The length is fixed at the start and access is by index, because a callback may register
// components and make the list reallocate. A component made during Update isn't started yet, so it
// gets neither Update nor LateUpdate before the next CallStarts.
template <class F> void Runtime::Dispatch(std::vector<Component*>& list, F call)
{
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = list[i];
        if (c && c->m_started && !c->m_destroyed && c->IsActiveAndEnabled())
            Guarded(*c, "an update", [&] { call(*c); });
    }
}

void Runtime::RunHooks(FramePoint point)
{
    for (size_t i = 0; i < m_hooks.size(); ++i)
        if (m_hooks[i].point == point)
        {
            const auto hook = m_hooks[i].hook; // the hook may remove itself
            hook();
        }
}

void Runtime::Tick(double realSeconds)
{
    m_clock.BeginFrame(realSeconds);
    RunHooks(FramePoint::BeginFrame);
    m_mainQueue->Drain();
    CallStarts();
    while (m_clock.BeginFixedStep())
    {
        CallStarts();
        Dispatch(m_phaseLists[0], [](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePoint::FixedStep);
        m_routines.ResumeFixed();
        m_clock.EndFixedStep();
    }
    CallStarts();
    Dispatch(m_phaseLists[1], [](Component& c) { c.Update(); });
    m_routines.ResumeRoutines();
    Dispatch(m_phaseLists[2], [](Component& c) { c.LateUpdate(); });
    m_routines.ResumeEndOfFrame();
    // Comes after the updates and routines and before the Render hooks, so what they destroyed in
    // this frame is gone when those hooks run.
    FlushDestroyed();
    RunHooks(FramePoint::Render);
}

void Runtime::RunFrames(int n, double realSeconds)
{
    for (int i = 0; i < n; ++i)
        Tick(realSeconds);
}

Runtime::HookId Runtime::AddHook(FramePoint point, std::function<void()> hook)
{
    m_hooks.push_back({m_nextHook, point, std::move(hook)});
    return m_nextHook++;
}

void Runtime::RemoveHook(HookId id)
{
    std::erase_if(m_hooks, [&](const HookEntry& h) { return h.id == id; });
}

// ---- destruction ------------------------------------------------------------------------------

void Runtime::QueueDestroy(SceneObject& o)
{
    // Held by handle: the object may be freed before its turn, for instance along with its parent,
    // and the flush then skips it.
    m_pendingObjects.emplace_back(&o);
}
void Runtime::QueueDestroy(Component& c)
{
    m_pendingComponents.emplace_back(&c);
}

// Makes the callbacks but frees nothing; that is left to the holder of the component.
// m_destroyCalled is set before them, so that a visit from inside a callback doesn't announce it
// twice. Routines are stopped first, OnDisable follows only if m_enabledCalled was set, and
// OnDestroy only if the component was awoken.
void Runtime::DestroyComponentNow(Component& c)
{
    c.m_destroyed = true;
    if (c.m_destroyCalled)
        return; // already announced (an object may be visited again after a callback moved it)
    c.m_destroyCalled = true;
    m_routines.StopAll(c);
    if (c.m_enabledCalled)
    {
        c.m_enabledCalled = false;
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    if (c.m_awoken)
        Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
}

// Goes from parent to children and frees nothing. m_tornDown is set on entry, so an object reached
// again through a callback is passed over.
void Runtime::DestroyTree(SceneObject& o)
{
    if (o.m_tornDown)
        return;
    o.m_tornDown = true;
    o.m_destroyed = true;
    for (size_t i = 0; i < o.m_components.size(); ++i)
        DestroyComponentNow(*o.m_components[i]);
    // A callback may move, add or remove children while we walk them: walk again until every child
    // still here has been through.
    for (bool again = true; again;)
    {
        again = false;
        for (size_t i = 0; i < o.m_children.size(); ++i)
            if (!o.m_children[i]->m_tornDown)
            {
                DestroyTree(*o.m_children[i]);
                again = true;
            }
    }
}

void Runtime::DestroySceneObjects(Scene& s)
{
    // A destruction callback may lift an object out to be a root of this scene or make new objects
    // in it: take the roots away in passes until none are left, so nothing is iterated while it changes
    // and nothing escapes the unload. A callback that makes objects for ever is cut off.
    constexpr int kMaxPasses = 64;
    for (int pass = 0; !s.m_roots.empty(); ++pass)
    {
        std::vector<std::unique_ptr<SceneObject>> roots = std::move(s.m_roots);
        s.m_roots.clear();
        // Passes 0 to 63 announce the destruction; roots still found at pass 64 are dropped.
        if (pass == kMaxPasses)
        {
            log::Error("scene '{}': destruction callbacks keep making objects; deleting the rest unannounced",
                       s.m_name);
            return; // `roots` deletes them without callbacks
        }
        for (size_t i = 0; i < roots.size(); ++i)
            DestroyTree(*roots[i]);
    }
}

void Runtime::FlushDestroyed()
{
    // Scenes emptied here stay allocated until the end: a later callback may still make an object in
    // one of them (the active scene at teardown), which must then go the same way.
    std::vector<std::unique_ptr<Scene>> finished;
    constexpr int kMaxRounds = 16;
    for (int round = 0; round < kMaxRounds; ++round)
    {
        // OnDestroy may destroy more; loop until nothing is pending.
        while (!m_pendingObjects.empty() || !m_pendingComponents.empty() || !m_unloading.empty())
        {
            // Each batch is moved out before it is worked on, so that callbacks can queue more
            // without disturbing the loop; the while picks those up.
            auto components = std::move(m_pendingComponents);
            m_pendingComponents.clear();
            for (auto& h : components)
                if (Component* c = h.Get())
                {
                    DestroyComponentNow(*c);
                    SceneObject& owner = *c->m_object;
                    std::erase_if(owner.m_components, [&](const auto& p) { return p.get() == c; });
                    ++owner.m_componentsVersion;
                }

            auto objects = std::move(m_pendingObjects);
            m_pendingObjects.clear();
            for (auto& h : objects)
                if (SceneObject* o = h.Get())
                {
                    DestroyTree(*o);
                    if (!h.IsAlive()) // a callback may have taken the parent with it
                        continue;
                    // Read after DestroyTree, since a callback may have moved the object. The
                    // parent, or the scene for a root, holds the owning pointer, so erasing it
                    // there frees the object with its children.
                    auto& owner = o->m_parent ? o->m_parent->m_children : o->m_scene->m_roots;
                    std::erase_if(owner, [&](const auto& p) { return p.get() == o; });
                }

            auto scenes = std::move(m_unloading);
            m_unloading.clear();
            for (auto& s : scenes)
            {
                DestroySceneObjects(*s);
                finished.push_back(std::move(s));
            }
        }
        // Objects made in an emptied scene are marked and torn down too. Their callbacks may queue
        // more, hence another round, up to 16.
        bool refilled = false;
        for (auto& s : finished)
            if (!s->m_roots.empty())
            {
                for (auto& r : s->m_roots)
                    r->MarkDestroyed();
                DestroySceneObjects(*s);
                refilled = true;
            }
        if (!refilled)
            break;
    }
    for (const auto& s : finished)
        if (m_activeScene == s.get())
            m_activeScene = nullptr; // only at teardown: loads and unloads pick a live one first
    CompactComponents();
}

// ---- scenes -----------------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, std::function<void(Scene&)> builder)
{
    m_sceneBuilders[std::move(name)] = std::move(builder);
}

bool Runtime::HasSceneBuilder(std::string_view name) const
{
    return m_sceneBuilders.find(name) != m_sceneBuilders.end();
}

// Marks and moves the scene at once; its callbacks wait for the flush. It doesn't touch
// m_activeScene, so the caller has to choose a live one.
void Runtime::ScheduleSceneUnload(Scene& s)
{
    s.m_unloading = true;
    for (auto& r : s.m_roots)
        r->MarkDestroyed();
    if (&s == m_persistent.get())
    {
        // m_persistent stays where it is, since other methods use it directly; only its roots
        // move, into a temporary scene that goes through the unload.
        auto copy = std::make_unique<Scene>(s.m_name, true);
        copy->m_roots = std::move(s.m_roots);
        copy->m_unloading = true;
        m_unloading.push_back(std::move(copy));
        return;
    }
    for (auto it = m_scenes.begin(); it != m_scenes.end(); ++it)
        if (it->get() == &s)
        {
            m_unloading.push_back(std::move(*it));
            m_scenes.erase(it);
            return;
        }
}

Scene* Runtime::LoadScene(std::string_view name, LoadSceneMode mode)
{
    auto it = m_sceneBuilders.find(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    if (it == m_sceneBuilders.end())
    {
        log::Error("no scene named '{}'", name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single)
        while (!m_scenes.empty())
            ScheduleSceneUnload(*m_scenes.front());
    m_scenes.push_back(std::make_unique<Scene>(std::string(name)));
    Scene* scene = m_scenes.back().get();
    // After a Single load the new scene stays active; in any other mode the former scene is active
    // again once the builder is done.
    Scene* previousActive = mode == LoadSceneMode::Single ? scene : m_activeScene;
    m_activeScene = scene; // objects the builder makes go into the new scene
    // Copied, because the builder may register scenes and so replace the very function that is
    // running.
    const auto builder = it->second;
    builder(*scene);
    m_activeScene = previousActive;
    return scene;
}

bool Runtime::UnloadScene(std::string_view name)
{
    Scene* s = GetScene(name);
    if (!s)
        return false;
    const bool wasActive = s == m_activeScene;
    ScheduleSceneUnload(*s);
    if (m_scenes.empty())
        m_scenes.push_back(std::make_unique<Scene>("Untitled"));
    if (wasActive)
        m_activeScene = m_scenes.front().get();
    return true;
}

// Names may repeat, and the earliest loaded scene wins. The persistent scene isn't in m_scenes, so
// it can't be found or unloaded by name.
Scene* Runtime::GetScene(std::string_view name) const
{
    for (const auto& s : m_scenes)
        if (s->GetName() == name)
            return s.get();
    return nullptr;
}

std::vector<Scene*> Runtime::GetLoadedScenes() const
{
    std::vector<Scene*> out;
    for (const auto& s : m_scenes)
        out.push_back(s.get());
    return out;
}

// The object becomes a root first, as only roots are moved between scenes here; its former parent
// stays behind and its children come along.
void Runtime::KeepAcrossLoads(SceneObject& object)
{
    if (object.GetParent())
        object.SetParent(nullptr, true);
    if (object.m_scene == m_persistent.get())
        return;
    auto& roots = object.m_scene->m_roots;
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == &object)
        {
            std::unique_ptr<SceneObject> self = std::move(*it);
            roots.erase(it);
            // m_scene has to change in the whole subtree: if a child later becomes a root,
            // FlushDestroyed looks through m_scene for the list that owns it.
            std::vector<SceneObject*> stack{self.get()};
            while (!stack.empty())
            {
                SceneObject* o = stack.back();
                stack.pop_back();
                o->m_scene = m_persistent.get();
                for (auto& c : o->m_children)
                    stack.push_back(c.get());
            }
            m_persistent->m_roots.push_back(std::move(self));
            return;
        }
}

SceneObject* Runtime::FindObject(std::string_view path) const
{
    for (const auto& s : m_scenes)
        if (SceneObject* o = s->Find(path))
            return o;
    return m_persistent->Find(path);
}

// ---- templates --------------------------------------------------------------------------------

void Runtime::RegisterTemplate(std::string path, TemplateFactory factory)
{
    m_templates[std::move(path)] = std::move(factory);
}

bool Runtime::HasTemplate(std::string_view path) const
{
    return m_templates.find(path) != m_templates.end();
}

SceneObject* Runtime::Instantiate(std::string_view path, SceneObject* parent)
{
    auto it = m_templates.find(path);
    if (it == m_templates.end())
    {
        log::Error("no object template at '{}'", path);
        return nullptr;
    }
    // Copied, since the factory may register a template under this same path while it runs.
    const auto factory = it->second;
    return factory(parent);
}

// ---- application ------------------------------------------------------------------------------

void Runtime::SendApplicationPause(bool paused)
{
    // Disabled and not yet started components are told too; being awoken and not destroyed is
    // enough. Components made by a callback lie beyond n and are left out.
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = m_components[i]; c && c->m_awoken && !c->m_destroyed)
            Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Runtime::SendApplicationQuit()
{
    const size_t n = m_components.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = m_components[i]; c && c->m_awoken && !c->m_destroyed)
            Guarded(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
}

// ---- Time -------------------------------------------------------------------------------------

namespace Time
{
// Like the functions below, this needs a live Runtime and follows whichever one is current.
float GetTime()
{
    return Runtime::Current().GetClock().GetTime();
}
float DeltaTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}
float UnscaledDeltaTime()
{
    return Runtime::Current().GetClock().UnscaledDeltaTime();
}
float GetUnscaledTime()
{
    return Runtime::Current().GetClock().GetUnscaledTime();
}
float FixedDeltaTime()
{
    return Runtime::Current().GetClock().GetFixedDeltaTime();
}
float GetTimeScale()
{
    return Runtime::Current().GetClock().GetTimeScale();
}
void SetTimeScale(float scale)
{
    Runtime::Current().GetClock().SetTimeScale(scale);
}
uint64_t FrameCount()
{
    return Runtime::Current().GetClock().GetFrameCount();
}
} // namespace Time
} // namespace zorvo
