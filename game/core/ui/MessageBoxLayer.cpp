/*
 * Finds the shared message box canvas by name or builds it, linking the box to its texts and
 * buttons and the queue manager to the box. Canvas and box are both assembled while inactive, so
 * their Awake methods run only once those links are set.
 */
#include "game/core/ui/MessageBoxLayer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/ZorvoUIMsgbox.h"
#include "game/core/ui/ZorvoUIMsgboxManager.h"

namespace zorvo::kit
{
ZorvoUIMsgboxManager& EnsureMessageBoxLayer()
{
    Runtime& runtime = Runtime::Current();
    // An object of this name counts only if it carries the manager; otherwise a new canvas is
    // built.
    if (SceneObject* existing = runtime.FindObject(kMessageBoxCanvasName))
        if (auto* mgr = existing->GetComponent<ZorvoUIMsgboxManager>())
            return *mgr;

    const UiTheme& theme = Theme();
    SceneObject* canvas = SceneObject::Create(kMessageBoxCanvasName);
    canvas->SetActive(false); // the box is in place before the queue's Awake
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kMessageBoxCanvasOrder);

    SceneObject* boxObject = Widget(*canvas, "Box", Place::Fill());
    boxObject->SetActive(false); // shown by Activate; its Awake hooks the buttons then
    auto* dim = boxObject->AddComponent<ui::Image>();
    dim->SetColor(theme.dim); // modal: takes the taps that miss the panel
    auto* box = boxObject->AddComponent<ZorvoUIMsgbox>();

    // The title starts empty because its label becomes the box's caption. There is no close
    // button, so the footer buttons are the only ones linked to the box.
    PopupFrame frame = MakePopupFrame(*boxObject, "Panel", {860, 600}, "", false);
    ui::Text* message = Label(*frame.body, "Message", "", TextRole::Body, Place::Fill(20));
    message->SetWrap(true);
    message->SetAlignment(ui::TextAnchor::MiddleCenter);
    box->textMessage = message;
    box->textCaption = frame.title;
    box->buttonCancel = AddFooterButton(frame, "Cancel", "CANCEL", ButtonRole::Secondary, 300);
    box->buttonOK = AddFooterButton(frame, "OK", "OK", ButtonRole::Primary, 300);
    box->buttonOK_Center = AddFooterButton(frame, "OKCenter", "OK", ButtonRole::Primary, 340);

    auto* mgr = canvas->AddComponent<ZorvoUIMsgboxManager>();
    mgr->msgBox = box;
    runtime.KeepAcrossLoads(*canvas);
    // This wakes the canvas and its manager, while the box stays hidden through its own inactive
    // flag.
    canvas->SetActive(true);
    return *mgr;
}
} // namespace zorvo::kit
