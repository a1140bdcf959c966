// The in-match tool tips within their limits, the pin-box tip following its box, the oil-zone
// overlay's fade and the pull arrows' running light.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/GameRandom.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenComponent.h"
#include "engine/ui/Graphic.h"
#include "game/ingame_ui/IngameTooltipMgr.h"
#include "game/ingame_ui/ToolTipCtrl_PinBox.h"
#include "game/ingame_ui/VisualizeCtrl.h"
#include "game/ingame_ui/ZorvoUIPullArrow.h"
#include "game/match/items/ItemBoxCtrl.h"
#include "game/match/items/ItemBoxMgr.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
using B = eTOOLTIP_BUTTON;

// The tests here share one pattern: Counts writes the stored showings, Check raises the check
// event and reads back which tips are up, and Run lets time pass for stays and fades. Pin boxes
// and the overlay's sheet are made by the tests that need them.
class Aids : public test::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // A fixed seed makes draws from GameRandom repeat from run to run, so a tally of random
        // picks comes out the same each time.
        platform::GameRandom::Seed(7);
    }
    PrefsMgr& Prefs() const { return PrefsMgr::Instance(); }
    // The four tip arguments are showings already used up. pinBox defaults to 1, which keeps the
    // pin-box tip out of the tests that are about the other tips.
    void Counts(int step, int oil, int bowl, int glove, int shoes, int pinBox = 1)
    {
        Prefs().SetInt(PrefsMgr::strTutorialStep, step);
        Prefs().SetInt(PrefsMgr::strToolTip_Oilzone, oil);
        Prefs().SetInt(PrefsMgr::strToolTip_BowlChange, bowl);
        Prefs().SetInt(PrefsMgr::strToolTip_Glove, glove);
        Prefs().SetInt(PrefsMgr::strToolTip_Shoes, shoes);
        Prefs().SetInt(PrefsMgr::strToolTip_PinBox, pinBox);
    }
    // The tips shown after a check, as letters: O, B, G, S.
    std::string Check()
    {
        // The tips are read right after the event, with no step between, so they must become
        // active inside the event's handler.
        Raise("EVENT_INGAME_TOOLTIP_CHECK_CONDITION");
        std::string shown;
        // The letters come out in this fixed order, so an expected string has to follow it: "BS",
        // not "SB".
        for (const auto& [path, letter] : {std::pair{"Tips/Oilzone", 'O'}, std::pair{"Tips/BowlChange", 'B'},
                                           std::pair{"Tips/Glove", 'G'}, std::pair{"Tips/Shoes", 'S'}})
            if (Shown(path))
                shown += letter;
        return shown;
    }
    // A pin box standing on the lane at position.
    SceneObject* PinBoxAt(const glm::vec3& position)
    {
        // Each call makes a manager of its own that lists just this box. The box is returned so
        // that a test can move it later.
        auto* boxes = SceneObject::Create("ItemBoxMgr")->AddComponent<ItemBoxMgr>();
        SceneObject* box = SceneObject::Create("ItemBox");
        box->GetTransform().SetPosition(position);
        boxes->m_listItemBox.emplace_back(box->AddComponent<ItemBoxCtrl>());
        return box;
    }
};

// The limit is 5 showings. In the first row the oil-zone count is 4, so the tip shows once more
// and the count becomes 5; the ball-change count is already 5, so that tip stays away.
TEST_F(Aids, EachTipShowsWithinItsLimitAndOnlyAfterTheFirstTutorials)
{
    struct Case
    {
        LM::Mode mode;
        int step, oil, bowl, glove, shoes;
        const char* shown;
        // The stored counts after the check. A tip that did not show must leave its count alone,
        // as in the third row, where oil stays 0.
        int oilAfter, gloveAfter;
    };
    // Where two tips of a pair could compete, one is preset to 5, so the random pick has a single
    // candidate and the expected string is certain.
    const Case cases[] = {
        {LM::Mode::TRAIN, 2, 4, 5, 0, 0, "O", 5, 0},   // training never has the glove or shoes
        {LM::Mode::TRAIN, 2, 5, 5, 0, 0, "", 5, 0},    // both used up
        {LM::Mode::TRAIN, 1, 0, 0, 0, 0, "", 0, 0},    // first-run tutorials still to do
        {LM::Mode::SINGLE, 3, 4, 5, 0, 5, "O", 5, 0},  // nor a game against the computer
        {LM::Mode::PVP, 2, 5, 5, 4, 5, "G", 5, 5},     // 1-vs-1: the glove
        {LM::Mode::SPARE, 2, 5, 5, 5, 4, "S", 5, 5},   // spare mode: the shoes
        {LM::Mode::STRIKE, 9, 5, 0, 5, 0, "BS", 5, 5}, // one of each pair
        {LM::Mode::PVP, 0, 0, 0, 0, 0, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        Play(c.mode, 10);
        Counts(c.step, c.oil, c.bowl, c.glove, c.shoes);
        EXPECT_EQ(Check(), c.shown) << static_cast<int>(c.mode) << " step " << c.step;
        EXPECT_EQ(Prefs().GetInt(PrefsMgr::strToolTip_Oilzone), c.oilAfter);
        EXPECT_EQ(Prefs().GetInt(PrefsMgr::strToolTip_Glove), c.gloveAfter);
        // The tip is sent away and given time to fade, or the next row would read it as shown.
        Raise("EVENT_INGAME_TOOLTIP_DISAPPEAR");
        Run(0.4f);
    }
    // "ToolTip_Oilzone" 4 and "ToolTip_BowlChange" 5: shown once more, then never.
    Play(LM::Mode::TRAIN, 10);
    // The first check raises oil from 4 to 5. The counts are not written again before the second
    // check, so that one meets the limit.
    Counts(2, 4, 5, 0, 0);
    EXPECT_EQ(Check(), "O");
    Run(3.5f);
    EXPECT_EQ(Check(), "") << "its count reached the limit";
}

// The pairs are oil zone with ball change, and glove with shoes. A check shows one tip of each
// pair, picked at random.
TEST_F(Aids, TwoEligibleTipsShareTheShowingsOnePerCheck)
{
    Play(LM::Mode::PVP, 10);
    int oil = 0, bowl = 0, glove = 0, shoes = 0;
    for (int i = 0; i < 200; ++i)
    {
        // Without this reset the counts would reach 5 after a few rounds and the picks would no
        // longer be between two eligible tips.
        Counts(2, 0, 0, 0, 0);
        const std::string shown = Check();
        ASSERT_EQ(shown.size(), 2u) << shown;
        oil += shown.find('O') != std::string::npos;
        bowl += shown.find('B') != std::string::npos;
        glove += shown.find('G') != std::string::npos;
        shoes += shown.find('S') != std::string::npos;
        Raise("EVENT_INGAME_TOOLTIP_DISAPPEAR");
        Run(0.3f);
    }
    EXPECT_EQ(oil + bowl, 200);
    EXPECT_EQ(glove + shoes, 200);
    // With even odds the expected count is 100 and the standard deviation about 7, so a margin of
    // 30 is over four deviations wide.
    for (const int n : {oil, bowl, glove, shoes})
        EXPECT_TRUE(n > 70 && n < 130) << n << " of 200";
}

TEST_F(Aids, ATipGoesAfterThreeSecondsOrWhenAimingStartsAndNeverAfterItsButtonIsUsed)
{
    Play(LM::Mode::TRAIN, 10);
    // The ball-change tip is at its limit and training has no glove or shoes tip, so only the
    // oil-zone tip can appear.
    Counts(2, 0, 5, 0, 0);
    EXPECT_EQ(Check(), "O");
    Run(2.5f);
    EXPECT_TRUE(Shown("Tips/Oilzone"));
    // 3.5 s in total: the three seconds of the stay, plus room for the fade.
    Run(1.0f);
    EXPECT_FALSE(Shown("Tips/Oilzone"));

    EXPECT_EQ(Check(), "O");
    Raise("EVENT_INGAME_TOOLTIP_DISAPPEAR");
    Run(0.3f);
    EXPECT_FALSE(Shown("Tips/Oilzone"));

    // The oil-zone button: the overlay counts the press as a use, and the tip is gone for good.
    SceneObject* sheet = SceneObject::Create("Overlay");
    sheet->AddComponent<render::MeshRenderer>()->SetSharedMaterial(std::make_shared<render::Material>());
    sheet->AddComponent<VisualizeCtrl>();
    // The third showing brings the count to 3. The 5 expected after the press therefore comes from
    // the press, not from counting showings.
    EXPECT_EQ(Check(), "O");
    Raise("EVENT_ON_CLICK_SHOW_OILZONE");
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strToolTip_Oilzone), 5);
    Run(0.3f);
    EXPECT_FALSE(Shown("Tips/Oilzone"));
    EXPECT_EQ(Check(), "");
    // Other values are no button of a tip; with a higher limit, a used button's tip still stays away.
    Raise("EVENT_TOOLTIP_BUTTON_CLICKED", {static_cast<B>(7)});
    // With the limit at 8, both tips at 5 would be eligible again. The oil-zone press that follows
    // rules its tip out under the new limit, which leaves only B.
    Canvas().Find("Tips")->GetComponent<IngameTooltipMgr>()->m_iMaxCountDisplayTooltip = 8;
    Raise("EVENT_TOOLTIP_BUTTON_CLICKED", {B::OILZONE});
    EXPECT_EQ(Check(), "B");
}

TEST_F(Aids, TheOilZoneOverlayFadesInHoldsAndFadesOut)
{
    SceneObject* sheet = SceneObject::Create("Overlay");
    sheet->AddComponent<render::MeshRenderer>()->SetSharedMaterial(std::make_shared<render::Material>());
    auto* overlay = sheet->AddComponent<VisualizeCtrl>();
    // With these values a cycle runs 0.4 s up to alpha 0.5, holds for 1 s and takes 0.4 s down,
    // 1.8 s in all.
    overlay->m_fTargetAlpha = 0.5f;
    overlay->m_fDurationShowUp = 0.4f;
    overlay->m_fDurationShow = 1.0f;
    overlay->m_fDurationHide = 0.4f;
    Step();
    EXPECT_EQ(overlay->Alpha(), 0.0f);
    Raise("EVENT_ON_CLICK_SHOW_OILZONE");
    // Half of the 0.4 s fade-in gives half of 0.5, so 0.25.
    Run(0.2f);
    EXPECT_NEAR(overlay->Alpha(), 0.25f, 0.05f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0.5f);
    // Now 1.6 s after the press: the hold ended at 1.4 s, so the fade-out is under way.
    Run(1.0f);
    EXPECT_LT(overlay->Alpha(), 0.5f);
    Raise("EVENT_ON_CLICK_SHOW_OILZONE"); // a new press starts from the fade-in
    // A quarter of the fade-in from zero gives 0.125. Going on from the alpha at the moment of the
    // press would give more.
    Run(0.1f);
    EXPECT_NEAR(overlay->Alpha(), 0.125f, 0.05f);
    Run(2.5f);
    EXPECT_EQ(overlay->Alpha(), 0.0f);
}

TEST_F(Aids, ThePinBoxTipFollowsTheFirstBoxOfAOneVersusOneUntilTheRoll)
{
    render::Camera::SetScreenSize({1080.0f, 1920.0f});
    SceneObject* eye = SceneObject::Create("Camera");
    eye->AddComponent<render::Camera>();
    eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f}); // looking down +z at the origin
    Play(LM::Mode::PVP, 10);
    Counts(2, 5, 5, 5, 5, 0);
    // Only the event matters here: it starts the tip's wait for a box, and the letters are
    // ignored.
    Check();
    Run(1.0f);
    EXPECT_FALSE(Shown("PinBoxTip")) << "no box yet";
    // The box arrives after the check and no second check is raised, so the waiting tip has to
    // find it by itself.
    SceneObject* box = PinBoxAt({0.0f, 0.0f, 0.0f});
    Run(0.2f);
    ASSERT_TRUE(Shown("PinBoxTip"));
    EXPECT_FALSE(Shown("PinBoxTip/Root")) << "half a second after it shows";
    Run(0.5f);
    ASSERT_TRUE(Shown("PinBoxTip/Root"));
    const glm::vec3 centre = Canvas().Find("PinBoxTip/Root")->GetTransform().GetLocalPosition();
    // The origin lies on the camera's axis, so it projects to the centre of the screen, which is
    // zero in the tip's local position.
    EXPECT_NEAR(centre.x, 0.0f, 2.0f);
    EXPECT_NEAR(centre.y, 0.0f, 2.0f);
    box->GetTransform().SetPosition({1.0f, 1.0f, 0.0f});
    Run(0.1f);
    const glm::vec3 moved = Canvas().Find("PinBoxTip/Root")->GetTransform().GetLocalPosition();
    EXPECT_GT(moved.x, 20.0f);
    EXPECT_GT(moved.y, 20.0f);
    Raise("EVENT_GM_STATE_ENTER", {LM::State::ROLL});
    Run(0.1f);
    EXPECT_FALSE(Shown("PinBoxTip/Root")) << "the roll has started";

    // Once the player's ball has entered a box, or past the tutorials' steps, never again.
    for (const auto& [step, entered] : {std::pair{2, 1}, std::pair{3, 0}})
    {
        // The box from above still stands on the lane, so the tip's absence comes from the stored
        // values alone.
        Counts(step, 5, 5, 5, 5, entered);
        Check();
        Run(1.0f);
        EXPECT_FALSE(Shown("PinBoxTip")) << step << " " << entered;
    }
}

TEST_F(Aids, ThePullArrowsLightTwoAtATimeRunningThroughSix)
{
    SceneObject* column = Canvas().Find("PullArrow");
    ASSERT_NE(column, nullptr);
    column->SetActive(true);
    // Draws the column as text, Arrow1 first, with '#' for an alpha above 0.8.
    const auto lit = [&]
    {
        std::string out;
        for (int i = 1; i <= 6; ++i)
            out += Canvas().Find(("PullArrow/Arrow" + std::to_string(i)).c_str())
                               ->GetComponent<ui::Graphic>()
                               ->GetColor()
                               .a > 0.8f
                       ? '#'
                       : '.';
        return out;
    };
    Step(18); // 0.36 s in: the second arrow nearly bright
    EXPECT_EQ(lit(), "##....");
    // A step is 0.02 s, so this is 0.56 s. The lit pair moves on by one arrow every 0.2 s.
    Step(10);
    EXPECT_EQ(lit(), ".##...");
    // 68 steps make 1.36 s, which is 0.16 s into the second round: the pair wraps and lights the
    // sixth and first arrows.
    Step(40);
    EXPECT_EQ(lit(), "#....#") << "round again after 1.2 s";
    // No step runs between hiding, showing and reading, so the restart must happen on activation.
    column->SetActive(false);
    column->SetActive(true);
    EXPECT_EQ(lit(), "......") << "each showing starts over";
}
} // namespace
} // namespace zorvo
