/*
 * Keeps one current config component and answers reads of the game and camera tuning from it.
 * Awake() registers the instance and fills unassigned assets from the shipped ones, which are
 * loaded on first need and then shared. The static getters choose between instance and shipped
 * asset on each call, so a reference obtained earlier does not follow a change of instance.
 */
#include "game/core/ZorvoConfig.h"

#include <glm/common.hpp>

namespace zorvo
{
namespace
{
// Returns a reference to the pointer so that callers can assign through it.
ZorvoConfig*& StaticConfig()
{
    static ZorvoConfig* config = nullptr;
    return config;
}

const std::shared_ptr<const ZorvoSOGameConfig>& ShippedGame()
{
    static const auto game =
        std::make_shared<const ZorvoSOGameConfig>(ZorvoSOGameConfig::LoadShipped(nullptr));
    return game;
}

const std::shared_ptr<const ZorvoSOCameraConfig>& ShippedCamera()
{
    static const auto camera =
        std::make_shared<const ZorvoSOCameraConfig>(ZorvoSOCameraConfig::LoadShipped(nullptr));
    return camera;
}

glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t)
{
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
} // namespace

ZORVO_CLASS_INFO(ZorvoConfig)

ZorvoConfig::~ZorvoConfig()
{
    // Only the registered instance clears the pointer; one that has since been replaced must not
    // unregister its successor.
    if (StaticConfig() == this)
        StaticConfig() = nullptr;
}

ZorvoConfig* ZorvoConfig::Static()
{
    return StaticConfig();
}

void ZorvoConfig::Awake()
{
    // The last component to wake becomes the current one.
    StaticConfig() = this;
    if (!gameValue)
        gameValue = ShippedGame();
    if (!cameraValue)
        cameraValue = ShippedCamera();
}

void ZorvoConfig::OnDestroy()
{
    if (StaticConfig() == this)
        StaticConfig() = nullptr;
}

const ZorvoSOGameConfig& ZorvoConfig::GAME()
{
    const ZorvoConfig* c = StaticConfig();
    return c != nullptr && c->gameValue ? *c->gameValue : *ShippedGame();
}

const ZorvoSOCameraConfig& ZorvoConfig::CAMERA()
{
    const ZorvoConfig* c = StaticConfig();
    return c != nullptr && c->cameraValue ? *c->cameraValue : *ShippedCamera();
}

glm::vec4 ZorvoConfig::GetColorFromDragPower(float inPower)
{
    const ZorvoSOGameConfig& g = GAME();
    // For example, 0.495 gives (0.495 - 0.33) / 0.33 = 0.5, halfway from min to mid.
    if (inPower < 0.33f)
        return g.colorDragPowerMin;
    if (inPower < 0.66f)
        return Lerp(g.colorDragPowerMin, g.colorDragPowerMid, (inPower - 0.33f) / 0.33f);
    if (inPower < 0.99f)
        return Lerp(g.colorDragPowerMid, g.colorDragPowerMax, (inPower - 0.66f) / 0.33f);
    return g.colorDragPowerMax;
}
} // namespace zorvo
