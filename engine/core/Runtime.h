#pragma once
// The runtime: one per running game (and one per test). It owns the clock, the routine scheduler,
// the loaded scenes, the object templates and the list of live components, and runs the frame loop.
//
// Tick(realSeconds) runs one frame in the order written in docs/frame-order.md. Nothing here needs a
// window: a test makes a Runtime, builds objects and calls Tick with any step it likes (a virtual
// clock), so a whole game can run in milliseconds. Platform pieces (input, network completions,
// physics, rendering) plug in through hooks at their points of the frame.
//
// Exactly one Runtime is "current" at a time (the most recently made one still alive); scene objects
// and components reach it through Runtime::Current(). Main thread only.

#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/RoutineScheduler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class Component;
class SceneObject;
class Runtime;

class Scene
{
public:
    explicit Scene(std::string name, bool persistent = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_name; }
    bool IsPersistent() const { return m_persistent; }
    bool IsUnloading() const { return m_unloading; }
    size_t GetRootCount() const { return m_roots.size(); }
    SceneObject* GetRoot(size_t i) const { return i < m_roots.size() ? m_roots[i].get() : nullptr; }
    // A root by name, or an object by path whose first element names a root ("Lane/Pins/Pin1").
    SceneObject* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class Runtime;

    std::string m_name;
    bool m_persistent;
    bool m_unloading = false;
    std::vector<std::unique_ptr<SceneObject>> m_roots;
};

enum class LoadSceneMode
{
    Single,  // every other scene (except the persistent one) is unloaded
    Additive // loaded beside the others; the active scene does not change
};

enum class FramePoint
{
    BeginFrame, // input, queued network completions
    FixedStep,  // after each fixed update: physics step and its contact callbacks
    Render      // after deferred destruction: drawing
};

class Runtime
{
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    Clock& GetClock() { return m_clock; }
    const Clock& GetClock() const { return m_clock; }
    RoutineScheduler& GetRoutines() { return m_routines; }

    // One frame of realSeconds (real time that passed since the last frame).
    void Tick(double realSeconds);
    // n frames of the same length.
    void RunFrames(int n, double realSeconds);
    // Carries out deferred destruction now (the frame does it at its destruction point).
    void FlushDestroyed();

    // Work posted from other threads (network completions), delivered at BeginFrame after its hooks.
    const std::shared_ptr<MainThreadQueue>& GetMainQueue() const { return m_mainQueue; }

    using HookId = uint64_t;
    HookId AddHook(FramePoint point, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Scenes are built by registered builders under their names.
    void RegisterScene(std::string name, std::function<void(Scene&)> builder);
    bool HasSceneBuilder(std::string_view name) const;
    // Builds the scene now; nullptr (with a diagnostic) when no builder has that name. Objects of
    // scenes that a single load unloads are destroyed at the frame's destruction point.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode);
    bool UnloadScene(std::string_view name);
    Scene* GetScene(std::string_view name) const;
    Scene& GetActiveScene() { return *m_activeScene; }
    void SetActiveScene(Scene& scene) { m_activeScene = &scene; }
    Scene& GetPersistentScene() { return *m_persistent; }
    std::vector<Scene*> GetLoadedScenes() const;
    // Moves a root object (a child is first detached) into the scene that survives every load.
    void KeepAcrossLoads(SceneObject& object);
    // Any live object by root name or path, in every loaded scene (persistent one last).
    SceneObject* FindObject(std::string_view path) const;

    // Object templates under resource paths ("010.prefabs/020.objectPool/collision01").
    using TemplateFactory = std::function<SceneObject*(SceneObject* parent)>;
    void RegisterTemplate(std::string path, TemplateFactory factory);
    bool HasTemplate(std::string_view path) const;
    // A new object from the template, under parent (a root of the active scene when null); nullptr
    // with a diagnostic when there is no such template.
    SceneObject* Instantiate(std::string_view path, SceneObject* parent = nullptr);

    // Whether anybody sees the frames: false on a host that draws nothing (a headless test or
    // benchmark that gathers no frames). Work done only for what is seen, such as the aiming
    // preview's path, skips itself then; nothing a game's result depends on may ask this.
    void SetFramesSeen(bool seen) { m_framesSeen = seen; }
    bool FramesSeen() const { return m_framesSeen; }

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    size_t GetComponentCount() const;

private:
    friend class SceneObject;
    friend class Component;

    void StartsDue() { m_startsDue = true; } // a component was made, enabled or activated
    void RegisterComponent(Component& c);
    void UnregisterComponent(Component& c);
    void QueueDestroy(SceneObject& o);
    void QueueDestroy(Component& c);
    void CallStarts();
    template <class F> void Dispatch(std::vector<Component*>& list, F call);
    void RunHooks(FramePoint point);
    void DestroyTree(SceneObject& o); // OnDisable/OnDestroy over the subtree, routines stopped
    void DestroyComponentNow(Component& c);
    void DestroySceneObjects(Scene& s); // every object of an unloading scene, then the scene is empty
    void CompactComponents();
    void ScheduleSceneUnload(Scene& s);

    Runtime* m_previous = nullptr;
    Clock m_clock;
    std::shared_ptr<MainThreadQueue> m_mainQueue = std::make_shared<MainThreadQueue>();
    RoutineScheduler m_routines{m_clock};
    std::vector<Component*> m_components; // creation order; null where destroyed
    bool m_componentsDirty = false;
    std::vector<Component*> m_unstarted; // creation order; null where started or destroyed
    bool m_unstartedDirty = false;
    bool m_startsDue = false; // something may have become startable since the last start point
    bool m_framesSeen = true;
    // Per frame call (fixed update, update, late update): the components whose class has one, in
    // creation order; null where destroyed.
    std::vector<Component*> m_phaseLists[3];
    std::vector<Handle<SceneObject>> m_pendingObjects;
    std::vector<Handle<Component>> m_pendingComponents;
    std::vector<std::unique_ptr<Scene>> m_scenes;    // loaded, in load order
    std::vector<std::unique_ptr<Scene>> m_unloading; // waiting for the destruction point
    std::unique_ptr<Scene> m_persistent;
    Scene* m_activeScene = nullptr;
    std::map<std::string, std::function<void(Scene&)>, std::less<>> m_sceneBuilders;
    std::map<std::string, TemplateFactory, std::less<>> m_templates;
    struct HookEntry
    {
        HookId id;
        FramePoint point;
        std::function<void()> hook;
    };
    std::vector<HookEntry> m_hooks;
    HookId m_nextHook = 1;
};

// Short names for the current runtime's clock, for game code.
namespace Time
{
float GetTime();
float DeltaTime();
float UnscaledDeltaTime();
float GetUnscaledTime();
float FixedDeltaTime();
float GetTimeScale();
void SetTimeScale(float scale);
uint64_t FrameCount();
} // namespace Time
} // namespace zorvo
