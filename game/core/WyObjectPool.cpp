/*
 * Keeps, per template name, a list of free copies and a list of handed-out ones. Start reads the
 * template folder, makes one free copy of each and starts the two routines. Take moves a copy from
 * the free list to the handed-out list, or makes one; Return moves it back and stamps it, and Trim
 * uses that stamp to pick what to destroy. The lists hold handles, so a copy may vanish with its
 * scene, and a list is pruned before its entries are handed out or trimmed.
 */
#include "game/core/WyObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "game/core/WyObjectTemplateDesc.h"

#include <algorithm>
#include <memory>

namespace zorvo
{
namespace
{
WyObjectPool*& StaticPool()
{
    static WyObjectPool* pool = nullptr;
    return pool;
}

float RealNow()
{
    // Without a runtime the time reads 0, so a stamp can be constructed before one exists.
    return Runtime::HasCurrent() ? Runtime::Current().GetClock().GetUnscaledTime() : 0.0f;
}

bool Contains(const std::vector<Handle<SceneObject>>& list, const SceneObject* o)
{
    return std::any_of(list.begin(), list.end(), [&](const Handle<SceneObject>& h) { return h.Get() == o; });
}

constexpr const char* kWarmUpTemplate = "crash_piece";
} // namespace

ZORVO_CLASS_INFO(WyObjectPool)

WyObjectLastAccessTime::WyObjectLastAccessTime()
{
    Stamp();
}

void WyObjectLastAccessTime::Stamp()
{
    lastAccessTime = RealNow();
}

WyObjectPool::~WyObjectPool()
{
    // Only the registered pool clears the slot: if a newer pool's Awake has replaced this one, the
    // newer one stays reachable. OnDestroy makes the same check.
    if (StaticPool() == this)
        StaticPool() = nullptr;
}

WyObjectPool* WyObjectPool::Static()
{
    return StaticPool();
}

void WyObjectPool::Awake()
{
    StaticPool() = this;
}

void WyObjectPool::OnDestroy()
{
    if (StaticPool() == this)
        StaticPool() = nullptr;
}

void WyObjectPool::Start()
{
    // Must come first: Alloc refuses names missing from dicTemplate, and WarmUp can show only
    // copies that Alloc has already made.
    RefreshTemplates();
    for (const auto& [name, path] : dicTemplate)
        Alloc(1, name);
    StartRoutine(WarmUp(), "WarmUp");
    StartRoutine(Trim(), "Trim");
}

void WyObjectPool::RefreshTemplates()
{
    dicTemplate.clear();
    Runtime& runtime = Runtime::Current();
    for (const std::string& name : platform::Assets::List(templatePathObject, ".json"))
    {
        const std::string path = std::string(templatePathObject) + "/" + name;
        // A path that is already registered is kept as it is, so a second refresh picks up added
        // and removed names but not edited descriptions.
        if (!runtime.HasTemplate(path))
        {
            const auto text = platform::Assets::ReadText(path, {".json"});
            // An unreadable file gets no dicTemplate entry, so its name counts as unknown to Take,
            // Alloc and Return.
            if (!text)
                continue;
            auto desc = std::make_shared<const WyObjectTemplateDesc>(
                WyObjectTemplateDesc::FromJson(*text, name, path + ".json", nullptr));
            // The lambda shares ownership of the parsed description, which therefore outlives this
            // loop and serves every later copy without parsing again.
            runtime.RegisterTemplate(path, [desc](SceneObject* parent) { return desc->Build(parent); });
        }
        dicTemplate.emplace(name, path);
    }
}

bool WyObjectPool::IsThereTemplate(std::string_view name) const
{
    return dicTemplate.find(name) != dicTemplate.end();
}

void WyObjectPool::Prune(std::vector<Handle<SceneObject>>& list)
{
    std::erase_if(list,
                  [](const Handle<SceneObject>& h)
                  {
                      const SceneObject* o = h.Get();
                      // Both tests are needed: a handle may still resolve to an object that is
                      // already marked destroyed.
                      return o == nullptr || o->IsDestroyed();
                  });
}

SceneObject* WyObjectPool::EnsureLists(const std::string& inType)
{
    dicObject.try_emplace(inType);
    dicObjectActive.try_emplace(inType);
    // A reference into the map, so assigning the new container below also replaces a handle whose
    // object is gone.
    Handle<SceneObject>& root = dicTypeRoot[inType];
    SceneObject* container = root.Get();
    if (container == nullptr || container->IsDestroyed())
    {
        container = SceneObject::Create(inType, &GetSceneObject());
        root = Handle<SceneObject>(container);
    }
    return container;
}

SceneObject* WyObjectPool::MakeCopy(const std::string& inType)
{
    const auto it = dicTemplate.find(inType);
    if (it == dicTemplate.end())
        return nullptr;
    SceneObject* container = EnsureLists(inType);
    SceneObject* copy = Runtime::Current().Instantiate(it->second);
    if (copy == nullptr)
        return nullptr;
    copy->AddComponent<WyObjectLastAccessTime>();
    copy->SetActive(false);
    copy->SetParent(container, true);
    return copy;
}

void WyObjectPool::Alloc(int inSize, std::string_view inType)
{
    const std::string type(inType);
    if (!IsThereTemplate(type))
    {
        log::Error("object pool: no template \"{}\"", platform::Assets::Printable(type));
        return;
    }
    EnsureLists(type);
    // A copy that cannot be made is skipped, so fewer than inSize may be added; a size of 0 or
    // less only sets up the lists and the container.
    for (int i = 0; i < inSize; ++i)
        if (SceneObject* copy = MakeCopy(type))
            dicObject[type].push_back(Handle<SceneObject>(copy));
}

SceneObject* WyObjectPool::Take(std::string_view inType)
{
    const std::string type(inType);
    if (!IsThereTemplate(type))
    {
        log::Error("object pool: no template \"{}\"", platform::Assets::Printable(type));
        return nullptr;
    }
    // True only for a template that never had lists. A list that exists but is empty takes the
    // MakeCopy branch below, which bypasses the free list.
    if (dicObject.find(type) == dicObject.end())
        Alloc(1, type);
    std::vector<Handle<SceneObject>>& free = dicObject[type];
    Prune(free); // copies can go with their scene; never hand out a gone one
    SceneObject* copy = nullptr;
    if (free.empty())
        copy = MakeCopy(type);
    else
    {
        // Copies leave at the front and come back at the end, so the front one has been free the
        // longest.
        copy = free.front().Get();
        free.erase(free.begin());
    }
    if (copy == nullptr)
        return nullptr;
    std::vector<Handle<SceneObject>>& out = dicObjectActive[type];
    Prune(out);
    out.push_back(Handle<SceneObject>(copy));
    return copy;
}

void WyObjectPool::Return(SceneObject* inObject)
{
    if (inObject == nullptr)
        return;
    for (auto& [type, list] : dicObjectActive)
    {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [&](const Handle<SceneObject>& h) { return h.Get() == inObject; });
        if (it == list.end())
            continue;
        const std::string name = type;
        // The entry leaves the handed-out list before the copy enters the free list, so it is not
        // in both. Returning straight after also ends the loop over the changed map entry.
        list.erase(it);
        Return(inObject, name);
        return;
    }
}

void WyObjectPool::Return(SceneObject* inObject, std::string_view inType)
{
    const std::string type(inType);
    if (inObject == nullptr || inObject->IsDestroyed() || !IsThereTemplate(type))
        return;
    SceneObject* container = EnsureLists(type);
    std::vector<Handle<SceneObject>>& free = dicObject[type];
    // A copy listed twice would be handed to two callers at once, so a second return does nothing.
    if (Contains(free, inObject))
        return;
    if (inObject->ActiveSelf())
        inObject->SetActive(false);
    free.push_back(Handle<SceneObject>(inObject));
    // This overload accepts any live object, so the stamp may be missing; a newly added one stamps
    // itself in its constructor.
    if (auto* stamp = inObject->GetComponent<WyObjectLastAccessTime>())
        stamp->Stamp();
    else
        inObject->AddComponent<WyObjectLastAccessTime>();
    inObject->SetParent(container, false);
}

void WyObjectPool::Clear(std::string_view inType)
{
    const auto free = dicObject.find(inType);
    // The emptied list stays in the map, so the next Take goes straight to MakeCopy, which creates
    // a container again through EnsureLists.
    if (free != dicObject.end())
        free->second.clear();
    const auto root = dicTypeRoot.find(inType);
    if (root != dicTypeRoot.end())
    {
        if (SceneObject* container = root->second.Get())
            SceneObject::Destroy(container);
        dicTypeRoot.erase(root);
    }
}

std::size_t WyObjectPool::FreeCount(std::string_view inType) const
{
    const auto it = dicObject.find(inType);
    if (it == dicObject.end())
        return 0;
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Handle<SceneObject>& h)
                                                  { return h.Get() != nullptr && !h.Get()->IsDestroyed(); }));
}

std::size_t WyObjectPool::HandedOutCount(std::string_view inType) const
{
    const auto it = dicObjectActive.find(inType);
    // The size is as of the last Take, which prunes this list, less whatever Return has removed
    // since.
    return it == dicObjectActive.end() ? 0 : it->second.size();
}

SceneObject* WyObjectPool::Container(std::string_view inType) const
{
    const auto it = dicTypeRoot.find(inType);
    return it == dicTypeRoot.end() ? nullptr : it->second.Get();
}

std::vector<std::string> WyObjectPool::TemplateNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, path] : dicTemplate)
        names.push_back(name);
    return names;
}

Routine WyObjectPool::WarmUp()
{
    // Show every free crash piece once, far away, so its first real use draws without a hitch.
    if (const auto it = dicObject.find(kWarmUpTemplate); it != dicObject.end())
        for (const Handle<SceneObject>& h : it->second)
            if (SceneObject* o = h.Get(); o != nullptr && !o->IsDestroyed())
            {
                o->SetActive(true);
                o->GetTransform().SetLocalPosition(glm::vec3(-100000.0f));
            }
    co_await NextTick{};
    // The lists may have changed during the tick, so they are walked afresh. A copy taken
    // meanwhile is no longer in a free list and keeps its active state.
    for (auto& [type, list] : dicObject)
        for (const Handle<SceneObject>& h : list)
            if (SceneObject* o = h.Get(); o != nullptr && !o->IsDestroyed() && o->ActiveSelf())
                o->SetActive(false);
}

Routine WyObjectPool::Trim()
{
    while (true)
    {
        co_await WaitSeconds{kTrimInterval};
        const float now = RealNow();
        for (auto& [type, list] : dicObject)
        {
            // Pruning first makes the size count live copies only, and lets the search below use
            // each handle without a null check.
            Prune(list);
            if (list.size() < 2)
                continue;
            // Finds at most one copy per template in each pass. With free copies idle for 200, 190
            // and 10 s, this pass destroys the first and the next pass the second; the last stays
            // because the list is then shorter than 2. Exactly 180 s is not yet enough, and a copy
            // without a stamp is not picked.
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const Handle<SceneObject>& h)
                                         {
                                             SceneObject* o = h.Get();
                                             const auto* stamp = o->GetComponent<WyObjectLastAccessTime>();
                                             return stamp != nullptr && !o->ActiveSelf() &&
                                                    now - stamp->lastAccessTime > kIdleSeconds;
                                         });
            if (it == list.end())
                continue;
            SceneObject::Destroy(it->Get());
            list.erase(it);
        }
    }
}
} // namespace zorvo
