#pragma once
// Tweens described by an argument table: string keys with dynamically typed values, the way the
// game's tween helpers build them. Keys (all optional unless said):
//   "time" float seconds (1), "delay" float seconds (0), "easetype" Ease or its name (OutExpo),
//   "looptype" TableLoop or "none" / "loop" / "pingPong" (none), "ignoretimescale" bool,
//   "islocal" bool (world), "position" vec3, "x" "y" "z" float (single axes of the target value),
//   "path" vector of vec3 (moves along a Catmull-Rom curve through them), "scale" vec3,
//   "rotation" vec3 Euler degrees, "amount" vec3 (shakes), "alpha" float, "color" Color,
//   "oncomplete" a method name or std::function<void()>, "oncompletetarget" SceneObject*
//   (the tweened object when absent), "oncompleteparams" a value handed to the method.
// A completion named by string calls the handler of that name on every component of the target
// that lists it in its class table (with the params as its one argument when given). Values of
// the wrong type are ignored with a diagnostic, and the defaults apply. Main thread only.

#include "engine/core/Value.h"
#include "engine/tween/Tween.h"

#include <map>
#include <string>

namespace zorvo
{
class SceneObject;
}

namespace zorvo::tween
{
using TweenArgs = std::map<std::string, Value, std::less<>>;

enum class TableLoop
{
    None,
    Loop,
    PingPong,
};

class TweenTable
{
public:
    // Position: to "position" (or the given axes), or along "path".
    static TweenHandle MoveTo(SceneObject& target, const TweenArgs& args);
    // From "position" back to where the object is now.
    static TweenHandle MoveFrom(SceneObject& target, const TweenArgs& args);
    static TweenHandle ScaleTo(SceneObject& target, const TweenArgs& args);
    static TweenHandle RotateTo(SceneObject& target, const TweenArgs& args);
    static TweenHandle ShakePosition(SceneObject& target, const TweenArgs& args);
    static TweenHandle ShakeRotation(SceneObject& target, const TweenArgs& args);
    // The colour alpha of every graphic on the object and below it.
    static TweenHandle FadeTo(SceneObject& target, const TweenArgs& args);
    static TweenHandle FadeFrom(SceneObject& target, const TweenArgs& args);
    // Every graphic on the object and below it to "color".
    static TweenHandle ColorTo(SceneObject& target, const TweenArgs& args);
    // Stops the tweens of the object (not its children).
    static int Stop(SceneObject& target);

    // Calls the handler `method` on every component of target with optional params. Returns how
    // many were called.
    static int SendMessage(SceneObject& target, std::string_view method, const Value* params);
};
} // namespace zorvo::tween
