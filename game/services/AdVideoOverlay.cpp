/*
 * Builds the simulated video's widgets in code, counts its time down and reports how it went. Show
 * creates the canvas and the component, hands over the request and the answers, and keeps handles
 * to the three widgets that change. From then on Update lowers the remaining time and Refresh
 * draws it, until the end is reported once. The overlay then stays up until OnClickClose destroys
 * it and reports the close.
 */
#include "game/services/AdVideoOverlay.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/ScreenKit.h"
#include "game/core/ui/UiTheme.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(AdVideoOverlay)

namespace
{
Handle<AdVideoOverlay> s_current;

ui::Text* Line(SceneObject& parent, const char* name, const std::string& text, kit::TextRole role,
               const kit::Place& place)
{
    ui::Text* t = kit::Label(parent, name, text, role, place);
    t->SetAlignment(ui::TextAnchor::MiddleCenter);
    t->SetWrap(true);
    return t;
}
} // namespace

AdVideoOverlay* AdVideoOverlay::Current()
{
    return s_current.Get();
}

void AdVideoOverlay::Show(const platform::AdVideoRequest& request, platform::AdVideoAnswers answers)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* canvas = SceneObject::Create(kObjectName);
    // Keeps the overlay, and the answers it still owes, through a scene change while the video
    // runs.
    Runtime::Current().KeepAcrossLoads(*canvas);
    canvas->AddComponent<ui::CanvasScaler>();
    canvas->AddComponent<ui::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* overlay = canvas->AddComponent<AdVideoOverlay>();
    overlay->m_request = request;
    overlay->m_answers = std::move(answers);
    // A negative length counts as zero and so ends at once, at the bottom of Show.
    overlay->m_remaining = std::max(0.0f, request.seconds);
    s_current = overlay;

    SceneObject* black = kit::Widget(*canvas, "Black", kit::Place::Fill());
    black->AddComponent<ui::Image>()->SetColor(render::Color(0.0f, 0.0f, 0.0f, 0.94f));

    // The "video": a wide screen with a play mark and the sponsor line.
    SceneObject* screen =
        kit::Panel(*canvas, "Screen", kit::Place::Center({1000, 1100}, {0, 40}), theme.panel);
    SceneObject* picture = kit::Panel(*screen, "Picture", kit::Place::Top({920, 520}, 40), theme.header);
    SceneObject* play = kit::Widget(*picture, "Play", kit::Place::Center({200, 200}));
    auto* disc = play->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(render::Color(1.0f, 1.0f, 1.0f, 0.9f));
    ui::Text* mark = Line(*play, "Mark", "\xE2\x96\xB6", kit::TextRole::Title, kit::Place::Fill());
    mark->SetFontSize(100);
    mark->SetColor(theme.header);
    Line(*picture, "Sponsor", "SPONSORED VIDEO", kit::TextRole::Heading, kit::Place::Bottom({880, 60}, 16));
    Line(*screen, "Placement", "Watch to the end for your reward", kit::TextRole::Body,
         kit::Place::Top({920, 60}, 590));
    ui::Text* countdown =
        Line(*screen, "Countdown", "", kit::TextRole::Title, kit::Place::Top({920, 150}, 670));
    countdown->SetFontSize(110);
    ui::Text* status = Line(*screen, "Status", "", kit::TextRole::Muted, kit::Place::Top({920, 60}, 830));
    SceneObject* track = kit::Panel(*screen, "Track", kit::Place::Top({860, 36}, 920), theme.panelInset);
    auto* fill = kit::Widget(*track, "Fill", kit::Place::Fill(4))->AddComponent<ui::Image>();
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(render::FillMethod::Horizontal);
    fill->SetColor(theme.positive);
    fill->SetRaycastTarget(false);
    overlay->m_countdown = countdown;
    overlay->m_status = status;
    overlay->m_fill = fill;

    // The button holds a handle, not the pointer, so a click that arrives after the overlay is
    // gone does nothing.
    Handle<AdVideoOverlay> h(overlay);
    kit::MakeButton(*canvas, "Close", "\xE2\x9C\x95", kit::ButtonRole::Secondary,
                    kit::Place{glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(-30.0f, -30.0f),
                               glm::vec2(110.0f, 110.0f)})
        ->onClick.AddListener(
            [h]
            {
                if (AdVideoOverlay* o = h.Get())
                    o->OnClickClose();
            });
    // Countdown and status were made with empty texts; this fills them before the first Update.
    overlay->Refresh();
    // The ended answer can therefore run before Show returns to its caller.
    if (overlay->m_remaining <= 0.0f)
        overlay->Update(); // a zero-second video ends at once
}

void AdVideoOverlay::Update()
{
    // Ensures that the end is reported only once, although the overlay goes on being updated until
    // it is closed.
    if (m_ended)
        return;
    // The paused query is optional; without one the countdown runs on without waiting.
    const bool paused = m_request.paused && m_request.paused();
    if (!paused)
        m_remaining = std::max(0.0f, m_remaining - Runtime::Current().GetClock().UnscaledDeltaTime());
    if (m_remaining <= 0.0f)
    {
        // Set before Refresh, which picks its texts by this flag, and before the answer, whose
        // receiver may ask HasEnded.
        m_ended = true;
        Refresh();
        if (m_answers.ended)
            m_answers.ended();
        return;
    }
    Refresh();
}

void AdVideoOverlay::Refresh()
{
    // Rounded up, so 2.3 seconds left read as 3 and the number does not reach 0 while time
    // remains.
    const int whole = static_cast<int>(std::ceil(m_remaining));
    if (ui::Text* t = m_countdown.Get())
        t->SetText(m_ended ? std::string("\xE2\x9C\x93") : std::to_string(whole));
    if (ui::Text* t = m_status.Get())
        t->SetText(m_ended ? "Reward earned! Close the video to collect it."
                           : "Reward in " + std::to_string(whole) + (whole == 1 ? " second" : " seconds") +
                                 " - closing now gives no reward");
    // The share already played: with 7.5 of 30 seconds left, 1 - 0.25 fills 0.75 of the bar. A
    // length of zero shows a full bar instead of dividing by zero.
    if (ui::Image* f = m_fill.Get())
        f->SetFillAmount(m_request.seconds > 0.0f ? 1.0f - m_remaining / m_request.seconds : 1.0f);
}

void AdVideoOverlay::OnClickClose()
{
    // Moved to a local because the closed answer is called after the object is given up for
    // destruction, when members must no longer be used. Emptying m_answers keeps a second click
    // from reporting the close again.
    platform::AdVideoAnswers answers = std::move(m_answers);
    m_answers = {};
    // Cleared only if it still means this overlay, so closing an older one does not hide a newer
    // one from Current.
    if (s_current.Get() == this)
        s_current = Handle<AdVideoOverlay>();
    SceneObject::Destroy(&GetSceneObject());
    if (answers.closed)
        answers.closed();
}
} // namespace zorvo
