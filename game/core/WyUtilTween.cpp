/*
 * Builds tween argument tables key by key and stops the tweens of an object tree. The typed
 * builders differ in their key and value type, and all pass through one local helper that does the
 * write and warns about a repeated key. A table travels by value: it is moved in, changed and
 * returned, so the caller must use the returned table. Nothing here starts a tween, and the tree
 * stop works on scene objects without touching the tables.
 */
#include "game/core/WyUtilTween.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/core/LogMgr.h"

namespace zorvo
{
namespace
{
using Hashtable = WyUtilTween::Hashtable;

// The last value wins for a repeated key: adding alpha 0 and then alpha 1 leaves a single entry of
// 1 and logs one warning.
Hashtable Add(Hashtable ht, const char* key, Value value)
{
    // Tested before the write, because afterwards the key would be present in every case.
    if (ht.contains(key))
        LogMgr::Instance().LogWarningFormat("tween table already holds '{}'; the new value replaces it", key);
    ht.insert_or_assign(key, std::move(value));
    return ht;
}
} // namespace

Hashtable WyUtilTween::AddHash_amount(Hashtable ht, const glm::vec3& amount)
{
    // Moving the table on lets a nested chain of builders hand over one table instead of copying
    // it at each step.
    return Add(std::move(ht), "amount", amount);
}
Hashtable WyUtilTween::AddHash_time(Hashtable ht, float time)
{
    return Add(std::move(ht), "time", time);
}
Hashtable WyUtilTween::AddHash_alpha(Hashtable ht, float alpha)
{
    return Add(std::move(ht), "alpha", alpha);
}
Hashtable WyUtilTween::AddHash_oncomplete(Hashtable ht, std::string method)
{
    return Add(std::move(ht), "oncomplete", std::move(method));
}
Hashtable WyUtilTween::AddHash_scale(Hashtable ht, const glm::vec3& scale)
{
    return Add(std::move(ht), "scale", scale);
}
Hashtable WyUtilTween::AddHash_looptype(Hashtable ht, tween::TableLoop loop)
{
    return Add(std::move(ht), "looptype", loop);
}
Hashtable WyUtilTween::AddHash_islocal(Hashtable ht, bool isLocal)
{
    return Add(std::move(ht), "islocal", isLocal);
}
Hashtable WyUtilTween::AddHash_delay(Hashtable ht, float delay)
{
    return Add(std::move(ht), "delay", delay);
}
// Takes the enum rather than a name, so a misspelt ease fails to compile instead of reaching the
// table.
Hashtable WyUtilTween::AddHash_easetype(Hashtable ht, tween::Ease ease)
{
    return Add(std::move(ht), "easetype", ease);
}
// The points are taken by value and moved on, so a caller that passes a temporary or moves its
// vector in avoids copying the list.
Hashtable WyUtilTween::AddHash_path(Hashtable ht, std::vector<glm::vec3> path)
{
    return Add(std::move(ht), "path", std::move(path));
}
Hashtable WyUtilTween::AddHash_rotation(Hashtable ht, const glm::vec3& rotation)
{
    return Add(std::move(ht), "rotation", rotation);
}
Hashtable WyUtilTween::AddHash_position(Hashtable ht, const glm::vec3& position)
{
    return Add(std::move(ht), "position", position);
}
Hashtable WyUtilTween::AddHash_x(Hashtable ht, float x)
{
    return Add(std::move(ht), "x", x);
}
Hashtable WyUtilTween::AddHash_y(Hashtable ht, float y)
{
    return Add(std::move(ht), "y", y);
}
Hashtable WyUtilTween::AddHash_z(Hashtable ht, float z)
{
    return Add(std::move(ht), "z", z);
}
Hashtable WyUtilTween::AddHash_space(Hashtable ht, std::string space)
{
    return Add(std::move(ht), "space", std::move(space));
}
Hashtable WyUtilTween::AddHash_color(Hashtable ht, const render::Color& color)
{
    return Add(std::move(ht), "color", color);
}
Hashtable WyUtilTween::AddHash_oncompletetarget(Hashtable ht, SceneObject* target)
{
    return Add(std::move(ht), "oncompletetarget", target);
}
// The parameter is already a Value, so it goes in with whatever type the caller gave it.
Hashtable WyUtilTween::AddHash_oncompleteparams(Hashtable ht, Value params)
{
    return Add(std::move(ht), "oncompleteparams", std::move(params));
}

// Handles the object itself before its children; a null target ends that branch.
void WyUtilTween::RemoveTweenRecursive(SceneObject* inTarget)
{
    if (!inTarget)
        return;
    tween::KillTweens(*inTarget);
    for (size_t i = 0; i < inTarget->GetChildCount(); ++i)
        RemoveTweenRecursive(inTarget->GetChild(i));
}
} // namespace zorvo
