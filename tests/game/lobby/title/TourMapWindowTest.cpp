// The tour map after a match that raised the player from tour 2 to 3, drawn by the GL renderer under
// the virtual display and written as PNGs: the marker on its way along tour 2's gauge, and tour 3's
// piece opening.

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/PrefsMgr.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/host/GameHost.h"
#include "game/lobby/title/Popup_TourMap.h"
#include "tests/support/WindowCapture.h"

#include <gtest/gtest.h>

namespace
{
using namespace zorvo;

class TourMapWindow : public test::HostWindowTest
{
};

TEST_F(TourMapWindow, TheMarkerRunsAndTheNextPieceOpens)
{
    OpenHost();
    PrefsMgr::UseStore(nullptr);
    SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>()->LoadAll();
    auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
    SaveServerTables(*data, LoadServerFixtures(ZORVO_TEST_ASSETS "/fixtures/server", nullptr));
    PrefsMgr::Instance().SetInt(PrefsMgr::strFinalOpenTour, 2);
    PrefsMgr::Instance().SetInt(PrefsMgr::strPrevStarCnt, 150);
    data->profile.tour(3);
    data->profile.star(174);
    data->gameResultMine.emplace();
    data->gameResultMine->star_add = 24;

    SceneObject* back = SceneObject::Create("BackgroundCanvas");
    back->AddComponent<ui::CanvasScaler>();
    back->AddComponent<ui::Canvas>()->SetSortingOrder(-10);
    kit::Widget(*back, "BG", kit::Place::Fill())
        ->AddComponent<ui::Image>()
        ->SetSprite("020.texture/090.UI/BG_Result");
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>();
    SceneObject* root = Popup_TourMap::Make(canvas);
    root->SetActive(true);
    Popup_TourMap* map = root->GetComponent<Popup_TourMap>();
    Run(60); // the half second and half the run
    EXPECT_TRUE(map->IsMoving());
    Capture(ZORVO_TOUR_MAP_PNG_DIR "/tour-map-run.png");
    Run(50);
    EXPECT_TRUE(map->objEffect[1].Get()->ActiveSelf()) << "tour 3's piece opens";
    Capture(ZORVO_TOUR_MAP_PNG_DIR "/tour-map-open.png");
    PrefsMgr::UseStore(nullptr);
}
} // namespace
