// The stage carousel as a player sees it, drawn by the GL renderer under the virtual display and
// written as PNGs: focused on an open stage, on a locked one, in the middle of a drag through the
// host's pointer path, and while a newly opened stage plays its unlock effect.

#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestDriver.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/lobby/channel/ChannelScreen.h"
#include "game/lobby/channel/UIChannelCtrl.h"
#include "game/lobby/channel/UIChannelMgr.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace zorvo;

class ChannelWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        OpenHost();
        PrefsMgr::UseStore(nullptr);
        SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>()->LoadAll();
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
        data->serverConnected = true;
        data->profile.tour(2);
        data->profile.coin(1000);
        data->profile.star(130);
        PrefsMgr::Instance().SetInt(PrefsMgr::strOpenAlley, 2);

        SceneObject* back = MakeCanvas("BackgroundCanvas", -10);
        kit::Widget(*back, "BG_Match", kit::Place::Fill())
            ->AddComponent<ui::Image>()
            ->SetSprite("020.texture/090.UI/BG_Match");
        SceneObject* canvas = MakeCanvas("Canvas", 0);
        // The channel area between the lobby's title bar and its bottom menu.
        SceneObject* block = kit::Widget(*canvas, "Channel", kit::Place::Fill(0, 0, 230, 240));
        carousel = ChannelScreen::Build(*block);
        Run(90);
    }
    void TearDown() override
    {
        HostWindowTest::TearDown();
        PrefsMgr::UseStore(nullptr);
    }
    static SceneObject* MakeCanvas(const char* name, int order)
    {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<ui::CanvasScaler>();
        o->AddComponent<ui::Canvas>()->SetSortingOrder(order);
        return o;
    }
    void Reshow()
    {
        carousel->GetSceneObject().SetActive(false);
        carousel->GetSceneObject().SetActive(true);
    }

    ZorvoNetData* data = nullptr;
    UIChannelMgr* carousel = nullptr;
};

TEST_F(ChannelWindow, TheCarouselOnAnOpenAndALockedStageMidDragAndUnlocking)
{
    ASSERT_EQ(carousel->FocusedSlot(), 1);
    Capture(ZORVO_CHANNEL_PNG_DIR "/channel-open.png");

    // The arrow to the next stage: tour 3, still locked.
    ui::UITestDriver driver(host->GetUi());
    ASSERT_TRUE(driver.Click("Canvas/Channel/Carousel/Right"));
    Run(90);
    ASSERT_EQ(carousel->FocusedSlot(), 2);
    EXPECT_TRUE(carousel->FocusedCard()->IsLocked);
    Capture(ZORVO_CHANNEL_PNG_DIR "/channel-locked.png");

    // A drag back to the right, caught before the finger lifts.
    const glm::vec2 middle = driver.ScreenCenter(*driver.Find("Canvas/Channel/Carousel/Cards"));
    input::ScriptedInput& script = *host->GetScriptedInput();
    const uint64_t f = host->GetRuntime().GetClock().GetFrameCount() + 1;
    script.Down(f, middle);
    for (int i = 1; i <= 20; ++i)
        script.Move(f + static_cast<uint64_t>(i), middle + glm::vec2(6.0f * static_cast<float>(i), 0.0f));
    Run(24);
    EXPECT_TRUE(carousel->m_bIsSwiping);
    Capture(ZORVO_CHANNEL_PNG_DIR "/channel-drag.png");
    script.Up(host->GetRuntime().GetClock().GetFrameCount() + 1, middle + glm::vec2(120.0f, 0.0f));
    Run(90);
    EXPECT_EQ(carousel->FocusedSlot(), 1);

    // Tour 2 has just opened: its stage plays the unlock effect.
    PrefsMgr::Instance().SetInt(PrefsMgr::strOpenAlley, 1);
    Reshow();
    Run(84); // 1.4 s in
    EXPECT_TRUE(carousel->FocusedCard()->IsUnlocking());
    Capture(ZORVO_CHANNEL_PNG_DIR "/channel-unlock.png");
    Run(120);
    EXPECT_FALSE(carousel->FocusedCard()->IsUnlocking());
}
} // namespace
