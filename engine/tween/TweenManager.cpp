/*
 * Owns the running tweens and steps them once per frame. Add stores a tween under a fresh id by
 * which handles find it again, and the kill methods only mark tweens. Erasing is left to the end
 * of Advance, so callbacks can add and kill tweens while a loop is running. Get makes the manager
 * on first use and records it in a file-wide handle, which Find reads without making one.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace zorvo::tween
{
namespace
{
constexpr const char* kObjectName = "~TweenManager";
// Ids are unique across runtimes, so a handle kept from an earlier test never finds a new tween.
uint64_t g_nextTweenId = 1;
Handle<TweenManager> g_current;
} // namespace

ZORVO_CLASS_INFO(TweenManager, )

TweenManager* TweenManager::Find()
{
    return g_current.Get();
}

TweenManager& TweenManager::Get()
{
    // A manager already marked destroyed is not reused; a new one replaces it.
    if (TweenManager* m = g_current.Get(); m && !m->IsDestroyed())
        return *m;
    SceneObject* holder = SceneObject::Create(kObjectName);
    Runtime::Current().KeepAcrossLoads(*holder);
    TweenManager* manager = holder->AddComponent<TweenManager>();
    g_current = manager;
    return *manager;
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween)
{
    // Counting starts at 1 because a TweenHandle with id 0 refers to no tween.
    tween->id = g_nextTweenId++;
    const TweenHandle handle(tween->id);
    m_tweens.push_back(std::move(tween));
    return handle;
}

// May return a killed tween that is not erased yet; TweenHandle::Get filters those out.
Tween* TweenManager::FindTween(uint64_t id) const
{
    for (const auto& t : m_tweens)
        if (t->id == id)
            return t.get();
    return nullptr;
}

int TweenManager::Kill(const SceneObject& target, bool complete)
{
    int count = 0;
    // Index loop: a completion callback may add tweens.
    for (size_t i = 0; i < m_tweens.size(); ++i)
    {
        // The reference survives a callback that grows the vector, because the vector holds
        // pointers and the tweens themselves do not move.
        Tween& t = *m_tweens[i];
        if (t.killed || t.internal || !t.hasTarget || t.target.Get() != &target)
            continue;
        if (complete)
            t.Complete();
        t.killed = true;
        ++count;
    }
    return count;
}

int TweenManager::KillRecursive(const SceneObject& target)
{
    int count = 0;
    for (auto& t : m_tweens)
    {
        // Null for a free tween and for a destroyed target, so both are passed over; Advance ends
        // the latter.
        const SceneObject* o = t->target.Get();
        if (!t->killed && !t->internal && o && (o == &target || o->IsChildOf(target)))
        {
            t->killed = true;
            ++count;
        }
    }
    return count;
}

void TweenManager::KillAll()
{
    // Unlike Kill, this takes internal and free tweens too, and runs no completion callbacks.
    for (auto& t : m_tweens)
        t->killed = true;
}

int TweenManager::Count(const SceneObject* target) const
{
    int count = 0;
    // Without a target, internal and free tweens are counted as well.
    for (const auto& t : m_tweens)
        if (!t->killed && (!target || (!t->internal && t->hasTarget && t->target.Get() == target)))
            ++count;
    return count;
}

void TweenManager::Advance(float scaledDelta, float unscaledDelta)
{
    const size_t n = m_tweens.size(); // tweens made by callbacks start next frame
    for (size_t i = 0; i < n; ++i)
    {
        Tween& t = *m_tweens[i];
        if (t.killed)
            continue;
        // hasTarget tells a tween that lost its object from one that never had any. It ends
        // without onComplete, before apply can touch the missing object.
        if (t.hasTarget && !t.target.IsAlive())
        {
            t.killed = true;
            continue;
        }
        t.Advance(t.unscaled ? unscaledDelta : scaledDelta);
    }
    // Erasing only after the loop keeps the indices up to n valid while callbacks run.
    std::erase_if(m_tweens, [](const std::unique_ptr<Tween>& t) { return t->killed; });
}

void TweenManager::Update()
{
    const Clock& clock = Runtime::Current().GetClock();
    Advance(clock.DeltaTime(), clock.UnscaledDeltaTime());
}
} // namespace zorvo::tween
