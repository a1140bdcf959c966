#pragma once
// The scene component that holds the game and camera tuning assets, reached through Static() and the
// class-wide GAME() and CAMERA(). The scene assigns the assets; left unassigned they are read from the
// shipped data files when the component wakes. Without any instance GAME() and CAMERA() give the
// shipped assets, so early readers never find nothing.
//
// Main thread only.

#include "engine/core/Component.h"
#include "game/core/ZorvoSOCameraConfig.h"
#include "game/core/ZorvoSOGameConfig.h"

#include <glm/vec4.hpp>
#include <memory>

namespace zorvo
{
class ZorvoConfig : public Component
{
    ZORVO_CLASS(ZorvoConfig, Component)

public:
    ~ZorvoConfig() override;

    static ZorvoConfig* Static();
    static const ZorvoSOGameConfig& GAME();
    static const ZorvoSOCameraConfig& CAMERA();

    // The throw-power gauge colour of a power in 0..1: below 0.33 the min colour; below 0.66 the blend
    // from min to mid at (power - 0.33) / 0.33; below 0.99 from mid to max at (power - 0.66) / 0.33;
    // otherwise the max colour.
    static glm::vec4 GetColorFromDragPower(float inPower);

    std::shared_ptr<const ZorvoSOGameConfig> gameValue;
    std::shared_ptr<const ZorvoSOCameraConfig> cameraValue;

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
