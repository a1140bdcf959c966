/*
 * Calls component methods by event name. Listeners are kept as one list of entries per name;
 * immediate, targeted and delayed messages all end in Raise, which walks one list and invokes its
 * handlers. A handler may itself raise, add or remove listeners, so each change to a list first
 * goes through BeforeChange, which gives the raises still walking that list a copy of their own.
 * m_raises and m_snapshots are indexed alike by nesting depth. Delayed messages advance only when
 * PumpDelayed is called.
 */
#include "game/core/WyEventListener.h"

#include "engine/core/Log.h"
#include "game/core/WiringNotes.h"

#include <algorithm>

namespace zorvo
{
WyEventListener& WyEventListener::Instance()
{
    static WyEventListener instance;
    return instance;
}

void WyEventListener::AddListener(const ClassInfo& listenerType, Component* listener,
                                  std::string_view containedName)
{
    // Climbs from the given class through its bases, leaving out the bases' private handlers. The
    // match is by substring: "Ball" picks both "OnBall" and "BallStop", and an empty text matches
    // every name. A name met again in a base adds no second entry, because equal entries are
    // refused on insertion.
    for (const ClassInfo* c = &listenerType; c; c = c->GetBase())
        for (const HandlerEntry& h : c->OwnHandlers())
        {
            if (c != &listenerType && h.isPrivate)
                continue;
            if (h.name.find(containedName) != std::string_view::npos)
                AddListener(h.name, listener);
        }
}

void WyEventListener::AddListener(std::string_view eventNameAndMethodName, Component* listener)
{
    if (!listener)
        return;
    AddListener(eventNameAndMethodName, eventNameAndMethodName, listener, &listener->GetSceneObject());
}

void WyEventListener::AddListener(std::string_view eventName, std::string_view methodName,
                                  Component* listener, SceneObject* listenerSceneObject)
{
    if (eventName.empty() || methodName.empty() || !listener || !Object::IsAlive(listener->GetId()) ||
        listener->IsDestroyed())
        return;
    const ClassInfo& cls = listener->GetClass();
    // handler serves untargeted raises and target serves targeted ones. A method found only among
    // the direct base's own handlers leaves handler null, so Broadcast skips the entry while
    // BroadcastToTarget can still call it.
    const HandlerEntry* handler = cls.FindHandler(methodName);
    const HandlerEntry* target = handler;
    if (!target && cls.GetBase())
        target = cls.GetBase()->FindOwnHandler(methodName);
    if (!target)
        return;
    ListenerMethodStruct entry{target->name, Handle<Component>(listener),
                               Handle<SceneObject>(listenerSceneObject), handler, target};
    WyEventListener& bus = Instance();
    auto& list = bus.m_ListenerDatabase.Item(eventName);
    for (const ListenerMethodStruct& e : list)
        if (e == entry)
            return;
    // push_back may move the list's storage, so raises walking it need their copy first. They also
    // stop at the count they began with, so they do not call the newcomer.
    bus.BeforeChange(&list);
    list.push_back(entry);
}

void WyEventListener::RemoveListener(const Component* listener)
{
    if (listener)
        Instance().RemoveById(listener->GetId());
}

void WyEventListener::RemoveById(ObjectId id)
{
    // Matches by id alone, so it also works for a component that is already gone.
    for (auto& [name, list] : m_ListenerDatabase)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->listener.GetId() == id)
            {
                BeforeChange(&list);
                list.erase(it);
                break;
            }
}

void WyEventListener::ClearAll()
{
    WyEventListener& bus = Instance();
    // Null means every list: all running raises take their copies before the lists they point to
    // disappear.
    bus.BeforeChange(nullptr);
    bus.m_ListenerDatabase.Clear();
    bus.activeList.clear();
    bus.deactiveList.clear();
    bus.listMessage.clear();
    bus.listMessageDelete.clear();
}

void WyEventListener::CheckListenerObject(std::string_view eventName)
{
    WyEventListener& bus = Instance();
    bus.activeList.clear();
    bus.deactiveList.clear();
    const auto& entries = bus.m_ListenerDatabase.Item(eventName);
    bus.activeList.reserve(entries.size());
    for (const ListenerMethodStruct& e : entries)
        (e.listener.IsAlive() ? bus.activeList : bus.deactiveList).push_back(e);
    // Goes through the separate deactiveList because RemoveById edits the very list that entries
    // refers to.
    for (const ListenerMethodStruct& e : bus.deactiveList)
        bus.RemoveById(e.listener.GetId());
}

void WyEventListener::BeforeChange(const std::vector<ListenerMethodStruct>* list)
{
    for (size_t depth = 0; depth < m_raises.size(); ++depth)
    {
        ActiveRaise& r = m_raises[depth];
        if (r.copied || (list && r.list != list))
            continue;
        // Copies just the entries present when the raise began, and only at the first change. A
        // raise begun with 3 entries still visits those 3 after one is removed and another added;
        // a removed listener that is alive is therefore still called.
        m_snapshots[depth].assign(r.list->begin(), r.list->begin() + static_cast<std::ptrdiff_t>(r.count));
        r.copied = true;
    }
}

void WyEventListener::PruneForRaise(std::vector<ListenerMethodStruct>& list)
{
    // The common case has no dead entry: one read-only pass.
    if (std::all_of(list.begin(), list.end(),
                    [](const ListenerMethodStruct& e) { return e.listener.IsAlive(); }))
        return;
    // Ids are gathered first because RemoveById erases from this list while it would be iterated.
    std::vector<ObjectId> dead;
    for (const ListenerMethodStruct& e : list)
        if (!e.listener.IsAlive())
            dead.push_back(e.listener.GetId());
    for (const ObjectId id : dead)
        RemoveById(id);
}

namespace
{
void ReportMismatch(std::string_view name, const Component& c, const ValueList& args, int arity)
{
#ifdef ZORVO_DEVELOPER
    constexpr log::Level level = log::Level::Warning;
#else
    constexpr log::Level level = log::Level::Debug;
#endif
    // Returns before the arguments are described when the log level would drop the message anyway.
    if (log::GetLevel() > level)
        return;
    std::string given;
    for (const Value& v : args)
        given += (given.empty() ? "" : ", ") + v.Describe();
    // A developer wants to see a handler that never runs because its raise passes something else.
    log::Write(level, fmt::format("bus: {} on '{}' skipped: ({}) does not fit its {} parameter(s)", name,
                                  c.GetSceneObject().GetName(), given, arity));
}
} // namespace

void WyEventListener::Raise(std::string_view name, SceneObject* target, const ValueList& args)
{
    std::vector<ListenerMethodStruct>& list = m_ListenerDatabase.Item(name);
    PruneForRaise(list);
    // Tested after pruning, so a name whose listeners have all died counts as unheard. Targeted
    // raises are not noted.
    if (!target && list.empty())
        wiring::NoteUnheard(name);
    const size_t depth = m_raises.size();
    if (m_snapshots.size() <= depth)
        m_snapshots.resize(depth + 1);
    m_raises.push_back(ActiveRaise{&list, list.size(), false});
    // Pops the record even when a handler throws. A record left behind would shift the depth of
    // later raises and make BeforeChange copy for a walk that has ended.
    struct RaiseGuard
    {
        std::vector<ActiveRaise>& raises;
        ~RaiseGuard() { raises.pop_back(); }
    } guard{m_raises};

    const ObjectId targetId = target ? target->GetId() : ObjectId{};
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
    {
        // Re-read the raise record each time: a handler may have raised more (growing m_raises) or
        // changed this list (making us read from our copy).
        const ListenerMethodStruct& e = m_raises[depth].copied ? m_snapshots[depth][i] : list[i];
        const HandlerEntry* h = e.handler;
        if (target)
        {
            // A targeted raise passes over entries bound to another living object.
            if (e.listenerSceneObject.IsAlive() && e.listenerSceneObject.GetId() != targetId)
                continue;
            h = e.targetHandler;
        }
        // Handler and component are read out of the entry before the call, since the handler may
        // change the list and leave e dangling.
        Component* c = e.listener.Get();
        if (!h || !c)
            continue;
        if (h->invoke(*c, args) == InvokeResult::Mismatch)
            ReportMismatch(name, *c, args, h->arity);
    }
}

void WyEventListener::Broadcast(std::string_view name, const ValueList& args)
{
    Instance().Raise(name, nullptr, args);
}

void WyEventListener::BroadcastToTarget(std::string_view name, SceneObject* target, const ValueList& args)
{
    if (!target)
    {
        // Without a target nothing is raised; the name's dead listeners are only dropped.
        CheckListenerObject(name);
        return;
    }
    Instance().Raise(name, target, args);
}

void WyEventListener::BroadcastToTargetDoward(std::string_view name, SceneObject* target,
                                              const ValueList& args)
{
    if (!target)
        return;
    const Handle<SceneObject> keep(target);
    // Visits the tree below target depth first, not target itself. Handlers may destroy either
    // object, so the handles are checked before the raw pointers are used again. A child without
    // components gets no message, but its own children are still visited.
    for (size_t i = 0; keep.IsAlive() && i < target->GetChildCount(); ++i)
    {
        SceneObject* child = target->GetChild(i);
        const Handle<SceneObject> childHandle(child);
        if (!child->GetAllComponents().empty())
            BroadcastToTarget(name, child, args);
        if (childHandle.IsAlive())
            BroadcastToTargetDoward(name, child, args);
    }
}

void WyEventListener::BroadcastDelayed(std::string_view name, float inDelay, SceneObject* inTarget,
                                       const ValueList& args)
{
    Instance().listMessage.push_back(
        Message{Handle<SceneObject>(inTarget), std::string(name), args, inDelay, 0.0f});
}

void WyEventListener::PumpDelayed(float elapsedSeconds)
{
    WyEventListener& bus = Instance();
    bus.listMessageDelete.clear();
    std::vector<Message> due;
    for (auto it = bus.listMessage.begin(); it != bus.listMessage.end();)
    {
        it->timeAccum += elapsedSeconds;
        // The delay must be exceeded, not just reached: with a delay of 0.5 and pumps of 0.25 the
        // message goes out on the third pump, at 0.75.
        if (it->timeAccum > it->timeDelay)
        {
            // Due messages leave the queue before any is delivered, so a handler can call
            // BroadcastDelayed without disturbing this walk, and what it queues waits for a later
            // pump.
            due.push_back(std::move(*it));
            it = bus.listMessage.erase(it);
        }
        else
            ++it;
    }
    for (size_t i = 0; i < due.size(); ++i)
    {
        const Message& m = due[i];
        try
        {
            if (SceneObject* t = m.targetObject.Get())
                BroadcastToTarget(m.methodName, t, m.arrayParam);
            else
                Broadcast(m.methodName, m.arrayParam);
        }
        catch (...)
        {
            // The messages not yet delivered stay first in the queue, due at the next pump.
            const auto rest = due.begin() + static_cast<std::ptrdiff_t>(i) + 1;
            // Only messages after the failing one go back; that one is not retried.
            bus.listMessage.insert(bus.listMessage.begin(), std::make_move_iterator(rest),
                                   std::make_move_iterator(due.end()));
            throw;
        }
    }
}

size_t WyEventListener::CountListeners(std::string_view eventName)
{
    auto& db = Instance().m_ListenerDatabase;
    // Asks ContainsKey first, so an unknown name gives 0 without going through Item.
    return db.ContainsKey(eventName) ? db.Item(eventName).size() : 0;
}

bool WyEventListener::HasEntryList(std::string_view eventName)
{
    return Instance().m_ListenerDatabase.ContainsKey(eventName);
}

size_t WyEventListener::CountDelayed()
{
    return Instance().listMessage.size();
}
} // namespace zorvo
