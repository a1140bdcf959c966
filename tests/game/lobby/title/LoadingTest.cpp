// The loading screen's bar: its creep, a bar that never falls while the text follows the progress,
// and the full bar within 0.2 s before the screen goes.

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ui/ScreenKit.h"
#include "game/lobby/title/ZorvoUILoading.h"
#include "tests/support/RuntimeFixture.h"

namespace zorvo::test
{
namespace
{
// Builds a small loading screen by hand, a filled image and a label under one canvas, and feeds it
// progress events. The tests compare the bar's fill with the text, since the two part ways when
// progress falls. Time runs in frames of 1/50 s, which lets the creep, the final fill and the
// closing be checked at set moments.
class LoadingTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        canvas = SceneObject::Create("Loading");
        canvas->AddComponent<ui::Canvas>();
        // The canvas stays inactive until the bar and the label are assigned, so the component is
        // first switched on with both in place.
        canvas->SetActive(false);
        bar = kit::Widget(*canvas, "Bar", kit::Place::Fill())->AddComponent<ui::Image>();
        bar->SetType(ui::ImageType::Filled);
        text = kit::Label(*canvas, "Percent", "", kit::TextRole::Value, kit::Place::Fill());
        loading = canvas->AddComponent<ZorvoUILoading>();
        loading->imageProgress = bar;
        loading->textProgress = text;
        canvas->SetActive(true);
    }
    std::string Text() const { return text->GetText(); }
    // Frames of 1/50 s.
    void Seconds(double s) { Step(static_cast<int>(s * 50.0 + 0.5), 0.02); }

    SceneObject* canvas = nullptr;
    ui::Image* bar = nullptr;
    ui::Text* text = nullptr;
    ZorvoUILoading* loading = nullptr;
};

TEST_F(LoadingTest, TheBarNeverFallsWhileTheTextFollowsTheProgress)
{
    EXPECT_EQ(Text(), "0%");
    WyEventListener::Broadcast("EVENT_LOADING_PROGRESS", {0.3f});
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.3f);
    EXPECT_EQ(Text(), "30%");
    WyEventListener::Broadcast("EVENT_LOADING_PROGRESS", {0.2f});
    EXPECT_FLOAT_EQ(bar->GetFillAmount(), 0.3f) << "the bar stays";
    EXPECT_EQ(Text(), "20%") << "the text follows";
    WyEventListener::Broadcast("EVENT_LOADING_PROGRESS", {0.995f});
    EXPECT_EQ(Text(), "100%");
    // Whole percentages, halves to the even one.
    EXPECT_EQ(ZorvoUILoading::Percent(0.125f), 12);
    // 37.5 goes up to 38 while 12.5 goes down to 12, since both ties go to the even number.
    // Progress above 1 is held at 100.
    EXPECT_EQ(ZorvoUILoading::Percent(0.375f), 38);
    EXPECT_EQ(ZorvoUILoading::Percent(2.0f), 100);
}

TEST_F(LoadingTest, WithNoNewsTheBarCreepsToHalfThenFillsWithinAFifthOfASecondAndGoes)
{
    // The creep is a tenth of the bar per second: 0.2 after 2 s and 0.5 after 5 s. The next wait
    // ends at 6 s, one second past the stop.
    Seconds(2.0);
    EXPECT_NEAR(bar->GetFillAmount(), 0.2f, 0.01f);
    EXPECT_EQ(Text(), "20%");
    Seconds(4.0);
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 1e-4f) << "five seconds of creep, then it stays";
    EXPECT_EQ(Text(), "50%");

    WyEventListener::Broadcast("EVENT_LOADING_PROGRESS_FULL");
    Seconds(0.1);
    EXPECT_NEAR(bar->GetFillAmount(), 0.5f, 0.01f) << "a tenth of a second in: half, as it was";
    Seconds(0.1);
    EXPECT_NEAR(bar->GetFillAmount(), 1.0f, 1e-4f);
    EXPECT_EQ(Text(), "100%");
    EXPECT_TRUE(canvas->ActiveSelf());
    // Six frames, not five, bring the time since the event to 0.32 s, clearly past the 0.3 s at
    // which the screen goes.
    Seconds(0.12);
    EXPECT_FALSE(canvas->ActiveSelf()) << "gone 0.3 s after the event";

    // Shown again, it starts over.
    canvas->SetActive(true);
    // Switching the object on is enough to reset it; no event is sent first.
    EXPECT_EQ(bar->GetFillAmount(), 0.0f);
    EXPECT_EQ(Text(), "0%");
}
} // namespace
} // namespace zorvo::test
