/*
 * Drives toggle, slider, input field, animation and text widgets on the fixture's canvas and
 * checks the state they end up in. Pointer and typing input goes through the driver, while
 * Backspace and Return go straight to the UI system. Listeners record into locals captured by
 * reference, so a test can tell a reported change from a silent one. Positions are canvas units
 * that Px halves into window pixels.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIAnimation.h"
#include "tests/engine/ui/UiFixture.h"

#include <vector>

namespace zorvo::ui::test
{
namespace
{
class WidgetTest : public UiTest
{
};

TEST_F(WidgetTest, ToggleFlipsShowsItsCheckAndReports)
{
    SceneObject* o = Panel("Sound", canvas, {540, 960}, {100, 100});
    auto* toggle = o->AddComponent<Toggle>();
    SceneObject* check = CreateWidget("Check", o);
    toggle->SetCheckmark(check);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // The check matches the off state as soon as it is assigned, before any click.
    EXPECT_FALSE(check->ActiveSelf());
    driver->Click("Sound");
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    driver->Click("Sound");
    toggle->SetIsOn(true, false); // silent
    // Two clicks gave true, then false. The silent SetIsOn adds no third entry, although it still
    // shows the check again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->ActiveSelf());
}

TEST_F(WidgetTest, SliderFollowsThePointerAlongItsDirection)
{
    SceneObject* o = Panel("Volume", canvas, {540, 960}, {800, 60});
    auto* slider = o->AddComponent<Slider>();
    SceneObject* fill = CreateWidget("Fill", o);
    slider->SetFillRect(&RectOf(*fill));
    slider->SetRange(0, 10);
    float last = -1;
    slider->onValueChanged.AddListener([&](float v) { last = v; });
    ui->UpdateLayout();
    // Press at a quarter of the track: value 2.5; the fill covers the left quarter.
    driver->ClickAt(Px({140 + 200, 960}));
    // The track is 800 wide around 540, so it runs from 140 to 940. A press at 340 is 200 / 800 =
    // 0.25 of it, and 0.25 of the range 0 to 10 is 2.5.
    EXPECT_NEAR(slider->GetValue(), 2.5f, 1e-3f);
    EXPECT_EQ(last, slider->GetValue());
    EXPECT_NEAR(RectOf(*fill).GetAnchorMax().x, 0.25f, 1e-4f);
    // Dragged past the end: clamped to max.
    driver->DragAt(Px({540, 960}), Px({1100, 960}), 4);
    // The drag starts on the track and ends at 1100, beyond its right end at 940, so the slider
    // keeps following a pointer that has left it.
    EXPECT_FLOAT_EQ(slider->GetValue(), 10.0f);
    slider->SetDirection(SliderDirection::RightToLeft);
    slider->SetWholeNumbers(true);
    driver->ClickAt(Px({140 + 280, 960})); // 35 % from the left: 65 % from the right
    // 65 % of 10 is 6.5, which whole numbers turn into 7. The fill now grows from the right, so
    // its left anchor is 1 - 0.7 = 0.3.
    EXPECT_FLOAT_EQ(slider->GetValue(), 7.0f);
    EXPECT_NEAR(RectOf(*fill).GetAnchorMin().x, 0.3f, 1e-4f);
}

TEST_F(WidgetTest, InputFieldTakesTypingWithinItsLimit)
{
    SceneObject* o = Panel("Name", canvas, {540, 960}, {600, 100});
    auto* field = o->AddComponent<InputField>();
    SceneObject* label = CreateWidget("Label", o);
    auto* text = label->AddComponent<Text>();
    SceneObject* placeholder = CreateWidget("Placeholder", o);
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetCharacterLimit(5);
    std::vector<std::string> ended;
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    driver->Type("ignored"); // nothing focused
    EXPECT_EQ(field->GetText(), "");
    driver->Click("Name");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(ui->GetSelected(), o);
    driver->Type("Zo\xC3\xABrvo!"); // the limit counts characters, not bytes
    // Seven characters were typed in eight bytes. The five kept ones take six bytes, because the
    // third needs two in UTF-8.
    EXPECT_EQ(field->GetText(), "Zo\xC3\xABrv");
    EXPECT_EQ(text->GetText(), field->GetText());
    EXPECT_FALSE(placeholder->ActiveSelf());
    ui->HandleKey(UiKey::Backspace);
    ui->HandleKey(UiKey::Backspace);
    EXPECT_EQ(field->GetText(), "Zo\xC3\xAB");
    ui->HandleKey(UiKey::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo\xC3\xAB"}));

    // A press anywhere else ends the edit too.
    field->SetContentType(InputContentType::IntegerNumber);
    // Removes the text of the first edit, so that only the digits typed next are in the field.
    field->SetText("");
    driver->Click("Name");
    driver->Type("-4a2-");
    // The leading minus is accepted; the letter and the second minus are dropped without ending
    // the edit.
    EXPECT_EQ(field->GetText(), "-42");
    driver->ClickAt(Px({100, 100}));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended.back(), "-42");
    EXPECT_TRUE(placeholder->ActiveSelf() == false);
}

TEST_F(WidgetTest, AnimationClipsReportStateLengthAndPlayback)
{
    SceneObject* popup = CreateWidget("Popup", canvas, {600, 400});
    // Inactive before the component is added, so nothing plays until the SetActive(true) below.
    popup->SetActive(false);
    auto* anim = popup->AddComponent<UIAnimation>();
    AddAppearClips(*anim, 0.3f);
    EXPECT_EQ(anim->GetCurrentStateName(), "");
    popup->SetActive(true); // the default clip plays on enable
    EXPECT_TRUE(anim->IsInState("Appear"));
    EXPECT_TRUE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.3f);
    // The first key is applied on enable, before a frame has run. The test adds no CanvasGroup
    // itself and relies on the calls above having provided one.
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
    // 20 frames of 0.02 s are 0.4 s, past the 0.3 s clip.
    Step(20);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_TRUE(anim->IsInState("Appear")); // the state stays after the clip
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 1.0f);
    EXPECT_EQ(popup->GetTransform().GetLocalScale(), glm::vec3(1.0f));

    EXPECT_TRUE(anim->Play("DisAppear"));
    Step(5); // 0.1 s
    EXPECT_NEAR(anim->GetNormalizedTime(), 1.0f / 3.0f, 1e-3f);
    EXPECT_LT(popup->GetComponent<CanvasGroup>()->GetAlpha(), 1.0f);
    EXPECT_FALSE(anim->Play("Missing"));
    // A failed Play leaves the running clip in place.
    EXPECT_TRUE(anim->IsInState("DisAppear"));
    anim->Finish();
    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->GetAlpha(), 0.0f);
}

TEST_F(WidgetTest, TextMeasuresWithoutFonts)
{
    SceneObject* o = CreateWidget("Label", canvas, {300, 50});
    auto* text = o->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetWrap(false);
    text->SetText("abcdef");
    // Without a font a character counts as 20 units here, half the font size, and a line as 40: 6
    // x 20 = 120.
    EXPECT_EQ(text->GetPreferredSize(), glm::vec2(120, 40));
    text->SetWrap(true);
    text->SetText(std::string(20, 'x')); // 400 units: two lines at 300
    EXPECT_EQ(text->GetPreferredSize(), glm::vec2(300, 80));
    EXPECT_FALSE(text->IsRaycastTarget()); // labels never swallow clicks
}
} // namespace
} // namespace zorvo::ui::test
