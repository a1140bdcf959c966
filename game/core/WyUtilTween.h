#pragma once
// Builders of tween argument tables, one per key, and the recursive tween stop. Each builder takes
// a table (or none, for a new one), adds its value under its key and returns the table, so calls
// nest: AddHash_time(AddHash_alpha(0.0f), 0.25f). Each key belongs once to a table; adding it
// again replaces the value (with a diagnostic) instead of failing.

#include "engine/core/Value.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTable.h"

#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;

class WyUtilTween
{
public:
    using Hashtable = tween::TweenArgs;

    static Hashtable AddHash_amount(Hashtable ht, const glm::vec3& amount);
    static Hashtable AddHash_amount(const glm::vec3& amount) { return AddHash_amount({}, amount); }
    static Hashtable AddHash_time(Hashtable ht, float time);
    static Hashtable AddHash_time(float time) { return AddHash_time({}, time); }
    static Hashtable AddHash_alpha(Hashtable ht, float alpha);
    static Hashtable AddHash_alpha(float alpha) { return AddHash_alpha({}, alpha); }
    static Hashtable AddHash_oncomplete(Hashtable ht, std::string method);
    static Hashtable AddHash_oncomplete(std::string method)
    {
        return AddHash_oncomplete({}, std::move(method));
    }
    static Hashtable AddHash_scale(Hashtable ht, const glm::vec3& scale);
    static Hashtable AddHash_scale(const glm::vec3& scale) { return AddHash_scale({}, scale); }
    static Hashtable AddHash_looptype(Hashtable ht, tween::TableLoop loop);
    static Hashtable AddHash_looptype(tween::TableLoop loop) { return AddHash_looptype({}, loop); }
    static Hashtable AddHash_islocal(Hashtable ht, bool isLocal);
    static Hashtable AddHash_islocal(bool isLocal) { return AddHash_islocal({}, isLocal); }
    static Hashtable AddHash_delay(Hashtable ht, float delay);
    static Hashtable AddHash_delay(float delay) { return AddHash_delay({}, delay); }
    static Hashtable AddHash_easetype(Hashtable ht, tween::Ease ease);
    static Hashtable AddHash_easetype(tween::Ease ease) { return AddHash_easetype({}, ease); }
    static Hashtable AddHash_path(Hashtable ht, std::vector<glm::vec3> path);
    static Hashtable AddHash_path(std::vector<glm::vec3> path) { return AddHash_path({}, std::move(path)); }
    static Hashtable AddHash_rotation(Hashtable ht, const glm::vec3& rotation);
    static Hashtable AddHash_rotation(const glm::vec3& rotation) { return AddHash_rotation({}, rotation); }
    static Hashtable AddHash_position(Hashtable ht, const glm::vec3& position);
    static Hashtable AddHash_position(const glm::vec3& position) { return AddHash_position({}, position); }
    static Hashtable AddHash_x(Hashtable ht, float x);
    static Hashtable AddHash_x(float x) { return AddHash_x({}, x); }
    static Hashtable AddHash_y(Hashtable ht, float y);
    static Hashtable AddHash_y(float y) { return AddHash_y({}, y); }
    static Hashtable AddHash_z(Hashtable ht, float z);
    static Hashtable AddHash_z(float z) { return AddHash_z({}, z); }
    // "world" or "self" (local axes).
    static Hashtable AddHash_space(Hashtable ht, std::string space);
    static Hashtable AddHash_space(std::string space) { return AddHash_space({}, std::move(space)); }
    static Hashtable AddHash_color(Hashtable ht, const render::Color& color);
    static Hashtable AddHash_color(const render::Color& color) { return AddHash_color({}, color); }
    static Hashtable AddHash_oncompletetarget(Hashtable ht, SceneObject* target);
    static Hashtable AddHash_oncompletetarget(SceneObject* target)
    {
        return AddHash_oncompletetarget({}, target);
    }
    static Hashtable AddHash_oncompleteparams(Hashtable ht, Value params);
    static Hashtable AddHash_oncompleteparams(Value params)
    {
        return AddHash_oncompleteparams({}, std::move(params));
    }

    // Stops every tween of the target, then of each child, depth first.
    static void RemoveTweenRecursive(SceneObject* inTarget);
};
} // namespace zorvo
