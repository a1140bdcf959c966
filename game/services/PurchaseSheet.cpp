/*
 * Shows a modal card that asks the player to confirm or cancel one purchase and reports the choice
 * through a callback. Show builds the canvas, stores the callback in the sheet and makes it the
 * current one. Both buttons end in Answer, which takes the sheet down and then calls the callback.
 * s_current allows one sheet at a time.
 */
#include "game/services/PurchaseSheet.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/ScreenKit.h"

namespace zorvo
{
ZORVO_CLASS_INFO(PurchaseSheet)

namespace
{
Handle<PurchaseSheet> s_current;

ui::Text* Line(SceneObject& parent, const char* name, const std::string& text, kit::TextRole role,
               const kit::Place& place)
{
    ui::Text* t = kit::Label(parent, name, text, role, place);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetWrap(true);
    return t;
}
} // namespace

PurchaseSheet* PurchaseSheet::Current()
{
    return s_current.Get();
}

void PurchaseSheet::Show(const platform::PurchaseSheetRequest& request, std::function<void(bool buy)> answer)
{
    // This has to come before the new sheet is stored, because Answer clears s_current and tells
    // the earlier caller no.
    if (PurchaseSheet* open = Current())
        open->Answer(false); // one sheet at a time; the store refuses a second purchase anyway
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* canvas = SceneObject::Create(kObjectName);
    // The sheet outlives a scene change, so its caller can still get an answer.
    Runtime::Current().KeepAcrossLoads(*canvas);
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* sheet = canvas->AddComponent<PurchaseSheet>();
    sheet->m_answer = std::move(answer);
    s_current = sheet;

    // The dim blocks every tap behind the sheet.
    SceneObject* dim = kit::Widget(*canvas, "Dim", kit::Place::Fill());
    dim->AddComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.7f));

    // A store's sheet rises from the bottom edge.
    SceneObject* card = kit::Panel(*canvas, "Card", kit::Place::Bottom({1040, 760}, 20), theme.panelInset);
    SceneObject* band = kit::Panel(*card, "Band", kit::Place::Top({1040, 120}, 0), theme.header);
    Line(*band, "Title", "CONFIRM PURCHASE", kit::TextRole::Title, kit::Place::Fill(20));
    // The rows are spaced so that none overlaps the next: 140 + 50 = 190 ends before 210, 210 + 90
    // = 300 before 310, and 310 + 90 = 400 before 420.
    Line(*card, "Store", "Desktop sandbox store", kit::TextRole::Muted, kit::Place::Top({960, 50}, 140));
    Line(*card, "Product", request.title.empty() ? request.productId : request.title, kit::TextRole::Heading,
         kit::Place::Top({960, 90}, 210))
        ->SetFontSize(56);
    ui::Text* price =
        Line(*card, "Price", request.priceText, kit::TextRole::Value, kit::Place::Top({960, 90}, 310));
    price->SetFontSize(64);
    price->SetColor(theme.positive);
    Line(*card, "Note",
         "This is a test purchase: no money is charged.\nThe gold is credited by the game's server.",
         kit::TextRole::Body, kit::Place::Top({960, 120}, 420));

    // The buttons capture a handle, not the raw pointer, and check it on each click, so a click
    // after the sheet has gone does nothing.
    Handle<PurchaseSheet> h(sheet);
    kit::Place left = kit::Place::Bottom({420, 120}, 50);
    // Shifts of 240 either way put the buttons 480 apart; at 420 wide, that leaves a gap of 60.
    left.position.x = -240.0f;
    kit::Place right = left;
    right.position.x = 240.0f;
    kit::MakeButton(*card, "Cancel", "CANCEL", kit::ButtonRole::Secondary, left)
        ->onClick.AddListener(
            [h]
            {
                if (PurchaseSheet* s = h.Get())
                    s->OnClickCancel();
            });
    kit::MakeButton(*card, "Buy", "BUY", kit::ButtonRole::Positive, right)
        ->onClick.AddListener(
            [h]
            {
                if (PurchaseSheet* s = h.Get())
                    s->OnClickBuy();
            });
}

void PurchaseSheet::Answer(bool buy)
{
    std::function<void(bool)> answer = std::move(m_answer);
    // A moved-from std::function has no specified content, so it is emptied explicitly; a second
    // Answer then calls nothing.
    m_answer = nullptr;
    if (s_current.Get() == this)
        s_current = Handle<PurchaseSheet>();
    SceneObject::Destroy(&GetSceneObject());
    // Called last and from the local copy: the callback may open another sheet, which must find
    // s_current already cleared, and no member is touched after Destroy.
    if (answer)
        answer(buy);
}
} // namespace zorvo
