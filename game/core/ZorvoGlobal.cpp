/*
 * Keeps one app object alive across scene loads, offers a way back to the title, and does the
 * number formatting and throw calculations. The first instance to wake registers itself; later
 * ones destroy their own scene object. The title callback is stored apart from the instance, so it
 * can be installed or called with no instance present. The calculations are static and depend on
 * their arguments alone, with guards that turn degenerate distances into 0.
 */
#include "game/core/ZorvoGlobal.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace zorvo
{
namespace
{
ZorvoGlobal*& StaticGlobal()
{
    static ZorvoGlobal* global = nullptr;
    return global;
}

std::function<void()>& GoBackToTitle()
{
    static std::function<void()> goBack;
    return goBack;
}
} // namespace

ZORVO_CLASS_INFO(ZorvoGlobal)

ZorvoGlobal::~ZorvoGlobal()
{
    if (StaticGlobal() == this)
        StaticGlobal() = nullptr;
}

ZorvoGlobal* ZorvoGlobal::Static()
{
    return StaticGlobal();
}

void ZorvoGlobal::SetGoBackToTitle(std::function<void()> goBackToTitle)
{
    GoBackToTitle() = std::move(goBackToTitle);
}

void ZorvoGlobal::Awake()
{
    // A duplicate returns before it registers or is kept across loads. Its own teardown leaves the
    // pointer alone, because that compares against this.
    if (StaticGlobal() != nullptr && StaticGlobal() != this)
    {
        SceneObject::Destroy(&GetSceneObject());
        return;
    }
    StaticGlobal() = this;
    Runtime::Current().KeepAcrossLoads(GetSceneObject());
}

void ZorvoGlobal::OnDestroy()
{
    if (StaticGlobal() == this)
        StaticGlobal() = nullptr;
}

void ZorvoGlobal::GoBackToTitleNow()
{
    // Calling an empty std::function would throw, hence the test.
    if (GoBackToTitle())
        GoBackToTitle()();
    else
        log::Warn("no way back to the title installed");
}

void ZorvoGlobal::Update()
{
#ifdef ZORVO_DEVELOPER
    if (StaticGlobal() != this)
        return;
    const input::Input* in = input::Input::Current();
    if (in != nullptr && in->GetKeyUp(input::Key::F10))
    {
        if (GoBackToTitle())
            GoBackToTitle()();
        else
            log::Warn("F10: no way back to the title installed");
    }
#endif
}

// Splits off groups from the right and writes them back in reverse: 1234567 yields 567 and 234
// with 1 left over, giving "1,234,567".
std::string ZorvoGlobal::SeperateText3UnitByComma(long long inDigit)
{
    if (inDigit < 1000)
        return std::to_string(inDigit);
    std::vector<long long> groups;
    long long value = inDigit;
    while (value >= 1000)
    {
        groups.push_back(value % 1000);
        value /= 1000;
    }
    std::string text = std::to_string(value);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    {
        const std::string digits = std::to_string(*it);
        text += ',';
        // Restores the zeros that to_string drops inside a group: 1005 becomes "1,005", not "1,5".
        text += std::string(3 - digits.size(), '0') + digits;
    }
    return text;
}
float ZorvoGlobal::CalculateDragPowerRatio(float controlPositionZ, float currentWorldMouseZ,
                                           float maxDragPointWorldZ)
{
    // With control z 0 and furthest drag z -3 this is -1 + 3 = 2; a finger at z -2 then gives (-1
    // + 2) / 2 = 0.5.
    const float denominator = (controlPositionZ - 1.0f) - maxDragPointWorldZ;
    if (denominator == 0.0f || !std::isfinite(denominator))
        return 0.0f;
    const float ratio = ((controlPositionZ - 1.0f) - currentWorldMouseZ) / denominator;
    // The finite test is needed because clamp would let a NaN through.
    return std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 1.0f) : 0.0f;
}

float ZorvoGlobal::CalculateDragXRatio(float dragXWidthMax, float currentWorldMouseX, float rollPointX)
{
    if (dragXWidthMax == 0.0f)
        return 0.0f;
    return (rollPointX - currentWorldMouseX) / dragXWidthMax;
}

glm::vec3 ZorvoGlobal::CalculateNextPositionOnDrag(float dragXRatioCurrent, float dragXMaxFromPower,
                                                   const glm::vec3& currentWorldMouse,
                                                   const glm::vec3& controlPosition,
                                                   const glm::vec3& rollPosition,
                                                   const glm::vec3& maxDragPoint)
{
    glm::vec3 next = currentWorldMouse;
    // The sign flips because a positive ratio means left: ratio 3 with release x 0 and a maximum
    // of 0.14 pins x at -0.28.
    if (dragXRatioCurrent > 2.0f)
        next.x = rollPosition.x - 2.0f * dragXMaxFromPower;
    else if (dragXRatioCurrent < -2.0f)
        next.x = rollPosition.x + 2.0f * dragXMaxFromPower;
    // Written as a negation so that a NaN distance also takes the furthest drag point. Only y and
    // z are replaced; x keeps its pinned or finger value.
    if (!(std::fabs(currentWorldMouse.z - controlPosition.z) < 1.7f))
    {
        next.y = maxDragPoint.y;
        next.z = maxDragPoint.z;
    }
    return next;
}

glm::vec3 ZorvoGlobal::CalculateAngularVelocity(float rotateRatio, float speed)
{
    // Spherical interpolation between two unit vectors a right angle apart.
    const float t = std::clamp(std::fabs(rotateRatio), 0.0f, 1.0f);
    const float angle = t * 1.5707964f;
    const float towards = rotateRatio > 0.0f ? 1.0f : -1.0f;
    glm::vec3 v(std::cos(angle), 0.0f, towards * std::sin(angle));
    v -= 0.3f * glm::vec3(0.0f, 1.0f, 0.0f);
    v = glm::normalize(v);
    // Since |z / x| is the tangent of the angle, the full speed is reached at a ratio of 0.5 (45
    // degrees); 0.25 gives about 0.41 of it, and 0 gives a zero vector. The test on x avoids
    // dividing by nearly zero close to a ratio of 1.
    const float c = std::fabs(v.x) < 0.01f ? 1.0f : std::clamp(std::fabs(v.z / v.x), 0.0f, 1.0f);
    return v * (c * speed);
}
} // namespace zorvo
