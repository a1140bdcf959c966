#pragma once
// A built lane with a main camera and the lane camera on its own object (as on the lane master's),
// bound to the lane, on a fresh headless host; a ball stands in as the camera's target.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/host/GameHost.h"
#include "game/lane/view/ZorvoCameraControl.h"
#include "game/lane/view/ZorvoCameraZoom.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvo::test
{
class CameraTest : public ::testing::Test
{
protected:
    using S = ZorvoCameraControl::State;

    void SetUp() override
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>();
        laneRoot = host->BuildLane();
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<render::Camera>();
        camera->fieldOfView = 38.0f;
        laneObject = SceneObject::Create("LaneMaster");
        control = laneObject->AddComponent<ZorvoCameraControl>();
        ASSERT_TRUE(control->BindLane(laneRoot));
        ball = SceneObject::Create("Ball");
        ball->GetTransform().SetPosition({0.0f, 0.108f, -0.3f});
        control->SetCameraTarget(ball);
        Step(1);
    }
    void TearDown() override
    {
        host.reset();
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    void Step(int n = 1, double dt = 1.0 / 60.0) { host->RunFrames(n, dt); }
    void Shot(S state)
    {
        WyEventListener::BroadcastToTarget("EVENT_CAMERA_STATE", laneObject, {state});
        Step(1);
    }
    ZorvoCameraZoom& Zoom() { return *control->cameraZoom.Get(); }

    std::unique_ptr<GameHost> host;
    SceneObject* laneRoot = nullptr;
    SceneObject* laneObject = nullptr;
    SceneObject* ball = nullptr;
    render::Camera* camera = nullptr;
    ZorvoCameraControl* control = nullptr;
};
} // namespace zorvo::test
