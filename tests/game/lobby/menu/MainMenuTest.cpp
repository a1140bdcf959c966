// The bottom menu on a frame stepper: panels come after the menu's delays and the others go; clicks
// are ignored while the lobby changes screens; the ball item's marks; the icons and the selection
// background move on their fixed steps; a menu with missing panel templates still works.

#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/UIAnimation.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/lobby/menu/MainMenuIconCtrl.h"
#include "game/lobby/menu/MainMenuMgr.h"
#include "tests/support/RuntimeFixture.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace zorvo::test
{
// Drives the real MainMenuMgr and the icon controls in 0.02 s frames, by calling the button
// methods or broadcasting events, and checks what they raise, show and move. This listener writes
// down each event it hears as a short string, in order, so a test can compare a whole click with
// one list; Take hands the list over and empties it. The fixture feeds the menu through its static
// hooks, which read plain flags and counters, and supplies simple blocks as panel templates. The
// menu stays inactive until a test calls Enable, so settings changed before that call are the ones
// it starts with.
class MenuEar : public Component
{
    ZORVO_CLASS(MenuEar, Component)
public:
    std::vector<std::string> heard;
    void EVENT_UI_MENU_ICON_CLICKED(int item) { heard.push_back("item " + std::to_string(item)); }
    void EVENT_UI_ACTIVATE_BACKGROUND(int kind, float delay)
    {
        // to_string gives six decimals, so a delay of 1 reads "1.000000" and the first three
        // characters leave "1.0".
        heard.push_back("background " + std::to_string(kind) + " after " +
                        std::to_string(delay).substr(0, 3));
    }
    void EVENT_UI_OPEN_COMMON_POPUP_WITH_ID(int id) { heard.push_back("popup " + std::to_string(id)); }
    void EVENT_TUTORIAL_WAIT_UNTIL_GO_TO_NEXT_SEQUENCE(int step)
    {
        heard.push_back("tour wait " + std::to_string(step));
    }
    void EVENT_TUTORIAL_BUTTON_CLICKED(int step) { heard.push_back("tour click " + std::to_string(step)); }
    // The exchange leaves an empty list behind, so the next Take holds only what was raised in
    // between.
    std::vector<std::string> Take() { return std::exchange(heard, {}); }

protected:
    // Listens by the prefix "EVENT_". A handler carries the name of its event and is also listed
    // in the class info below, so hearing one more event takes both.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
// clang-format off
ZORVO_CLASS_INFO(MenuEar,
    ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED)
    ZORVO_HANDLER(EVENT_UI_ACTIVATE_BACKGROUND)
    ZORVO_HANDLER(EVENT_UI_OPEN_COMMON_POPUP_WITH_ID)
    ZORVO_HANDLER(EVENT_TUTORIAL_WAIT_UNTIL_GO_TO_NEXT_SEQUENCE)
    ZORVO_HANDLER(EVENT_TUTORIAL_BUTTON_CLICKED))
// clang-format on

namespace
{
using Strings = std::vector<std::string>;

// The five buttons, as plain functions.
using Click = void (*)(MainMenuMgr&);
// The lambdas capture nothing and so convert to plain function pointers, which lets the tests keep
// clicks in tables and loop over them.
const Click kBall = [](MainMenuMgr& m) { m.OnClick_MENU_BALL_ACTIVATE(); };
const Click kTune = [](MainMenuMgr& m) { m.OnClick_MENU_TUNE_ACTIVATE(); };
const Click kHome = [](MainMenuMgr& m) { m.OnClick_MENU_HOME_ACTIVATE(); };
const Click kPin = [](MainMenuMgr& m) { m.OnClick_MENU_PIN_ACTIVATE(); };
const Click kShop = [](MainMenuMgr& m) { m.OnClick_MENU_SHOP_ACTIVATE(); };

// A block as the lobby builds it: the appear control on a root that stays on, the clips on its
// "Content" child.
UIAppearCtrl* MakeBlock(const std::string& name, SceneObject* parent)
{
    SceneObject* root = SceneObject::Create(name, parent);
    // Shows looks this child up by its name. The root stays on throughout, so only the child tells
    // whether a block is visible.
    SceneObject* content = SceneObject::Create("Content", root);
    ui::AddAppearClips(*content->AddComponent<ui::UIAnimation>(), 0.25f);
    auto* appear = root->AddComponent<UIAppearCtrl>();
    appear->m_fDelayDeactive = 0.3f;
    return appear;
}

bool Shows(const Handle<UIAppearCtrl>& block)
{
    // A handle with nothing behind it counts as not showing, which lets Showing run over a menu
    // whose panels were never made.
    const UIAppearCtrl* appear = block.Get();
    SceneObject* content = appear ? appear->GetSceneObject().FindChild("Content") : nullptr;
    return content && content->ActiveInHierarchy();
}

// Holds one menu wired to test blocks, with an ear on its events. The flags and counters below
// stand on the other side of the menu's hooks.
class MainMenuTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        MainMenuMgr::hooks = {};
        // The hooks read the flag when they are called, not when they are set, so a test can
        // change it midway. They capture the fixture itself, which is why TearDown has to clear
        // them.
        MainMenuMgr::hooks.isTransitioning = [this] { return transitioning; };
        MainMenuMgr::hooks.setMenuState = [this](int s) { menuState = s; };
        MainMenuMgr::hooks.isUpgradable = [this] { return upgradable; };
        MainMenuMgr::hooks.saveOwnedBalls = [this] { ++saves; };
        // The panel name is captured by value; a reference to the loop variable would dangle by
        // the time the menu asks for the template.
        for (const char* panel : {"ball", "tune", "pin", "shop"})
            runtime->RegisterTemplate(std::string("test/panel_") + panel, [panel](SceneObject* parent)
                                      { return &MakeBlock(panel, parent)->GetSceneObject(); });
        ear = SceneObject::Create("Ear")->AddComponent<MenuEar>();
        home = MakeBlock("Home", nullptr);
        showcase = MakeBlock("Showcase", nullptr);
        menuObject = SceneObject::Create("Menu");
        // Switched off before the component is added, so that the templates and handles below are
        // all in place when the menu is first enabled.
        menuObject->SetActive(false);
        menu = menuObject->AddComponent<MainMenuMgr>();
        menu->m_rootInstantiate = SceneObject::Create("Panels");
        menu->m_strTemplateInventoryBall = "test/panel_ball";
        menu->m_strTemplateInventoryTune = "test/panel_tune";
        menu->m_strTemplateInventoryPin = "test/panel_pin";
        menu->m_strTemplateShop = "test/panel_shop";
        // Home and showcase are handed over ready made; the other four panels come from the
        // templates.
        menu->m_scriptAppearHome = home;
        menu->m_scriptAppearLobbyBall = showcase;
        newMark = SceneObject::Create("NewBowl");
        upgradeMark = SceneObject::Create("Upgrade");
        menu->m_objNewBowl = newMark;
        menu->m_objNewBowl_Upgrade = upgradeMark;
    }
    void TearDown() override
    {
        // The hooks are static and would outlive this fixture. They go before the runtime is taken
        // down, so nothing that happens meanwhile can call back into it.
        MainMenuMgr::hooks = {};
        // Also a static: one test closes the shop, and the tests after it expect it open.
        MyGlobals::IsShopOpen = true;
        RuntimeTest::TearDown();
    }
    void Enable()
    {
        menuObject->SetActive(true);
        home->Appear();
        Step();
        // Drops whatever was raised while the menu was being enabled, so the first Take in a test
        // sees only that test's actions.
        ear->Take();
    }
    // Which blocks show: ball, tune, home, pin, shop, showcase.
    std::string Showing() const
    {
        std::string s;
        // The table fixes the order of the names whatever order the blocks appeared in, so home
        // with its showcase always reads "home showcase ". It points at the menu's own handles, so
        // panels made anew are followed too.
        const std::pair<const char*, const Handle<UIAppearCtrl>*> blocks[] = {
            {"ball ", &menu->m_scriptAppearInventoryBall}, {"tune ", &menu->m_scriptAppearInventoryTune},
            {"home ", &menu->m_scriptAppearHome},          {"pin ", &menu->m_scriptAppearInventoryPin},
            {"shop ", &menu->m_scriptAppearShop},          {"showcase ", &menu->m_scriptAppearLobbyBall}};
        for (const auto& [name, block] : blocks)
            if (Shows(*block))
                s += name;
        return s;
    }
    // Seconds (in 0.02 s frames) until `what` shows, up to 5 s; -1 when it never does.
    float SecondsUntilShowing(const std::string& what)
    {
        // Looks before it steps, so a block that is already visible gives 0, and one that shows
        // after 50 frames gives 1.0. The frames stay spent: a second call counts on from the
        // moment the first block appeared.
        for (int i = 0; i <= 250; ++i)
        {
            if (Showing().find(what) != std::string::npos)
                return float(i) * 0.02f;
            Step();
        }
        return -1.0f;
    }

    bool transitioning = false;
    bool upgradable = false;
    // Starts at a value the test does not expect from the menu, so the check for HOME passes only
    // if the hook was called.
    int menuState = -1;
    int saves = 0;
    MenuEar* ear = nullptr;
    UIAppearCtrl* home = nullptr;
    UIAppearCtrl* showcase = nullptr;
    SceneObject* menuObject = nullptr;
    MainMenuMgr* menu = nullptr;
    SceneObject* newMark = nullptr;
    SceneObject* upgradeMark = nullptr;
};

TEST_F(MainMenuTest, EachItemsPanelComesAfterTheMenusDelayAndTheOthersGo)
{
    Enable();
    EXPECT_EQ(menuState, int(eMAIN_MENU::HOME)) << "enabled on HOME";
    EXPECT_EQ(Showing(), "home showcase ");
    struct Case
    {
        Click click;
        const char* panel;
        float delay; // s until it shows
        Strings raised;
    };
    // The order matters, because the delay depends on the item being left: 1 s when leaving HOME,
    // even for HOME itself, and 0.5 s from the others. That is why BALL stands here twice, with 1
    // s after HOME and 0.5 s after SHOP.
    const Case walk[] = {
        {kBall, "ball ", 1.0f, {"item 0", "background 1 after 1.0", "tour wait 4"}},
        {kTune, "tune ", 0.5f, {"item 1", "background 1 after 1.0"}},
        {kPin, "pin ", 0.5f, {"item 3", "background 1 after 1.0"}},
        {kHome, "home ", 0.5f, {"item 2", "background 0 after 0.5", "tour click 6"}},
        {kShop, "shop ", 1.0f, {"item 4", "background 1 after 1.0"}},
        {kBall, "ball ", 0.5f, {"item 0", "background 1 after 1.0", "tour wait 4"}},
        {kHome, "home ", 0.5f, {"item 2", "background 0 after 0.5", "tour click 6"}},
        {kHome, "home ", 1.0f, {"item 2", "background 0 after 0.5", "tour click 6"}},
    };
    for (const Case& c : walk)
    {
        c.click(*menu);
        // Read without a step in between, so the events must be raised within the click itself,
        // before any delay runs.
        EXPECT_EQ(ear->Take(), c.raised) << c.panel;
        EXPECT_EQ(menuState, int(menu->m_eSelectedMenu));
        // The margin is one 0.02 s frame and a little for rounding. In the last case home is
        // chosen while it is showing, so the expected 1 s also demands that the click hides it at
        // once; otherwise the count would end at 0.
        EXPECT_NEAR(SecondsUntilShowing(c.panel), c.delay, 0.021f) << c.panel;
        if (std::string(c.panel) == "home ")
        {
            // Counted from home's appearance and not from the click: with a delay of 0.5 s the
            // showcase comes 1.5 s after the click.
            EXPECT_NEAR(SecondsUntilShowing("showcase"), 1.0f, 0.021f) << "the showcase a second later";
        }
        // One more second for the panel that was left to finish going.
        Step(50);
        EXPECT_EQ(Showing(), std::string(c.panel) + (std::string(c.panel) == "home " ? "showcase " : ""))
            << "only the chosen one";
    }
    // The back key's way home is the home button.
    menu->OnClick_MENU_PIN_ACTIVATE();
    // No frames run between the two, so a menu change still in progress must not hold up the way
    // home; the list carries both sets of events in order.
    WyEventListener::Broadcast("EVENT_UI_MENU_GO_HOME");
    EXPECT_EQ(ear->Take(), (Strings{"item 3", "background 1 after 1.0", "item 2", "background 0 after 0.5",
                                    "tour click 6"}));
}

TEST_F(MainMenuTest, ClicksWhileTheLobbyChangesScreensOrOnAClosedShopChangeNothing)
{
    Enable();
    upgradable = true;
    // Puts the new mark up while clicks still count. An accepted click on BALL would hide it, so
    // finding it on afterwards shows that the click was dropped.
    WyEventListener::Broadcast("EVENT_UI_MAIN_ICON_NEW", {eMAIN_MENU::BALL, true});
    transitioning = true;
    for (auto click : {kBall, kTune, kHome, kPin, kShop})
        click(*menu);
    // 2 s, twice the longest delay before a panel, so a late change would be caught as well.
    Step(100);
    EXPECT_EQ(ear->Take(), Strings{});
    EXPECT_EQ(Showing(), "home showcase ");
    EXPECT_TRUE(newMark->ActiveSelf()) << "no mark change either";
    transitioning = false;
    MyGlobals::IsShopOpen = false;
    menu->OnClick_MENU_SHOP_ACTIVATE();
    EXPECT_EQ(ear->Take(), Strings{});
    // The same click works once the flag is back, so it was the closed shop that stopped it.
    MyGlobals::IsShopOpen = true;
    menu->OnClick_MENU_SHOP_ACTIVATE();
    EXPECT_EQ(ear->Take(), (Strings{"item 4", "background 1 after 1.0"}));
}

TEST_F(MainMenuTest, TheBallItemsMarksAndTheSeenBalls)
{
    // Set before Enable because the menu must put the upgrade mark up on being enabled, with no
    // event to tell it.
    upgradable = true;
    Enable();
    EXPECT_TRUE(upgradeMark->ActiveSelf()) << "upgradable, nothing new";
    EXPECT_FALSE(newMark->ActiveSelf());

    // A new ball: its mark, never with the upgrade mark.
    PrefsMgr::Instance().SetInt(PrefsMgr::strHasNewBowl, 1);
    WyEventListener::Broadcast("EVENT_UI_MAIN_ICON_NEW", {eMAIN_MENU::BALL, true});
    EXPECT_TRUE(newMark->ActiveSelf());
    EXPECT_FALSE(upgradeMark->ActiveSelf());
    // The event reports an upgrade, yet the new mark has precedence and the upgrade mark stays
    // off.
    WyEventListener::Broadcast("EVENT_UI_UPGRADABLE_BOWL_EXIST", {true});
    EXPECT_FALSE(upgradeMark->ActiveSelf()) << "an inventory write keeps it off while the new mark shows";
    WyEventListener::Broadcast("EVENT_UI_MAIN_ICON_NEW", {eMAIN_MENU::SHOP, false});
    EXPECT_TRUE(newMark->ActiveSelf()) << "only the ball item has marks";

    // Opening the ball inventory hides both and forgets the new ball.
    menu->OnClick_MENU_BALL_ACTIVATE();
    EXPECT_FALSE(newMark->ActiveSelf());
    EXPECT_FALSE(upgradeMark->ActiveSelf());
    // The default of -1 tells a stored 0 from a key that was never written or has been removed.
    EXPECT_EQ(PrefsMgr::Instance().GetInt(PrefsMgr::strHasNewBowl, -1), 0);
    WyEventListener::Broadcast("EVENT_UI_UPGRADABLE_BOWL_EXIST", {true});
    WyEventListener::Broadcast("EVENT_LOBBY_APPEAR_DONE");
    EXPECT_FALSE(upgradeMark->ActiveSelf()) << "nothing changes while BALL is selected";

    // BALL again saves nothing; leaving it saves the owned balls and brings the mark back.
    menu->OnClick_MENU_BALL_ACTIVATE();
    EXPECT_EQ(saves, 0);
    // upgradable is still true here, so leaving BALL has to bring the mark back without a further
    // event.
    menu->OnClick_MENU_TUNE_ACTIVATE();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(upgradeMark->ActiveSelf());
    upgradable = false;
    menu->OnClick_MENU_HOME_ACTIVATE();
    EXPECT_EQ(saves, 1) << "only leaving BALL saves";

    // The lobby's appearance shows what is pending.
    PrefsMgr::Instance().SetInt(PrefsMgr::strHasNewBowl, 1);
    WyEventListener::Broadcast("EVENT_LOBBY_APPEAR_DONE");
    EXPECT_TRUE(newMark->ActiveSelf());

    // The shortage messages.
    ear->Take();
    WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
    WyEventListener::Broadcast("EVENT_NOT_ENOUGH_GOLD");
    EXPECT_EQ(ear->Take(), (Strings{"popup 10229", "popup 10228"}));
}

TEST_F(MainMenuTest, MissingPanelTemplatesMakeNoPanelAndTheRestStillSwitches)
{
    // Two ways of having no panel: an empty template name, and a name for which nothing was
    // registered. Both are set before Enable, when the menu makes its panels.
    menu->m_strTemplateInventoryTune = "";
    menu->m_strTemplateShop = "test/no_such_panel";
    Enable();
    EXPECT_EQ(menu->m_objInventoryTune.Get(), nullptr);
    EXPECT_EQ(menu->m_objShop.Get(), nullptr);
    // Ends on an item that has its panel, so the check below shows that two switches to missing
    // ones left the menu working, with home and showcase gone.
    for (auto click : {kTune, kShop, kPin})
    {
        click(*menu);
        Step(100);
    }
    EXPECT_EQ(Showing(), "pin ");
    // Disabled, the menu destroys its panels; enabled again it makes fresh ones.
    SceneObject* pinBefore = menu->m_objInventoryPin.Get();
    menuObject->SetActive(false);
    Step();
    EXPECT_EQ(menu->m_objInventoryPin.Get(), nullptr);
    menuObject->SetActive(true);
    Step();
    ASSERT_NE(menu->m_objInventoryPin.Get(), nullptr);
    EXPECT_NE(menu->m_objInventoryPin.Get(), pinBefore);
    // Two of the four templates are missing, so ball and pin make the two; panels left over from
    // the first time would raise the count to four.
    EXPECT_EQ(menu->m_rootInstantiate.Get()->GetChildCount(), 2u)
        << "the old panels are gone, not kept beside";
    // PIN was selected when the menu was disabled; enabling starts over on HOME and does not
    // return to it.
    EXPECT_EQ(menu->m_eSelectedMenu, eMAIN_MENU::HOME);
}

// Enable is not called here, so the fixture's menu stays off and the icons react to the broadcasts
// alone.
TEST_F(MainMenuTest, IconsSlideOnFixedStepsAndTheChannelScreenSendsThemOut)
{
    SceneObject* bar = SceneObject::Create("Bar");
    // Each icon gets a different x for each selected item, so a wrong choice shows in its
    // position. For the ball icon, with home at -400, that is -500 for BALL, -400 for HOME and
    // -393 for NONE.
    const auto icon = [&](eMAIN_MENU type, float home)
    {
        SceneObject* o = SceneObject::Create("Icon", bar);
        // Off until its fields are set, since it takes up its place and look when enabled.
        o->SetActive(false);
        auto* c = o->AddComponent<MainMenuIconCtrl>();
        c->m_eIconType = type;
        c->m_objSelected = SceneObject::Create("Selected", o);
        c->m_objNormal = SceneObject::Create("Normal", o);
        c->m_fXPosBallActivated = home - 100;
        c->m_fXPosTuneActivated = home - 50;
        c->m_fXPosHomeActivated = home;
        c->m_fXPosPinActivated = home + 50;
        c->m_fXPosShopActivated = home + 100;
        c->m_fXPosNONE = home + 7;
        o->GetTransform().SetLocalPosition({0, 20, 0});
        o->SetActive(true);
        return c;
    };
    MainMenuIconCtrl* ballIcon = icon(eMAIN_MENU::BALL, -400);
    MainMenuIconCtrl* indicator = icon(eMAIN_MENU::INDICATOR, 0);
    SceneObject* bgObject = SceneObject::Create("SelectBG", bar);
    bgObject->GetTransform().SetLocalPosition({0, 40, 0});
    auto* bg = bgObject->AddComponent<MainMenuSelectBGCtrl>();
    bg->m_fXPosBallActivated = -400;
    bg->m_fXPosHomeActivated = 0;
    // Returns the whole local position despite its name; the checks pick x or y from it.
    const auto x = [](Component* c) { return c->GetSceneObject().GetTransform().GetLocalPosition(); };

    Step(25); // 0.5 s: enabled as on HOME
    EXPECT_FLOAT_EQ(x(ballIcon).x, -400.0f);
    EXPECT_FLOAT_EQ(x(ballIcon).y, 20.0f) << "y untouched";
    WyEventListener::Broadcast("EVENT_UI_MENU_ICON_CLICKED", {eMAIN_MENU::BALL});
    // The slide takes 0.3 s, or 15 frames, at an even speed. After 5 of them the ball icon has
    // gone a third of the 100 units, to about -433.3.
    Step(5); // a third of the slide
    EXPECT_NEAR(x(ballIcon).x, -400.0f + (-500.0f + 400.0f) / 3.0f, 0.01f);
    Step(10);
    EXPECT_FLOAT_EQ(x(ballIcon).x, -500.0f) << "exactly on its goal after 0.3 s";
    // 25 frames since the click, which is 0.5 s: enough for the background's 0.2 s drop and 0.3 s
    // rise.
    Step(10);
    EXPECT_TRUE(ballIcon->m_objSelected.Get()->ActiveSelf());
    EXPECT_FALSE(ballIcon->m_objNormal.Get()->ActiveSelf());
    EXPECT_FALSE(indicator->m_objSelected.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(x(bg).x, -400.0f);
    EXPECT_FLOAT_EQ(x(bg).y, 40.0f) << "the background rose back to its resting y";

    // The background dropping: 0.2 s down, then up at the new x.
    WyEventListener::Broadcast("EVENT_UI_MENU_ICON_CLICKED", {eMAIN_MENU::HOME});
    // Nine of the ten frames of the drop, so y has covered nine tenths of the way to kOutY while x
    // has not moved.
    Step(9);
    EXPECT_NEAR(x(bg).y, 40.0f + (MainMenuSelectBGCtrl::kOutY - 40.0f) * 0.9f, 0.01f);
    EXPECT_FLOAT_EQ(x(bg).x, -400.0f) << "it drops where it was";
    // The tenth frame ends the drop and changes x in the same step, so the sideways jump happens
    // only while the background is out.
    Step(1);
    EXPECT_FLOAT_EQ(x(bg).y, MainMenuSelectBGCtrl::kOutY);
    EXPECT_FLOAT_EQ(x(bg).x, 0.0f) << "and, down, moves under the new item";
    Step(15);
    EXPECT_FLOAT_EQ(x(bg).x, 0.0f);
    EXPECT_FLOAT_EQ(x(bg).y, 40.0f);
    // One frame is enough to tell: a drop that had begun would already have moved y off 40.
    WyEventListener::Broadcast("EVENT_UI_MENU_ICON_CLICKED", {eMAIN_MENU::HOME});
    Step(1);
    EXPECT_FLOAT_EQ(x(bg).y, 40.0f) << "the same item again: it stays";

    // The channel screen: icons to NONE with the normal look, no indicator, the background out.
    WyEventListener::Broadcast("EVENT_UI_CHANNEL_STATE_ENTERED");
    // The full 0.3 s slide, which takes the ball icon to its NONE position, 7 to the right of
    // -400.
    Step(15);
    EXPECT_FLOAT_EQ(x(ballIcon).x, -393.0f);
    EXPECT_FALSE(ballIcon->m_objSelected.Get()->ActiveSelf());
    EXPECT_FALSE(indicator->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(x(bg).y, MainMenuSelectBGCtrl::kOutY);
    // A further second, in which a rise still pending from before would have brought the
    // background back.
    Step(50);
    EXPECT_FLOAT_EQ(x(bg).y, MainMenuSelectBGCtrl::kOutY) << "it stays out";
    // The next menu change brings them back.
    WyEventListener::Broadcast("EVENT_UI_MENU_ICON_CLICKED", {eMAIN_MENU::HOME});
    Step(25);
    // The indicator's object was off when the event went out, so the event has to take effect for
    // a hidden indicator too.
    EXPECT_TRUE(indicator->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(x(ballIcon).x, -400.0f);
    EXPECT_FLOAT_EQ(x(bg).y, 40.0f);
}
} // namespace
} // namespace zorvo::test
