/*
 * Runs the menu as a round trip over the bus: a button method checks whether a change is allowed
 * and broadcasts the click, and the same class hears that broadcast in EVENT_UI_MENU_ICON_CLICKED,
 * where the panels are switched. Another sender of that event therefore switches panels too,
 * without the buttons' checks. m_ePrevMenu carries the item being left from one change to the next
 * and decides both the delay and whether the ball list is saved. Panels live from OnEnable to
 * OnDisable, but the bus registration lasts from Awake to OnDestroy.
 */
#include "game/lobby/menu/MainMenuMgr.h"

#include "engine/core/Runtime.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyUtil.h"
#include "game/core/ui/CanvasBGMgr.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"

namespace zorvo
{
namespace
{
// The lobby tour's steps the menu reports. looked up by name: keep as written
constexpr int STEP4_CLICK_BOWL_BUTTON = 4;
constexpr int STEP6_GO_BACK_TO_HOME = 6;

void Hide(const Handle<UIAppearCtrl>& appear)
{
    if (UIAppearCtrl* a = appear.Get())
        a->Disappear(true, false);
}

void ShowAfter(const Handle<UIAppearCtrl>& appear, float delay)
{
    if (UIAppearCtrl* a = appear.Get())
        a->DelayedAppear(delay);
}
} // namespace

// clang-format off
ZORVO_CLASS_INFO(MainMenuMgr,
    ZORVO_HANDLER(EVENT_UI_MENU_ICON_CLICKED)
    ZORVO_HANDLER(EVENT_UI_MENU_GO_HOME)
    ZORVO_HANDLER(EVENT_UI_MAIN_ICON_NEW)
    ZORVO_HANDLER(EVENT_UI_UPGRADABLE_BOWL_EXIST)
    ZORVO_HANDLER(EVENT_LOBBY_APPEAR_DONE)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_COIN)
    ZORVO_HANDLER(EVENT_NOT_ENOUGH_GOLD)
    ZORVO_HANDLER(EVENT_TUTORIAL_LOBBY_START))
// clang-format on

MainMenuMgr::Hooks MainMenuMgr::hooks;

bool MainMenuMgr::IsTransitioning()
{
    return hooks.isTransitioning && hooks.isTransitioning();
}

bool MainMenuMgr::IsUpgradable()
{
    // A set hook replaces the data model entirely, also when it answers false.
    if (hooks.isUpgradable)
        return hooks.isUpgradable();
    // With no data model the answer is false and PROFILE() is not called.
    return ZorvoNetData::Static && ZorvoNetData::PROFILE().invenBowl.IsUpdradable;
}

void MainMenuMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void MainMenuMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void MainMenuMgr::OnEnable()
{
    // Resetting the previous item as well makes the first change after enabling use the delay from
    // HOME, and keeps it from counting as leaving BALL.
    m_ePrevMenu = m_eSelectedMenu = eMAIN_MENU::HOME;
    if (hooks.setMenuState)
        hooks.setMenuState(int(eMAIN_MENU::HOME));
    ShowNewBowlMark(m_bNewBowlExist);
    // When both marks would apply, the new-ball mark wins.
    ShowUpgradeMark(IsUpgradable() && !m_bNewBowlExist);
    MakePanel(m_strTemplateInventoryBall, m_objInventoryBall, m_scriptAppearInventoryBall);
    MakePanel(m_strTemplateInventoryTune, m_objInventoryTune, m_scriptAppearInventoryTune);
    MakePanel(m_strTemplateInventoryPin, m_objInventoryPin, m_scriptAppearInventoryPin);
    MakePanel(m_strTemplateShop, m_objShop, m_scriptAppearShop);
}

void MainMenuMgr::OnDisable()
{
    for (Handle<SceneObject>* panel :
         {&m_objInventoryBall, &m_objInventoryTune, &m_objInventoryPin, &m_objShop})
    {
        // Just the object handles are emptied here; MakePanel clears the matching appear handles
        // at the next enable.
        WyUtil::DestroyObject(panel->Get());
        *panel = nullptr;
    }
}

void MainMenuMgr::MakePanel(const std::string& path, Handle<SceneObject>& object,
                            Handle<UIAppearCtrl>& appear)
{
    // Cleared first, so that a failure below leaves both handles empty instead of referring to the
    // panel of an earlier enable.
    object = nullptr;
    appear = nullptr;
    Runtime& runtime = Runtime::Current();
    if (path.empty() || !runtime.HasTemplate(path))
    {
        LogMgr::Instance().LogWarning("bottom menu: no panel template '" + path + "'");
        return;
    }
    SceneObject* panel = runtime.Instantiate(path, m_rootInstantiate.Get());
    if (!panel)
        return;
    panel->SetActive(false);
    object = panel;
    // The panel object itself is asked, not its children, so the appear control has to sit on the
    // template's root. Without it the handle is empty and the panel is never shown.
    appear = panel->GetComponent<UIAppearCtrl>();
}

void MainMenuMgr::ShowUpgradeMark(bool bShow)
{
    if (SceneObject* mark = m_objNewBowl_Upgrade.Get())
        mark->SetActive(bShow);
}

void MainMenuMgr::ShowNewBowlMark(bool bShow)
{
    if (SceneObject* mark = m_objNewBowl.Get())
        mark->SetActive(bShow);
}

// `home` picks just the background and its time; the panels follow `item`. Pass true together with
// HOME alone.
void MainMenuMgr::Click(eMAIN_MENU item, bool home)
{
    WyEventListener::Broadcast("EVENT_UI_MENU_ICON_CLICKED", {item});
    WyEventListener::Broadcast("EVENT_UI_ACTIVATE_BACKGROUND",
                               {home ? eBACKGROUND::HOME : eBACKGROUND::RESULT, home ? 0.5f : 1.0f});
}

void MainMenuMgr::OnClick_MENU_BALL_ACTIVATE()
{
    if (IsTransitioning())
        return;
    // A direct call, not a broadcast. It clears m_bNewBowlExist, so that leaving the ball item
    // later can bring up the upgrade mark.
    EVENT_UI_MAIN_ICON_NEW(int(eMAIN_MENU::BALL), false);
    Click(eMAIN_MENU::BALL, false);
    WyEventListener::Broadcast("EVENT_TUTORIAL_WAIT_UNTIL_GO_TO_NEXT_SEQUENCE", {STEP4_CLICK_BOWL_BUTTON});
}

void MainMenuMgr::OnClick_MENU_TUNE_ACTIVATE()
{
    if (!IsTransitioning())
        Click(eMAIN_MENU::TUNE, false);
}

void MainMenuMgr::OnClick_MENU_HOME_ACTIVATE()
{
    // Returning here also withholds the report to the tour, so an ignored press does not count as
    // its step.
    if (IsTransitioning())
        return;
    Click(eMAIN_MENU::HOME, true);
    WyEventListener::Broadcast("EVENT_TUTORIAL_BUTTON_CLICKED", {STEP6_GO_BACK_TO_HOME});
}

void MainMenuMgr::OnClick_MENU_PIN_ACTIVATE()
{
    if (!IsTransitioning())
        Click(eMAIN_MENU::PIN, false);
}

void MainMenuMgr::OnClick_MENU_SHOP_ACTIVATE()
{
    // IsShopOpen gates this button alone; the event handler shows the shop panel for whoever sends
    // SHOP.
    if (!IsTransitioning() && MyGlobals::IsShopOpen)
        Click(eMAIN_MENU::SHOP, false);
}

void MainMenuMgr::EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu)
{
    const eMAIN_MENU sel = eMAIN_MENU(eSelectedMenu);
    m_eSelectedMenu = sel;
    if (hooks.setMenuState)
        hooks.setMenuState(eSelectedMenu);
    // Uses the item being left, so it must be read before m_ePrevMenu changes below. HOME to PIN
    // waits 1 s, PIN to HOME 0.5 s, and HOME chosen again waits 1 s.
    const float d = m_ePrevMenu == eMAIN_MENU::HOME ? kDelayFromHome : kDelayBetween;
    // Each item's panel, and the home content for HOME.
    const struct
    {
        eMAIN_MENU item;
        const Handle<UIAppearCtrl>* panel;
    } panels[] = {{eMAIN_MENU::BALL, &m_scriptAppearInventoryBall},
                  {eMAIN_MENU::TUNE, &m_scriptAppearInventoryTune},
                  {eMAIN_MENU::HOME, &m_scriptAppearHome},
                  {eMAIN_MENU::PIN, &m_scriptAppearInventoryPin},
                  {eMAIN_MENU::SHOP, &m_scriptAppearShop}};
    // Found in a pass of its own: an item without a row, such as NONE, would otherwise hide all
    // the panels and show nothing. The bookkeeping after the block still runs for it.
    bool known = false;
    for (const auto& p : panels)
        known = known || p.item == sel;
    if (known)
    {
        // All the other panels are told to disappear, not just the previous one, so there is no
        // need to track what is on screen.
        for (const auto& p : panels)
            if (p.item == sel)
                ShowAfter(*p.panel, d);
            else
                Hide(*p.panel);
        Hide(m_scriptAppearChannel);
        // The showcase ball belongs to the home content: it leaves with it and comes back after it.
        if (sel == eMAIN_MENU::HOME)
            ShowAfter(m_scriptAppearLobbyBall, d + kShowcaseAfterHome);
        else
            Hide(m_scriptAppearLobbyBall);
    }
    // Returns before the check for leaving BALL: on a repeated choice m_ePrevMenu is still BALL,
    // and the list would be saved although nobody left.
    if (sel == eMAIN_MENU::BALL)
    {
        ShowUpgradeMark(false);
        m_ePrevMenu = eMAIN_MENU::BALL;
        return;
    }
    if (m_ePrevMenu == eMAIN_MENU::BALL)
    {
        if (hooks.saveOwnedBalls)
            hooks.saveOwnedBalls();
        else
            PrefsMgr::Instance().SaveBowlListToPlayerPrefs();
        // A new ball announced while the ball item was open keeps the upgrade mark hidden.
        ShowUpgradeMark(IsUpgradable() && !m_bNewBowlExist);
    }
    // Set last, because the delay and the leaving check above need the old value.
    m_ePrevMenu = sel;
}

void MainMenuMgr::EVENT_UI_MENU_GO_HOME()
{
    // Goes through the button's method, so the transition check and the report to the tour apply
    // here too.
    OnClick_MENU_HOME_ACTIVATE();
}

void MainMenuMgr::EVENT_UI_MAIN_ICON_NEW(int eMenu, bool bActivate)
{
    // The ball item is the one with a mark here; notices for other items are dropped.
    if (eMAIN_MENU(eMenu) != eMAIN_MENU::BALL)
        return;
    m_bNewBowlExist = bActivate;
    ShowNewBowlMark(bActivate);
    // Switching off also clears the stored flag, or the next EVENT_LOBBY_APPEAR_DONE would read 1
    // and show the mark again. Switching on stores nothing.
    if (bActivate)
        ShowUpgradeMark(false);
    else
        PrefsMgr::Instance().SetInt(PrefsMgr::strHasNewBowl, 0);
}

void MainMenuMgr::EVENT_UI_UPGRADABLE_BOWL_EXIST(bool bExist)
{
    m_bUpgradableBowlExist = bExist;
    // The argument does not decide the mark: IsUpgradable() is asked afresh. While BALL is
    // selected the mark is left alone and is settled on leaving.
    if (m_eSelectedMenu != eMAIN_MENU::BALL)
        ShowUpgradeMark(IsUpgradable() && !m_bNewBowlExist);
}

void MainMenuMgr::EVENT_LOBBY_APPEAR_DONE()
{
    if (m_eSelectedMenu == eMAIN_MENU::BALL)
        return;
    // The stored flag is asked first, so a new ball takes precedence over an upgrade. If neither
    // holds, the marks stay as they are.
    if (PrefsMgr::Instance().GetInt(PrefsMgr::strHasNewBowl) == 1)
        EVENT_UI_MAIN_ICON_NEW(int(eMAIN_MENU::BALL), true);
    else if (IsUpgradable())
        ShowUpgradeMark(true);
}

void MainMenuMgr::EVENT_NOT_ENOUGH_COIN()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kNotEnoughCoin});
}

void MainMenuMgr::EVENT_NOT_ENOUGH_GOLD()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_COMMON_POPUP_WITH_ID", {kNotEnoughGold});
}

void MainMenuMgr::EVENT_TUTORIAL_LOBBY_START()
{
    // A second start is ignored while the tour's canvas exists. OnDisable does not destroy the
    // canvas as it does the panels, and a missing template is skipped here without a log entry.
    if (m_objTutorial.Get() || m_strTemplateTutorial.empty() ||
        !Runtime::Current().HasTemplate(m_strTemplateTutorial))
        return;
    SceneObject* tour = Runtime::Current().Instantiate(m_strTemplateTutorial, m_rootInstantiate.Get());
    if (!tour)
        return;
    tour->SetActive(true);
    m_objTutorial = tour;
}
} // namespace zorvo
