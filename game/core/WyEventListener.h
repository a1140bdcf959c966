#pragma once
// The event bus: process-wide, synchronous publish/subscribe by name.
//
// A component registers its handlers (the methods its class table lists, see engine/core/ClassInfo.h)
// and any code raises an event by name with a list of dynamically typed values; every live handler of
// that exact name is called at once, in registration order, on the calling (main) thread.
//
//   WyEventListener::AddListener(MyComp::StaticClass(), this, "EVENT_");   // usually in Awake
//   WyEventListener::Broadcast("EVENT_UI_STATE", {LobbyMgr_State::MAIN});
//   WyEventListener::RemoveListener(this);                                 // usually in OnDestroy
//
// Rules the game relies on:
//  - Which handlers a class has: its own table, plus the non-private entries of every base; a private
//    entry of the direct base counts for registration and for targeted raises only.
//  - Each raise prunes the name's entries whose component no longer exists (a disabled component or an
//    inactive object is alive); a dead listener loses all its registrations at once.
//  - Each raise calls a snapshot taken right after pruning: listeners added by a handler get only later
//    raises; listeners removed by a handler still get this one if they come later.
//  - A handler whose parameters do not fit the values (number or type, engine/core/Value.h) is skipped
//    with a debug line (a warning in developer builds); the raise goes on. An exception from a handler ends
//    the raise and reaches the raiser; the bus stays consistent and the next raise reaches everyone again.
//  - Handlers are resolved on the class when they are registered; C++ classes cannot change later,
//    so this is the same as looking them up at every raise, without the cost.
//  - A raise reads the name's list in place and copies it only when something changes a list while
//    raises are running (copy on write), so the snapshot costs nothing in the common case. activeList
//    and deactiveList are filled by CheckListenerObject; a raise only prunes.
// Raises are re-entrant. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "game/core/Multimap.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
struct ListenerMethodStruct
{
    std::string_view listenerMethodName; // names a handler-table entry (static storage)
    Handle<Component> listener;
    Handle<SceneObject> listenerSceneObject;     // used by the targeted raise only; may be empty
    const HandlerEntry* handler = nullptr;       // as the listener's class sees it; null: skip on Broadcast
    const HandlerEntry* targetHandler = nullptr; // class, then its direct base (targeted raise)

    friend bool operator==(const ListenerMethodStruct& a, const ListenerMethodStruct& b)
    {
        return a.listenerMethodName == b.listenerMethodName && a.listener == b.listener &&
               a.listenerSceneObject == b.listenerSceneObject;
    }
};

class WyEventListener
{
public:
    struct Message
    {
        Handle<SceneObject> targetObject;
        std::string methodName;
        ValueList arrayParam;
        float timeDelay = 0.0f;
        float timeAccum = 0.0f;
    };

    static WyEventListener& Instance();

    // Every handler of listenerType (own and inherited) whose name contains containedName.
    static void AddListener(const ClassInfo& listenerType, Component* listener,
                            std::string_view containedName);
    // One handler, on the component's own scene object.
    static void AddListener(std::string_view eventNameAndMethodName, Component* listener);
    static void AddListener(std::string_view eventNameAndMethodName, std::string_view listenerMethodName,
                            Component* listener, SceneObject* listenerSceneObject);
    static void RemoveListener(const Component* listener);
    static void ClearAll();

    static void Broadcast(std::string_view eventNameAndMethodName, const ValueList& args = {});
    // Only listeners on the target object, or with no (or a destroyed) object of their own.
    static void BroadcastToTarget(std::string_view eventNameAndMethodName, SceneObject* targetSceneObject,
                                  const ValueList& args = {});
    // A targeted raise on every descendant that carries a component, depth first; not the target itself.
    static void BroadcastToTargetDoward(std::string_view eventNameAndMethodName,
                                        SceneObject* targetSceneObject, const ValueList& args = {});
    static void BroadcastDelayed(std::string_view eventNameAndMethodName, float inDelay,
                                 SceneObject* inTarget, const ValueList& args = {});
    // Drains the delayed queue by elapsed seconds. Nothing in the game runs it; it is here for tools.
    // When a handler throws, the due messages not yet delivered stay queued and the exception goes on.
    static void PumpDelayed(float elapsedSeconds);
    // The pruning step of every raise; leaves the live entries in activeList.
    static void CheckListenerObject(std::string_view eventName);

    // Inspection, for tests and diagnostics.
    static size_t CountListeners(std::string_view eventName);
    static bool HasEntryList(std::string_view eventName);
    static size_t CountDelayed();

    Multimap<std::string, ListenerMethodStruct> m_ListenerDatabase;
    std::vector<ListenerMethodStruct> activeList;
    std::vector<ListenerMethodStruct> deactiveList;
    std::vector<Message> listMessage;
    std::vector<Message> listMessageDelete;

private:
    // A raise in progress: the list it reads, how many entries its snapshot holds, and the private copy
    // it reads from once someone changed the list during the raise.
    struct ActiveRaise
    {
        const std::vector<ListenerMethodStruct>* list = nullptr;
        size_t count = 0;
        bool copied = false;
    };

    void RemoveById(ObjectId id);
    void PruneForRaise(std::vector<ListenerMethodStruct>& list);
    // Called before any change to list (null: every list): raises reading it take their copy first.
    void BeforeChange(const std::vector<ListenerMethodStruct>* list);
    void Raise(std::string_view name, SceneObject* target, const ValueList& args);

    std::vector<ActiveRaise> m_raises;                          // innermost last
    std::vector<std::vector<ListenerMethodStruct>> m_snapshots; // the copies, one per raise depth
};
} // namespace zorvo
