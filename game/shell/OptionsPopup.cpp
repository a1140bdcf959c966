/*
 * Builds the options popup in code: a framed card with a settings tab and a support tab, their
 * widgets, and the callbacks that lead to OptionMgr, Popup_Support, Popup_OptionSupport and
 * PopupCtrl. MakeOptionPopup keeps the root inactive while it builds, stores the widgets in the
 * components' public handles, picks the first tab and then activates the root. The helpers above
 * it place rows, sliders and switches from fixed sizes. Callbacks bound to a component hold a
 * Handle to it instead of a raw pointer, so one that fires after the component is gone does
 * nothing.
 */
#include "game/shell/OptionsPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/PopupFrame.h"
#include "game/core/ui/ScreenKit.h"
#include "game/shell/OptionMgr.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/Popup_OptionSupport.h"
#include "game/shell/Popup_Support.h"

#include <functional>
#include <string>

namespace zorvo
{
namespace
{
constexpr float kRowHeight = 150.0f;

// Across the whole width of the parent, its top y below the parent's top.
kit::Place Band(float y, float height)
{
    // Both anchors sit on the parent's top edge and the width delta is 0, so the band is as wide
    // as its parent. Positions grow upwards, hence the minus sign.
    return kit::Place{glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(0.5f, 1.0f),
                      glm::vec2(0.0f, -y), glm::vec2(0.0f, height)};
}

// One of the two tab slots at the top of the body.
kit::Place TabSlot(int i)
{
    const float x0 = i == 0 ? 0.0f : 0.5f;
    // Each slot is half the body wide less 40, then moved 10 towards the middle. In a body 900
    // wide, slot 0 runs from 30 to 440 and slot 1 from 460 to 870, which leaves a gap of 20. Both
    // end 120 below the top.
    return kit::Place{glm::vec2(x0, 1.0f), glm::vec2(x0 + 0.5f, 1.0f), glm::vec2(0.5f, 1.0f),
                      glm::vec2(i == 0 ? 10.0f : -10.0f, -20.0f), glm::vec2(-40.0f, 100.0f)};
}

// Binds a button to a member function without arguments. The lambda copies the handle and the
// method pointer, so it depends on no local of the caller, and it looks the target up again at
// each click.
template <class C> void OnClick(ui::Button* button, C* target, void (C::*method)())
{
    Handle<C> h(target);
    button->onClick.AddListener(
        [h, method]
        {
            if (C* c = h.Get())
                (c->*method)();
        });
}

// One settings row: its caption on the left; the control goes into the returned area on the right.
SceneObject* Row(SceneObject& page, const char* name, const char* caption, int index)
{
    // Rows are 150 high with a gap of 16: index 0 starts at 0, index 1 at 166 and index 4 at 664.
    // Two rows with the same index would overlap.
    SceneObject* row = kit::Panel(page, name, Band(index * (kRowHeight + 16), kRowHeight), kit::Theme().row);
    ui::Text* label =
        kit::Label(*row, "Caption", caption, kit::TextRole::Heading, kit::Place::Left({300, 80}, 36));
    label->SetAlignment(ui::TextAnchor::MiddleLeft);
    return kit::Widget(*row, "Control", kit::Place::Right({500, kRowHeight}, 30));
}

// A track with a fill and a round handle, 0..1.
ui::Slider* MakeSlider(SceneObject& parent, const char* name, const kit::Place& place)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* o = kit::Widget(parent, name, place);
    SceneObject* track = kit::Panel(*o, "Track", kit::Place::Fill(0, 0, 18, 18), theme.panelInset);
    // Track, fill and disc ignore raycasts so that a press anywhere on the slider reaches the
    // image on its own object.
    track->GetComponent<ui::Image>()->SetRaycastTarget(false);
    SceneObject* fill = kit::Panel(*track, "Fill", kit::Place::Fill(4), theme.primary);
    fill->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // Inset at both ends, so the 56 wide handle has some room when it stands at 0 or 1.
    SceneObject* handleArea = kit::Widget(*o, "HandleArea", kit::Place::Fill(20, 20, 12, 12));
    // The handle's anchors span the area's height: its own height adds nothing.
    SceneObject* handle = kit::Widget(*handleArea, "Handle", kit::Place::Center({56, 0}));
    auto* disc = handle->AddComponent<ui::Image>();
    disc->SetTexture(kit::DiscPicture());
    disc->SetColor(theme.text);
    disc->SetRaycastTarget(false);
    auto* hit = o->AddComponent<ui::Image>(); // the slider's own rect takes the presses
    hit->SetColor(render::Color(0.0f));
    auto* slider = o->AddComponent<ui::Slider>();
    slider->SetRange(0.0f, 1.0f);
    slider->SetFillRect(&ui::RectOf(*fill));
    slider->SetHandleRect(&ui::RectOf(*handle));
    return slider;
}

// The parts of a switch that the caller must store in OptionMgr or wire up. The scene objects own
// them; these are plain pointers for use during the build.
struct Switch
{
    ui::Slider* slider = nullptr;
    ui::Text* on = nullptr;
    ui::Text* off = nullptr;
    ui::Button* tap = nullptr;
};

// A two-position slider (0 off, 1 on) that a tap flips, with its ON and OFF labels.
Switch MakeSwitch(SceneObject& parent, const char* name)
{
    Switch s;
    SceneObject* o = kit::Widget(parent, name, kit::Place::Right({300, 80}, 0));
    s.slider = MakeSlider(*o, "Slider", kit::Place::Right({150, 80}, 0));
    // Whole numbers within the 0 to 1 range leave just two positions.
    s.slider->SetWholeNumbers(true);
    // Dragging is off, because a switch must change through its click handler, which stores the
    // value or asks the server first.
    s.slider->SetInteractable(false);
    s.on = kit::Label(*o, "On", "ON", kit::TextRole::Value, kit::Place::Left({130, 80}, 0));
    // Shares the ON label's place. OptionMgr::ShowSwitch activates one of the two and hides the
    // other.
    s.off = kit::Label(*o, "Off", "OFF", kit::TextRole::Muted, kit::Place::Left({130, 80}, 0));
    s.on->SetAlignment(ui::TextAnchor::MiddleCenter);
    s.off->SetAlignment(ui::TextAnchor::MiddleCenter);
    // Added last and filling the whole switch, so a tap on the label works as well as one on the
    // slider.
    auto* tapArea = kit::Widget(*o, "Tap", kit::Place::Fill());
    tapArea->AddComponent<ui::Image>()->SetColor(render::Color(0.0f));
    s.tap = tapArea->AddComponent<ui::Button>();
    return s;
}

// Creates the five settings rows and stores each control in its OptionMgr handle. OptionMgr skips
// empty handles silently, so a control left out here would show no stored value and raise no
// error.
void BuildSettings(SceneObject& page, OptionMgr& options)
{
    SceneObject* quality = Row(page, "Graphics", "Graphics", 0);
    // The order of the entries is part of the stored data: the chosen index goes to OptionMgr as
    // the quality, so "High" must stay 0 and "Low" 2.
    ui::Dropdown* dropdown =
        kit::MakeDropdown(*quality, "Quality", {"High", "Middle", "Low"}, kit::Place::Right({360, 96}, 0));
    options.m_dropdownGraphicQuality = dropdown;
    Handle<OptionMgr> h(&options);
    dropdown->onValueChanged.AddListener(
        [h](int index)
        {
            if (OptionMgr* o = h.Get())
                o->OnValueChanged_GraphicQuality(index);
        });

    // Builds one volume row. It captures by reference, which is fine as it is called just within
    // this function; the slider's callback outlives it and so copies the handle and the method.
    // The minus and plus parameters have the same type, so swapped arguments would still compile.
    const auto volume = [&](const char* name, const char* caption, int index, Handle<ui::Slider>& field,
                            void (OptionMgr::*changed)(float), void (OptionMgr::*minus)(),
                            void (OptionMgr::*plus)())
    {
        SceneObject* row = Row(page, name, caption, index);
        // The control area is 500 wide: two buttons of 90 and a slider of 280 leave 20 free on
        // either side of the slider.
        ui::Slider* slider = MakeSlider(*row, "Slider", kit::Place::Center({280, 80}));
        field = slider;
        slider->onValueChanged.AddListener(
            [h, changed](float v)
            {
                if (OptionMgr* o = h.Get())
                    (o->*changed)(v);
            });
        OnClick(
            kit::MakeButton(*row, "Minus", "-", kit::ButtonRole::Secondary, kit::Place::Left({90, 90}, 0)),
            &options, minus);
        OnClick(
            kit::MakeButton(*row, "Plus", "+", kit::ButtonRole::Secondary, kit::Place::Right({90, 90}, 0)),
            &options, plus);
    };
    volume("Music", "Music", 1, options.m_sliderSoundBG, &OptionMgr::OnValueChanged_SoundBG,
           &OptionMgr::OnClick_SoundBGMinus, &OptionMgr::OnClick_SoundBGPlus);
    volume("Effects", "Effects", 2, options.m_sliderSoundFX, &OptionMgr::OnValueChanged_SoundFX,
           &OptionMgr::OnClick_SoundFXMinus, &OptionMgr::OnClick_SoundFXPlus);

    const Switch vibration = MakeSwitch(*Row(page, "Vibration", "Vibration", 3), "Switch");
    options.m_sliderVibration = vibration.slider;
    options.m_textVibration_On = vibration.on;
    options.m_textVibration_Off = vibration.off;
    OnClick(vibration.tap, &options, &OptionMgr::OnClick_Vibration);
    const Switch push = MakeSwitch(*Row(page, "Push", "Notifications", 4), "Switch");
    options.m_sliderPushAlarm = push.slider;
    options.m_textPushAlarm_On = push.on;
    options.m_textPushAlarm_Off = push.off;
    OnClick(push.tap, &options, &OptionMgr::OnClick_PushAlarm);
}

// Creates the support page: a panel of facts with a copy button, four link buttons and sign-out.
// The two fact texts start empty and are handed to Popup_Support through its fields.
void BuildSupport(SceneObject& page, Popup_Support& support)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* facts = kit::Panel(page, "Facts", Band(0, 230), theme.row);
    // Adds a caption with its value text at the same height and returns the value, so the caller
    // can keep it. The caption's object is named after the value's, with "Caption" added.
    const auto fact = [&](const char* name, const char* caption, float y)
    {
        kit::Label(*facts, std::string(name) + "Caption", caption, kit::TextRole::Muted,
                   kit::Place::TopLeft({36, y}, {300, 70}))
            ->SetAlignment(ui::TextAnchor::MiddleLeft);
        ui::Text* value =
            kit::Label(*facts, name, "", kit::TextRole::Value, kit::Place::TopLeft({300, y}, {320, 70}));
        value->SetAlignment(ui::TextAnchor::MiddleLeft);
        return value;
    };
    support.txGameVersion = fact("Version", "Version", 30);
    support.txAccountCode = fact("AccountCode", "Account", 120);
    OnClick(kit::MakeButton(*facts, "Copy", "COPY", kit::ButtonRole::Secondary,
                            kit::Place{glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f),
                                       glm::vec2(-36, -125), glm::vec2(190, 80)}),
            &support, &Popup_Support::OnClick_Copy);

    // Pairs a button's object name and caption with its handler, so a further link needs just one
    // more entry in the table.
    struct Link
    {
        const char* name;
        const char* caption;
        void (Popup_Support::*click)();
    };
    const Link links[] = {
        {"PrivacyPolicy", "PRIVACY POLICY", &Popup_Support::OnClick_PrivacyPolicy},
        {"TermsOfService", "TERMS OF SERVICE", &Popup_Support::OnClick_TermsOfService},
        {"Community", "COMMUNITY", &Popup_Support::OnClick_Community},
        {"CustomerSupport", "CUSTOMER SUPPORT", &Popup_Support::OnClick_CustomerSupport},
    };
    // The facts panel ends at 230, so the links start 40 below it. Each is 104 high with a step of
    // 124, so they stand at 270, 394, 518 and 642, and the loop leaves y at 766.
    float y = 270;
    for (const Link& link : links)
    {
        OnClick(kit::MakeButton(page, link.name, link.caption, kit::ButtonRole::Secondary, Band(y, 104)),
                &support, link.click);
        y += 124;
    }
    // The extra 20 puts this button at 786, 40 below the last link, to set it apart. The click
    // doesn't sign out; it asks for the SIGN_OUT popup. It captures nothing, so it needs no
    // handle.
    kit::MakeButton(page, "SignOut", "SIGN OUT", kit::ButtonRole::Danger, Band(y + 20, 104))
        ->onClick.AddListener([] { WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::SIGN_OUT}); });
}
} // namespace

SceneObject* MakeOptionPopup(SceneObject* parent)
{
    const kit::UiTheme& theme = kit::Theme();
    kit::PopupFrame frame = kit::MakePopupFrame(*parent, "Popup_Option", {960, 1420}, "OPTIONS", true);
    SceneObject* root = frame.root;
    // If the root were active, OptionMgr::OnEnable could run before BuildSettings has filled its
    // handles, and the widgets would miss their stored values.
    root->SetActive(false); // wired before its first enable
    auto* ctrl = root->AddComponent<PopupCtrl>();
    ctrl->m_bUseBackground = true;
    if (frame.closeButton)
        OnClick(frame.closeButton, ctrl, &PopupCtrl::Close);
    OnClick(kit::AddFooterButton(frame, "OK", "OK", kit::ButtonRole::Primary, 340), ctrl, &PopupCtrl::Close);

    auto* tabs = root->AddComponent<Popup_OptionSupport>();
    const char* tabNames[] = {"SETTINGS", "SUPPORT"};
    // The inset of 140 keeps the pages clear of the tab slots above them.
    SceneObject* pages = kit::Widget(*frame.body, "Pages", kit::Place::Fill(10, 10, 140, 10));
    for (int i = 0; i < 2; ++i)
    {
        // The coloured panel and the button take the same slot: one stands for the chosen tab, the
        // other is what the user presses to choose it.
        const kit::Place place = TabSlot(i);
        SceneObject* selected =
            kit::Panel(*frame.body, std::string("Tab") + tabNames[i], place, theme.primary);
        kit::Label(*selected, "Label", tabNames[i], kit::TextRole::Caption, kit::Place::Fill())
            ->SetAlignment(ui::TextAnchor::MiddleCenter);
        ui::Button* selectable = kit::MakeButton(*frame.body, std::string("Tab") + tabNames[i] + "Button",
                                                 tabNames[i], kit::ButtonRole::Secondary, place);
        Handle<Popup_OptionSupport> h(tabs);
        // i is copied, so each button keeps its own tab number after the loop has ended.
        selectable->onClick.AddListener(
            [h, i]
            {
                if (Popup_OptionSupport* t = h.Get())
                    t->TabChangeContent(i);
            });
        // The std::string makes this a comparison of text; two char pointers would compare
        // addresses.
        SceneObject* page = kit::Widget(
            *pages, tabNames[i] == std::string("SETTINGS") ? "Settings" : "Support", kit::Place::Fill());
        // The three lists run in parallel: index i must mean the same tab in each, and in
        // TabChangeContent(i).
        tabs->m_arrSelected.emplace_back(selected);
        tabs->m_arrSelectable.emplace_back(&selectable->GetSceneObject());
        tabs->m_arrDetail.emplace_back(page);
    }
    // Index 0 is the settings page and 1 the support page, following the order of tabNames.
    // Reordering the names means changing these indices too.
    SceneObject* settings = tabs->m_arrDetail[0].Get();
    SceneObject* supportPage = tabs->m_arrDetail[1].Get();
    auto* options = settings->AddComponent<OptionMgr>();
    BuildSettings(*settings, *options);
    auto* support = supportPage->AddComponent<Popup_Support>();
    BuildSupport(*supportPage, *support);
    // Chooses the settings tab before the popup is activated, so it opens on that page.
    tabs->TabChangeContent(0);
    root->SetActive(true);
    return root;
}
} // namespace zorvo
