#pragma once
// The game's small static helpers: rounding that both peers of a 1-vs-1 match share, tolerant vector
// comparisons, a downward ray cast by layer name, activation and destruction of object lists, the
// random pick order, and the texts of remaining times. Nothing here knows about bowling.
//
// Main thread only.

#include "engine/core/Object.h"
#include "game/core/WyPhysicsQueries.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
class Component;
class SceneObject;
class RigidBody;

class WyUtil
{
public:
    WyUtil() = delete;

    // Tolerance of the comparisons, per component.
    static constexpr float kEqualTolerance = 0.001f;

    // --- Rounding shared by the 1-vs-1 synchronisation -------------------------------------------
    // Each component widened to double; below 1e16 in magnitude it is scaled by 10^digits, rounded
    // to the nearest integer with ties to even and scaled back; then narrowed to float. `digits` is
    // 0..15 (other values are clamped). Non-finite components pass through unchanged.
    static double RoundDouble(double value, int digits);
    static float RoundFloat(int digits, float value);
    static glm::vec3 RoundFloat(int digits, const glm::vec3& vector);
    static glm::quat RoundFloat(int digits, const glm::quat& quaternion); // no renormalising
    // Position, rotation, velocity and angular velocity of a rigid body rounded to 3 decimals, so both
    // peers step from equal numbers.
    static void RoundFloatRigidbody(RigidBody& inRB);

    // True when every component differs by at most kEqualTolerance.
    static bool IsEqualVector3(const glm::vec3& l, const glm::vec3& r);
    static bool IsEqualAngularVelocity(const glm::vec3& l, const glm::vec3& r);
    static bool IsEqualQuaternion(const glm::quat& l, const glm::quat& r);

    // --- Physics queries -------------------------------------------------------------------------
    // Installs the physics adapter (not owned; must outlive its use, or be cleared with nullptr).
    static void SetPhysics(const WyPhysicsQueries* physics);
    // A ray from `origin` straight down, unlimited length, against the one layer named `inLayer`:
    // true with the hit point, or false with the zero vector (also when no physics or no such layer).
    static bool Raycast(const glm::vec3& origin, std::string_view inLayer, glm::vec3& outHitPoint);
    // Whether the layer number equals the number of the named layer (false for an unknown name).
    static bool IsLayer(int layer, std::string_view name);
    static bool IsLayer(const SceneObject* object, std::string_view name);

    // --- Objects ---------------------------------------------------------------------------------
    // Lists hold weak handles (they live across frames, in scene data); empty and gone entries, and
    // objects already being destroyed, are skipped.
    static void ActivateObjects(const std::vector<Handle<SceneObject>>& arrObj, bool bActivate);
    static void ActivateObjects(const std::vector<Handle<Component>>& arrComponents, bool bActivate);
    static void ActivateComponent(const std::vector<Handle<Component>>& components, bool bActivate);
    // Destroys the object (deferred to the frame's destruction point); null or already destroyed is
    // ignored.
    static void DestroyObject(SceneObject* obj);
    static void DestroyObject(const Handle<SceneObject>& obj) { DestroyObject(obj.Get()); }
    // Destroys each component's object and clears every slot.
    static void DestroyObject(std::vector<Handle<Component>>& components);
    static void SetLayerReculsively(SceneObject* target, int layer);
    // Appends every descendant, depth first: for each child in order, its own descendants, then it.
    static void CollectChildrenRecursively(const SceneObject* target, std::vector<SceneObject*>& list);

    // Runs the named operation of the component once, `time` seconds of game time later (the time
    // scale applies). Nothing happens when the component is gone by then. False when it cannot run:
    // no such operation without parameters, a component gone or going, or an inactive object.
    static bool Invoke(Component* component, float time, std::string_view action);

    // --- Values ----------------------------------------------------------------------------------
    template <class T> static T ClampMax(T value, T max) { return value > max ? max : value; }
    template <class T> static T ClampMin(T value, T min) { return value < min ? min : value; }

    // `needIndexCount` distinct indices of 0 .. indexAllCount - 1 in random order, drawn from the
    // game's one generator. The count is capped at indexAllCount; negative counts give nothing.
    static std::vector<int> RandomArrayIndex(int indexAllCount, int needIndexCount);

    // --- Texts -----------------------------------------------------------------------------------
    // Hours and minutes, each with a leading "0" when at most 9, each followed by its suffix.
    static std::string Convert_Hour_Minute_Format(int iHour, int iMinute, std::string_view strAfterHour,
                                                  std::string_view strAfterMinute);
    // A remaining time in seconds as hours and minutes, the minutes counted up (one more than the
    // whole minutes, so the last seconds still show "01"). Sixty counted-up minutes carry into the
    // hour: 3540 s is "01h00m", never "00h60m". Negative times show as 0 s.
    static std::string Convert_Hour_Minute_Format(int iSoconds, std::string_view strAfterHour,
                                                  std::string_view strAfterMinute);
    static std::string Convert_Minute_Second_Format(int iMinute, int iSecond, std::string_view strAfterMinute,
                                                    std::string_view strAfterSecond);
    // The first `baseLength` characters (UTF-8 code points, never half a character) when longer,
    // else the text itself; nothing is appended.
    static std::string TruncateString(std::string_view str, int baseLength);
};
} // namespace zorvo
