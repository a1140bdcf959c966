#pragma once
// Making tweens: one function per animated property. Each returns a handle for chaining settings
// (ease, delay, loops, callbacks, time mode) and registers the tween with the current Runtime's
// TweenManager. Tweens that animate an object name it as their target, so they stop with it and
// can be stopped per object (KillTweens, KillTweensRecursive).
//
// Start values are read when the tween starts (after its delay), so a tween queued behind another
// picks up where the first left off. Durations are seconds; rotations are degrees. Defaults: ease
// OutQuad, one loop, scaled time. Main thread only.

#include "engine/render/RenderTypes.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace zorvo
{
class SceneObject;
} // namespace zorvo

namespace zorvo::tween
{
class ColorTarget;
class GroupAlphaTarget;

// Transform: world position, local position, local scale.
TweenHandle Move(SceneObject& target, const glm::vec3& to, float duration);
TweenHandle MoveLocal(SceneObject& target, const glm::vec3& to, float duration);
TweenHandle Scale(SceneObject& target, const glm::vec3& to, float duration);
// World rotation, the short way round.
TweenHandle Rotate(SceneObject& target, const glm::quat& to, float duration);
// Local Euler angles, interpolated angle by angle, so a turn of more than 180 degrees is kept.
TweenHandle RotateLocalEuler(SceneObject& target, const glm::vec3& toDegrees, float duration);
// Along a path that starts at the object's position when the tween starts and passes through
// points in order; local moves it in its parent's space.
TweenHandle MovePath(SceneObject& target, std::vector<glm::vec3> points, PathType type, float duration,
                     bool local = false);
// Random offsets within +-amount that shrink to nothing over the duration; the object returns to
// where it started. Rotation amounts are degrees about each local axis.
TweenHandle ShakePosition(SceneObject& target, const glm::vec3& amount, float duration);
TweenHandle ShakeRotation(SceneObject& target, const glm::vec3& amountDegrees, float duration);

// UI colour and alpha. A graphic's colour (its own, not the button tint); a canvas group's alpha.
TweenHandle Color(ColorTarget& graphic, const render::Color& to, float duration);
TweenHandle Alpha(ColorTarget& graphic, float to, float duration);
TweenHandle Alpha(GroupAlphaTarget& group, float to, float duration);
// The colour alpha of every graphic on target and the objects below it, each from its own start.
TweenHandle FadeTree(SceneObject& target, float to, float duration);

// A float from one value to another, handed to set each frame; target (optional) ties it to an object.
TweenHandle Float(float from, float to, float duration, std::function<void(float)> set,
                  SceneObject* target = nullptr);
// Calls fn after seconds (a tween without a property); tied to target when given.
TweenHandle DelayedCall(float seconds, std::function<void()> fn, SceneObject* target = nullptr);

// Stops the tweens of one object, or of the object and everything below it. Returns the count.
int KillTweens(const SceneObject& target, bool complete = false);
int KillTweensRecursive(const SceneObject& target);
int CountTweens(const SceneObject& target);
} // namespace zorvo::tween
