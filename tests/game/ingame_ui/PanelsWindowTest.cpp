// The HUD's chat panel, a tool tip, a win hint and the pause panel as a player sees them, drawn by
// the GL renderer in a hidden 540 x 960 window under a virtual display over a real training game,
// and written as PNGs for a person to open.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/host/GameHost.h"
#include "game/host/PlayScreens.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/WindowCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;

class PanelsWindow : public test::HostWindowTest
{
protected:
    void SetUp() override
    {
        HostWindowTest::SetUp();
        PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialStep, 2); // past the first-run tutorials
        OpenHost();
        master = PlayScreens::StartTraining();
        hud = PlayScreens::Hud();
        ASSERT_NE(hud, nullptr);
        lane = master->arrayGM[0].Get();
        ASSERT_TRUE(RunUntil([&] { return lane->GetState() == LM::State::CONTROL_READY; }, 900));
        Run(5);
    }
    SceneObject* Find(const char* path) const { return hud->GetSceneObject().Find(path); }
    bool Shown(const char* path) const
    {
        const SceneObject* o = Find(path);
        return o && o->ActiveInHierarchy();
    }
    void Press(const char* path)
    {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->GetComponent<ui::Button>()->Click()) << path;
    }

    ZorvoGameMaster* master = nullptr;
    LM* lane = nullptr;
    ZorvoUIPlay* hud = nullptr;
};

TEST_F(PanelsWindow, TheChatPanelATipAndAWinHintOverTheLane)
{
    // The chat belongs to 1-vs-1 games; shown here by hand over the training lane.
    Find("Chat")->SetActive(true);
    Press("Chat/Open");
    WyEventListener::Broadcast("EVENT_INGAME_TOOLTIP_CHECK_CONDITION");
    ZorvoNetData::Static->scoreMine = 120;
    ZorvoNetData::Static->scoreRival = 125;
    WyEventListener::Broadcast("EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL");
    Run(30);
    EXPECT_TRUE(Shown("Chat/Panel"));
    EXPECT_TRUE(Shown("Tips/Oilzone") || Shown("Tips/BowlChange"));
    EXPECT_TRUE(Shown("Noti/Line"));
    Capture(ZORVO_HUD_PNG_DIR "/hud-chat-tip-hint.png");
}

TEST_F(PanelsWindow, ThePausePanel)
{
    Press("TopMiddle/Pause");
    Run(20);
    EXPECT_TRUE(Shown("Pause/Card/GiveUp"));
    Capture(ZORVO_HUD_PNG_DIR "/hud-pause.png");
    Press("Pause/Card/Continue");
    EXPECT_FALSE(Shown("Pause"));
}
} // namespace
} // namespace zorvo
