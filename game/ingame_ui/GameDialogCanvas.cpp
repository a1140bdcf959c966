#include "game/ingame_ui/GameDialogCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ui/ScreenKit.h"
#include "game/ingame_ui/EventModeScreens.h"
#include "game/ingame_ui/TrainModeResultMgr.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"
#include "game/ingame_ui/ZorvoUIDialogMatching.h"
#include "game/shell/PreventInputMgr.h"
#include "game/shell/ZorvoUIDialogManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(GameDialogCanvas)

namespace
{
Handle<GameDialogCanvas> s_dialogs;
} // namespace

GameDialogCanvas* GameDialogCanvas::Build(SceneObject* parent)
{
    if (GameDialogCanvas* existing = s_dialogs.Get())
        return existing;
    SceneObject* canvas = SceneObject::Create(kCanvasName, parent);
    canvas->SetActive(false); // wired before its first enable
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    ui::RectOf(*canvas);

    // The queue finds the dialogs below it when it wakes.
    SceneObject* queue = kit::Widget(*canvas, "Dialogs", kit::Place::Fill());
    queue->AddComponent<ZorvoUIDialogManager>();
    BuildMatching(*queue);
    BuildGameResult(*queue);

    // The overlay that blocks input while the result counts; a tap on it cuts the running step short.
    SceneObject* blockerHolder = SceneObject::Create("PreventInput", canvas);
    auto* prevent = blockerHolder->AddComponent<PreventInputMgr>();
    SceneObject* blocker = kit::Widget(*canvas, "PreventInputBlocker", kit::Place::Fill());
    blocker->AddComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.0f));
    Handle<PreventInputMgr> hp(prevent);
    blocker->AddComponent<ui::Button>()->onClick.AddListener(
        [hp]
        {
            if (PreventInputMgr* p = hp.Get())
                p->OnClick_PreventUserInput();
        });
    blocker->SetActive(false);
    prevent->m_objPreventInput = blocker;

    auto* glue = canvas->AddComponent<GameDialogCanvas>();
    s_dialogs = glue;
    canvas->SetActive(true);
    // The training result has a canvas of its own (a root of the scene, beside this one); the queue
    // shows it like the dialogs below it.
    if (auto* queueMgr = queue->GetComponent<ZorvoUIDialogManager>())
    {
        TrainModeResultMgr* train = EventModeScreens::BuildTrainResult(canvas);
        train->GetSceneObject().SetParent(parent, false);
        glue->m_trainResult = train;
        queueMgr->dicDialog[ZorvoUIDialogBase::Type::TRAIN_RESULT] = train;
    }
    return glue;
}

GameDialogCanvas* GameDialogCanvas::Instance()
{
    return s_dialogs.Get();
}
} // namespace zorvo
