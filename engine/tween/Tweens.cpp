/*
 * Builds Tween objects and hands them to the TweenManager, which returns the handle the caller
 * chains settings on. Most single-property tweens go through MakeProperty, which wires a getter
 * and a setter into the tween's callbacks: onStart captures the start value, apply writes the
 * value for a given t, and makeFrom reverses the direction. Shakes, paths and tree fades fill in
 * those callbacks themselves because they need more state than one start and one end. Callbacks
 * share their state through shared_ptr and hold scene objects and components by handle, so a tween
 * whose object is gone writes nothing.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"

#include <memory>
#include <random>

namespace zorvo::tween
{
namespace
{
// Shared by the onStart, apply and makeFrom callbacks of one property tween, so what one of them
// stores the others see.
template <class T> struct PropertyState
{
    T start{};
    T end{};
    std::function<T()> get;
    std::function<void(const T&)> set;
    bool startFixed = false; // From(): the start was given, do not read it again
};

// t is not clamped, so a value past 1 overshoots: from 10 to 20, t = 1.1 gives 21.
template <class T> T Lerp(const T& a, const T& b, float t)
{
    return a + (b - a) * t;
}

// A tween of one property through a getter and a setter.
template <class T>
TweenHandle MakeProperty(SceneObject* target, std::function<T()> get, std::function<void(const T&)> set,
                         const T& end, float duration,
                         std::function<T(const T&, const T&, float)> lerp = Lerp<T>)
{
    auto state = std::make_shared<PropertyState<T>>();
    state->end = end;
    state->get = std::move(get);
    state->set = std::move(set);
    auto tween = std::make_unique<Tween>();
    tween->duration = duration;
    if (target)
    {
        tween->target = target;
        tween->hasTarget = true;
    }
    // Reading the start here rather than at creation lets a delayed tween begin from wherever the
    // property is by then.
    tween->onStart = [state]
    {
        if (!state->startFixed)
            state->start = state->get();
    };
    tween->apply = [state, lerp](float t) { state->set(lerp(state->start, state->end, t)); };
    // Swaps the direction and moves the property at once. With a goal of 10 and a current value of
    // 4, start becomes 10, end becomes 4 and 10 is written immediately. The goal must be copied to
    // start before end is overwritten, and get must run before set, or the value to return to
    // would be lost.
    tween->makeFrom = [state]
    {
        state->start = state->end;
        state->end = state->get();
        state->startFixed = true;
        state->set(state->start);
    };
    return TweenManager::Get().Add(std::move(tween));
}

Transform& Tr(SceneObject& o)
{
    return o.GetTransform();
}

// Adds a random offset to the position or angles captured at the start. Each call writes origin
// plus a new offset, so offsets do not accumulate.
TweenHandle Shake(SceneObject& target, const glm::vec3& amount, float duration, bool rotation)
{
    Handle<SceneObject> h(&target);
    auto origin = std::make_shared<glm::vec3>(0.0f);
    // The seed is fixed, so each shake draws the same number sequence. The generator is shared so
    // that successive apply calls continue that sequence instead of restarting it.
    auto rng = std::make_shared<std::minstd_rand>(0x5eed);
    auto tween = std::make_unique<Tween>();
    tween->duration = duration;
    tween->ease = Ease::Linear;
    tween->target = &target;
    tween->hasTarget = true;
    tween->onStart = [h, origin, rotation]
    {
        if (SceneObject* o = h.Get())
            *origin =
                rotation ? o->GetTransform().GetLocalEulerAngles() : o->GetTransform().GetLocalPosition();
    };
    tween->apply = [h, origin, rng, amount, rotation](float t)
    {
        SceneObject* o = h.Get();
        if (!o)
            return;
        glm::vec3 offset(0.0f);
        // At t = 1 the offset stays zero, which puts the object back exactly on its origin.
        if (t < 1.0f)
        {
            std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
            // The range narrows linearly: with an amount of 2 on an axis, t = 0.75 leaves offsets
            // within 0.5 either way.
            offset = glm::vec3(unit(*rng), unit(*rng), unit(*rng)) * amount * (1.0f - t);
        }
        if (rotation)
            o->GetTransform().SetLocalEulerAngles(*origin + offset);
        else
            o->GetTransform().SetLocalPosition(*origin + offset);
    };
    return TweenManager::Get().Add(std::move(tween));
}
} // namespace

TweenHandle Move(SceneObject& target, const glm::vec3& to, float duration)
{
    // The callbacks outlive this call and the object may be destroyed before they run, so they
    // capture a handle, not the reference. The same holds for the other property tweens below.
    Handle<SceneObject> h(&target);
    return MakeProperty<glm::vec3>(
        &target, [h] { return h ? Tr(*h.Get()).GetPosition() : glm::vec3(0.0f); },
        [h](const glm::vec3& v)
        {
            if (h)
                Tr(*h.Get()).SetPosition(v);
        },
        to, duration);
}

TweenHandle MoveLocal(SceneObject& target, const glm::vec3& to, float duration)
{
    Handle<SceneObject> h(&target);
    return MakeProperty<glm::vec3>(
        &target, [h] { return h ? Tr(*h.Get()).GetLocalPosition() : glm::vec3(0.0f); },
        [h](const glm::vec3& v)
        {
            if (h)
                Tr(*h.Get()).SetLocalPosition(v);
        },
        to, duration);
}

TweenHandle Scale(SceneObject& target, const glm::vec3& to, float duration)
{
    Handle<SceneObject> h(&target);
    return MakeProperty<glm::vec3>(
        &target, [h] { return h ? Tr(*h.Get()).GetLocalScale() : glm::vec3(1.0f); },
        [h](const glm::vec3& v)
        {
            if (h)
                Tr(*h.Get()).SetLocalScale(v);
        },
        to, duration);
}

TweenHandle Rotate(SceneObject& target, const glm::quat& to, float duration)
{
    Handle<SceneObject> h(&target);
    return MakeProperty<glm::quat>(
        &target, [h] { return h ? Tr(*h.Get()).GetRotation() : glm::quat(1, 0, 0, 0); },
        [h](const glm::quat& q)
        {
            // Slerp replaces the default Lerp because blending quaternion components linearly
            // would not keep unit length or a constant turning speed.
            if (h)
                Tr(*h.Get()).SetRotation(q);
        },
        to, duration, [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); });
}

TweenHandle RotateLocalEuler(SceneObject& target, const glm::vec3& toDegrees, float duration)
{
    Handle<SceneObject> h(&target);
    // Angles are blended as plain numbers: from 10 to 370 degrees, t = 0.5 gives 190, so the full
    // turn is made.
    return MakeProperty<glm::vec3>(
        &target, [h] { return h ? Tr(*h.Get()).GetLocalEulerAngles() : glm::vec3(0.0f); },
        [h](const glm::vec3& v)
        {
            if (h)
                Tr(*h.Get()).SetLocalEulerAngles(v);
        },
        toDegrees, duration);
}

TweenHandle MovePath(SceneObject& target, std::vector<glm::vec3> points, PathType type, float duration,
                     bool local)
{
    Handle<SceneObject> h(&target);
    // Filled by onStart and read by apply, so onStart has to run before the first apply.
    auto path = std::make_shared<TweenPath>();
    auto tween = std::make_unique<Tween>();
    tween->duration = duration;
    tween->target = &target;
    tween->hasTarget = true;
    tween->onStart = [h, path, points = std::move(points), type, local]
    {
        if (!h)
            return;
        // The object's position at the start becomes the first point, read in the same space that
        // apply writes. From A with points B and C, the curve runs through A, B, C.
        std::vector<glm::vec3> all{local ? Tr(*h.Get()).GetLocalPosition() : Tr(*h.Get()).GetPosition()};
        all.insert(all.end(), points.begin(), points.end());
        *path = TweenPath(std::move(all), type);
    };
    tween->apply = [h, path, local](float t)
    {
        if (!h)
            return;
        if (local)
            Tr(*h.Get()).SetLocalPosition(path->Evaluate(t));
        else
            Tr(*h.Get()).SetPosition(path->Evaluate(t));
    };
    return TweenManager::Get().Add(std::move(tween));
}

TweenHandle ShakePosition(SceneObject& target, const glm::vec3& amount, float duration)
{
    return Shake(target, amount, duration, false);
}

TweenHandle ShakeRotation(SceneObject& target, const glm::vec3& amountDegrees, float duration)
{
    return Shake(target, amountDegrees, duration, true);
}

TweenHandle Color(ColorTarget& graphic, const render::Color& to, float duration)
{
    Handle<ColorTarget> g(&graphic);
    // The tween is tied to the object that owns the graphic, so killing that object's tweens stops
    // this one too.
    return MakeProperty<render::Color>(
        &graphic.GetSceneObject(), [g] { return g ? g->GetColor() : render::Color(1.0f); },
        [g](const render::Color& c)
        {
            if (g)
                g->SetColor(c);
        },
        to, duration);
}

TweenHandle Alpha(ColorTarget& graphic, float to, float duration)
{
    Handle<ColorTarget> g(&graphic);
    // Only the alpha is carried and written through SetAlpha, so the tween holds no copy of the
    // other colour channels.
    return MakeProperty<float>(
        &graphic.GetSceneObject(), [g] { return g ? g->GetColor().a : 1.0f; },
        [g](const float& a)
        {
            if (g)
                g->SetAlpha(a);
        },
        to, duration);
}

TweenHandle Alpha(GroupAlphaTarget& group, float to, float duration)
{
    Handle<GroupAlphaTarget> g(&group);
    return MakeProperty<float>(
        &group.GetSceneObject(), [g] { return g ? g->GetAlpha() : 1.0f; },
        [g](const float& a)
        {
            if (g)
                g->SetAlpha(a);
        },
        to, duration);
}

TweenHandle FadeTree(SceneObject& target, float to, float duration)
{
    // One tween for the whole tree: each graphic goes between its own start and end.
    struct Entry
    {
        Handle<ColorTarget> graphic;
        float start;
        float end;
    };
    auto entries = std::make_shared<std::vector<Entry>>();
    auto startFixed = std::make_shared<bool>(false);
    Handle<SceneObject> h(&target);
    // Records each graphic's present alpha as its start and the common goal as its end. Clearing
    // first keeps a repeated run from listing a graphic twice.
    auto collect = [h, entries, to]
    {
        entries->clear();
        std::vector<ColorTarget*> graphics;
        if (SceneObject* o = h.Get())
            o->GetComponentsInChildren<ColorTarget>(graphics, true);
        for (ColorTarget* g : graphics)
            entries->push_back({g, g->GetColor().a, to});
    };
    auto tween = std::make_unique<Tween>();
    tween->duration = duration;
    tween->target = &target;
    tween->hasTarget = true;
    // After From() the entries must stay as they are: collecting again would read the alpha just
    // written and make start and end equal.
    tween->onStart = [collect, startFixed]
    {
        if (!*startFixed)
            collect();
    };
    tween->apply = [entries](float t)
    {
        // Only graphics found when the entries were collected are faded; those destroyed since are
        // skipped.
        for (const Entry& e : *entries)
            if (ColorTarget* g = e.graphic.Get())
                g->SetAlpha(e.start + (e.end - e.start) * t);
    };
    // From(): every graphic starts at the given alpha and returns to the alpha it has now.
    tween->makeFrom = [collect, entries, startFixed]
    {
        collect();
        *startFixed = true;
        for (Entry& e : *entries)
        {
            // With a goal of 0 and a graphic at 0.8, the collected pair 0.8 to 0 becomes 0 to 0.8,
            // and 0 is written at once.
            std::swap(e.start, e.end);
            if (ColorTarget* g = e.graphic.Get())
                g->SetAlpha(e.start);
        }
    };
    return TweenManager::Get().Add(std::move(tween));
}

// The getter returns the fixed from value, so the usual start capture yields it. set must hold a
// callable, since it is invoked without a check.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> set, SceneObject* target)
{
    auto fn = std::make_shared<std::function<void(float)>>(std::move(set));
    return MakeProperty<float>(
        target, [from] { return from; }, [fn](const float& v) { (*fn)(v); }, to, duration);
}

// A zero-length tween with no apply callback: the wait is its delay, and fn is its completion.
TweenHandle DelayedCall(float seconds, std::function<void()> fn, SceneObject* target)
{
    auto tween = std::make_unique<Tween>();
    tween->duration = 0.0f;
    tween->delay = seconds;
    tween->ease = Ease::Linear;
    if (target)
    {
        tween->target = target;
        tween->hasTarget = true;
    }
    tween->onComplete = std::move(fn);
    return TweenManager::Get().Add(std::move(tween));
}

int KillTweens(const SceneObject& target, bool complete)
{
    // Find may give null, in which case there is nothing to stop and the count is 0.
    TweenManager* m = TweenManager::Find();
    return m ? m->Kill(target, complete) : 0;
}

int KillTweensRecursive(const SceneObject& target)
{
    TweenManager* m = TweenManager::Find();
    return m ? m->KillRecursive(target) : 0;
}

int CountTweens(const SceneObject& target)
{
    const TweenManager* m = TweenManager::Find();
    return m ? m->Count(&target) : 0;
}
} // namespace zorvo::tween
