/*
 * Turns a map of string keys and dynamically typed values into running tweens. The tween-making
 * methods read their own target value and time, build the tween through the functions of Tweens.h
 * and pass the handle to Configure, which applies ease, delay, loops, time mode and completion.
 * The two From variants build the matching To tween first and then call From() on the configured
 * handle. A completion given as a method name ends in SendMessage, which looks the name up in the
 * class table of each component once the tween completes.
 */
#include "engine/tween/TweenTable.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTargets.h"
#include "engine/tween/Tweens.h"

#include <functional>
#include <optional>
#include <vector>

namespace zorvo::tween
{
namespace
{
// Writes out only on success, so callers preset it to their default and can ignore the result. An
// absent key is silent, while a value of the wrong type is logged.
template <class T> bool Read(const TweenArgs& args, std::string_view key, T& out)
{
    const auto it = args.find(key);
    if (it == args.end())
        return false;
    if (!ValueFits<T>(it->second))
    {
        log::Warn("tween table: key '{}' has a {} value", key, it->second.Describe());
        return false;
    }
    out = ValueAs<T>(it->second);
    return true;
}

// Accepts any of the three numeric kinds, so a table that holds the integer 2 for "time" yields
// 2.0f. Other kinds are logged and give the fallback.
float ReadFloat(const TweenArgs& args, std::string_view key, float fallback)
{
    const auto it = args.find(key);
    if (it == args.end())
        return fallback;
    switch (it->second.GetKind())
    {
    case Value::Kind::Float:
        return it->second.AsFloat();
    case Value::Kind::Double:
        return static_cast<float>(it->second.AsDouble());
    case Value::Kind::Int:
        return static_cast<float>(it->second.AsInt());
    default:
        log::Warn("tween table: key '{}' is not a number", key);
        return fallback;
    }
}

Ease ReadEase(const TweenArgs& args)
{
    // The same key may hold the enum or its name, so the enum is tried first and the string
    // second.
    Ease e = Ease::OutExpo;
    if (Read(args, "easetype", e))
        return e;
    std::string name;
    if (Read(args, "easetype", name))
    {
        if (const auto parsed = ParseEase(name))
            return *parsed;
        log::Warn("tween table: unknown ease '{}'", name);
    }
    return Ease::OutExpo;
}

void ReadLoop(const TweenArgs& args, int& loops, LoopType& type)
{
    TableLoop loop = TableLoop::None;
    std::string name;
    if (!Read(args, "looptype", loop) && Read(args, "looptype", name))
        loop = name == "loop"                               ? TableLoop::Loop
               : (name == "pingPong" || name == "pingpong") ? TableLoop::PingPong
                                                            : TableLoop::None;
    // Loop and PingPong both give -1 and differ only in type; None plays once. A name that matches
    // no listed spelling counts as None.
    loops = loop == TableLoop::None ? 1 : -1;
    type = loop == TableLoop::PingPong ? LoopType::PingPong : LoopType::Restart;
}

// The settings every table shares, applied to a made tween.
TweenHandle Configure(TweenHandle h, SceneObject& target, const TweenArgs& args)
{
    int loops = 1;
    LoopType type = LoopType::Restart;
    ReadLoop(args, loops, type);
    bool unscaled = false;
    Read(args, "ignoretimescale", unscaled);
    // The ease is set even when the table has no "easetype", so a tween made with its own ease,
    // such as the Linear of a shake, runs with OutExpo here.
    h.SetEase(ReadEase(args))
        .SetDelay(ReadFloat(args, "delay", 0.0f))
        .SetLoops(loops, type)
        .SetUnscaled(unscaled);

    const auto it = args.find("oncomplete");
    if (it == args.end())
        return h;
    std::function<void()> fn;
    // A callable is stored as an Object value; checking the kind first sends a plain method name
    // straight to the string read below.
    if (it->second.GetKind() == Value::Kind::Object && Read(args, "oncomplete", fn))
        return h.OnComplete(std::move(fn));
    std::string method;
    if (!Read(args, "oncomplete", method))
        return h;
    SceneObject* receiver = &target;
    Read(args, "oncompletetarget", receiver);
    // A null receiver falls back to the tweened object. The callback keeps a handle because the
    // receiver may be destroyed before the tween completes, in which case nothing is called.
    Handle<SceneObject> who(receiver ? receiver : &target);
    const auto params = args.find("oncompleteparams");
    // Copied, because args is only borrowed for this call and the callback runs later.
    std::optional<Value> param;
    if (params != args.end())
        param = params->second;
    return h.OnComplete(
        [who, method, param]
        {
            if (SceneObject* o = who.Get())
                TweenTable::SendMessage(*o, method, param ? &*param : nullptr);
        });
}

// Single axes override the vector, and what neither gives keeps current. With current (1, 2, 3), a
// table holding only "x" = 4 yields (4, 2, 3); a vector (7, 8, 9) plus "y" = 0 yields (7, 0, 9).
glm::vec3 TargetVector(const TweenArgs& args, std::string_view key, glm::vec3 current)
{
    glm::vec3 v = current;
    Read(args, key, v);
    v.x = ReadFloat(args, "x", v.x);
    v.y = ReadFloat(args, "y", v.y);
    v.z = ReadFloat(args, "z", v.z);
    return v;
}

bool IsLocal(const TweenArgs& args)
{
    bool local = false;
    Read(args, "islocal", local);
    return local;
}
} // namespace

TweenHandle TweenTable::MoveTo(SceneObject& target, const TweenArgs& args)
{
    const float time = ReadFloat(args, "time", 1.0f);
    const bool local = IsLocal(args);
    std::vector<glm::vec3> path;
    // A non-empty path wins over "position" and the axis keys, which are then not read. An empty
    // or mistyped path falls through to the straight move.
    if (Read(args, "path", path) && !path.empty())
        return Configure(MovePath(target, std::move(path), PathType::CatmullRom, time, local), target, args);
    const Transform& t = target.GetTransform();
    // The current position must come from the same space the tween writes, or omitted axes would
    // drift. They are filled in now, at the call, not when the tween starts after its delay.
    const glm::vec3 to = TargetVector(args, "position", local ? t.GetLocalPosition() : t.GetPosition());
    return Configure(local ? MoveLocal(target, to, time) : Move(target, to, time), target, args);
}

TweenHandle TweenTable::MoveFrom(SceneObject& target, const TweenArgs& args)
{
    return MoveTo(target, args).From();
}

TweenHandle TweenTable::ScaleTo(SceneObject& target, const TweenArgs& args)
{
    const glm::vec3 to = TargetVector(args, "scale", target.GetTransform().GetLocalScale());
    return Configure(Scale(target, to, ReadFloat(args, "time", 1.0f)), target, args);
}

TweenHandle TweenTable::RotateTo(SceneObject& target, const TweenArgs& args)
{
    const glm::vec3 to = TargetVector(args, "rotation", target.GetTransform().GetLocalEulerAngles());
    return Configure(RotateLocalEuler(target, to, ReadFloat(args, "time", 1.0f)), target, args);
}

TweenHandle TweenTable::ShakePosition(SceneObject& target, const TweenArgs& args)
{
    // Axes left out stay 0, so a table with only "x" shakes along x alone.
    const glm::vec3 amount = TargetVector(args, "amount", glm::vec3(0.0f));
    return Configure(tween::ShakePosition(target, amount, ReadFloat(args, "time", 1.0f)), target, args);
}

TweenHandle TweenTable::ShakeRotation(SceneObject& target, const TweenArgs& args)
{
    const glm::vec3 amount = TargetVector(args, "amount", glm::vec3(0.0f));
    return Configure(tween::ShakeRotation(target, amount, ReadFloat(args, "time", 1.0f)), target, args);
}

TweenHandle TweenTable::FadeTo(SceneObject& target, const TweenArgs& args)
{
    // Without "alpha" the goal is 0, so the tree fades out.
    return Configure(FadeTree(target, ReadFloat(args, "alpha", 0.0f), ReadFloat(args, "time", 1.0f)), target,
                     args);
}

TweenHandle TweenTable::FadeFrom(SceneObject& target, const TweenArgs& args)
{
    return FadeTo(target, args).From();
}

TweenHandle TweenTable::ColorTo(SceneObject& target, const TweenArgs& args)
{
    render::Color to(1.0f);
    Read(args, "color", to);
    std::vector<ColorTarget*> graphics;
    target.GetComponentsInChildren<ColorTarget>(graphics, true);
    struct Entry
    {
        Handle<ColorTarget> g;
        render::Color start;
    };
    auto entries = std::make_shared<std::vector<Entry>>();
    Handle<SceneObject> h(&target);
    // The tween drives a plain 0 to 1 progress, which lets one tween carry graphics with different
    // starting colours. A channel that starts at 0.2 with a goal of 1.0 stands at 0.6 when t is
    // 0.5.
    TweenHandle handle = Float(
        0.0f, 1.0f, ReadFloat(args, "time", 1.0f),
        [entries, to](float t)
        {
            for (const Entry& e : *entries)
                if (ColorTarget* g = e.g.Get())
                    g->SetColor(e.start + (to - e.start) * t);
        },
        &target);
    // Replaces the onStart that Float installed; that one would only have set the start to 0,
    // which it already is by initialisation. Reading the colours here takes them when the tween
    // starts, not when it is made.
    if (Tween* tw = TweenManager::Get().FindTween(handle.GetId()))
        tw->onStart = [entries, h]
        {
            std::vector<ColorTarget*> all;
            if (SceneObject* o = h.Get())
                o->GetComponentsInChildren<ColorTarget>(all, true);
            for (ColorTarget* g : all)
                entries->push_back({g, g->GetColor()});
        };
    return Configure(handle, target, args);
}

int TweenTable::Stop(SceneObject& target)
{
    return KillTweens(target);
}

int TweenTable::SendMessage(SceneObject& target, std::string_view method, const Value* params)
{
    // Handles are gathered before any handler runs, because a handler may add or destroy
    // components and so disturb a walk over the live list. A component destroyed meanwhile yields
    // null below and is skipped.
    std::vector<Handle<Component>> components;
    for (const auto& c : target.GetAllComponents())
        if (!c->IsDestroyed())
            components.emplace_back(c.get());
    int called = 0;
    for (const Handle<Component>& h : components)
    {
        Component* c = h.Get();
        const HandlerEntry* entry = c ? c->GetClass().FindHandler(method) : nullptr;
        if (!entry)
            continue;
        const ValueList args = params ? ValueList{*params} : ValueList{};
        if (entry->invoke(*c, args) == InvokeResult::Called)
            ++called;
        else
            log::Warn("tween completion '{}' does not take these arguments", method);
    }
    return called;
}
} // namespace zorvo::tween
