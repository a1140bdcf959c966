#pragma once
// A headless host with the packaged server tables, the resource manager, a lane and a lane master
// bound to it: what the lane master and the bowlers act on in the match tests.

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/match/ZorvoLaneMaster.h"

#include <gtest/gtest.h>

#include <memory>

namespace zorvo::test
{
class MatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WyEventListener::ClearAll();
        WyShareObject::Clear();
        host = std::make_unique<GameHost>();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        SceneObject::Create("ResourceManager")->AddComponent<ZorvoResourceManager>();
        laneRoot = host->BuildLane();
        SceneObject* eye = SceneObject::Create("Main Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<render::Camera>();
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        lane->BindLane(laneRoot);
        Step(1);
    }
    void TearDown() override
    {
        host.reset();
        WyEventListener::ClearAll();
        WyShareObject::Clear();
    }
    void Step(int n = 1, double dt = 1.0 / 60.0) { host->RunFrames(n, dt); }
    // Runs frames until the lane is in the state (at most limit frames).
    bool RunUntil(ZorvoLaneMaster::State state, int limit = 900)
    {
        for (int i = 0; i < limit && lane->GetState() != state; ++i)
            Step(1);
        return lane->GetState() == state;
    }

    std::unique_ptr<GameHost> host;
    ZorvoNetData* data = nullptr;
    SceneObject* laneRoot = nullptr;
    ZorvoLaneMaster* lane = nullptr;
};
} // namespace zorvo::test
