#pragma once
// The lobby's bottom menu: five items (ball inventory, tune inventory, home, pin inventory, shop).
// It makes the four panels behind the non-home items, switches between them and the home content
// with appear controls, asks for the background of each item, keeps the new-ball and upgrade marks
// of the ball item, opens the not-enough-coin and not-enough-gold messages and makes the lobby
// tour's canvas.
//
// Buttons (each ignored while the lobby changes screens; the shop also while the shop is closed):
// EVENT_UI_MENU_ICON_CLICKED(item), then EVENT_UI_ACTIVATE_BACKGROUND(RESULT after 1 s, or HOME
// after 0.5 s for the home item). The ball button first hides the new-ball mark and afterwards
// tells the lobby tour; the home button tells the lobby tour too.
//
// A menu change shows the new item's panel after 1 s when it leaves HOME, else after 0.5 s (the
// showcase block 1 s after the home content), and hides all the others (Disappear(true, false)),
// the showcase ball with the home content.
// Leaving BALL saves the owned balls as seen and puts the upgrade mark back; choosing BALL again
// runs the ball row again and saves nothing.
//
// Enabled: HOME is selected (the lobby's menu state too), the marks are set from what is known,
// and the four panels are made fresh from their templates under m_rootInstantiate, switched off at
// once; disabled: the four are destroyed. A template that is unset or unknown makes no panel (and
// is logged); every switch skips a panel that is missing, so a half-set menu still works.
//
// The lobby's state (whether it changes screens, the menu state it publishes) is reached through
// `hooks` until the lobby's manager answers it. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/net/lobby/LobbyNetEnums.h"

#include <functional>
#include <string>

namespace zorvo
{
class UIAppearCtrl;

class MainMenuMgr : public Component
{
    ZORVO_CLASS(MainMenuMgr, Component)

public:
    static constexpr float kDelayFromHome = 1.0f;     // s before a panel shows, leaving HOME
    static constexpr float kDelayBetween = 0.5f;      // s between two other items (and going home)
    static constexpr float kShowcaseAfterHome = 1.0f; // s after the home content
    // String-table ids of the two shortage messages.
    static constexpr int kNotEnoughCoin = 10229;
    static constexpr int kNotEnoughGold = 10228;

    struct Hooks
    {
        std::function<bool()> isTransitioning; // LobbyMgr.IsTransitioning; unset: false
        std::function<void(int)> setMenuState; // LobbyMgr.MenuState
        std::function<bool()> isUpgradable;    // unset: the data model's ball inventory
        std::function<void()> saveOwnedBalls;  // unset: PrefsMgr's SaveBowlListToPlayerPrefs
    };
    static Hooks hooks;

    Handle<SceneObject> m_rootInstantiate;
    std::string m_strTemplateInventoryBall, m_strTemplateInventoryTune, m_strTemplateInventoryPin,
        m_strTemplateShop; // object template paths
    Handle<SceneObject> m_objInventoryBall, m_objInventoryTune, m_objInventoryPin, m_objShop;
    Handle<UIAppearCtrl> m_scriptAppearInventoryBall, m_scriptAppearInventoryTune, m_scriptAppearInventoryPin,
        m_scriptAppearShop;
    Handle<UIAppearCtrl> m_scriptAppearHome;
    Handle<UIAppearCtrl> m_scriptAppearLobbyBall; // may be unset
    Handle<UIAppearCtrl> m_scriptAppearChannel;   // may be unset
    bool m_bNewBowlExist = false;
    bool m_bUpgradableBowlExist = false; // last EVENT_UI_UPGRADABLE_BOWL_EXIST (stored only)
    Handle<SceneObject> m_objNewBowl;
    Handle<SceneObject> m_objNewBowl_Upgrade;
    eMAIN_MENU m_ePrevMenu = eMAIN_MENU::HOME;
    eMAIN_MENU m_eSelectedMenu = eMAIN_MENU::HOME;
    std::string m_strTemplateTutorial; // the lobby tour's canvas
    Handle<SceneObject> m_objTutorial;

    // Buttons. looked up by name: keep as written
    void OnClick_MENU_BALL_ACTIVATE();
    void OnClick_MENU_TUNE_ACTIVATE();
    void OnClick_MENU_HOME_ACTIVATE();
    void OnClick_MENU_PIN_ACTIVATE();
    void OnClick_MENU_SHOP_ACTIVATE();

    // Bus handlers (items as their eMAIN_MENU values). looked up by name: keep as written
    void EVENT_UI_MENU_ICON_CLICKED(int eSelectedMenu);
    void EVENT_UI_MENU_GO_HOME();
    void EVENT_UI_MAIN_ICON_NEW(int eMenu, bool bActivate);
    void EVENT_UI_UPGRADABLE_BOWL_EXIST(bool bExist);
    void EVENT_LOBBY_APPEAR_DONE();
    void EVENT_NOT_ENOUGH_COIN();
    void EVENT_NOT_ENOUGH_GOLD();
    void EVENT_TUTORIAL_LOBBY_START();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static bool IsTransitioning();
    static bool IsUpgradable();
    void ShowUpgradeMark(bool bShow);
    void ShowNewBowlMark(bool bShow);
    void MakePanel(const std::string& path, Handle<SceneObject>& object, Handle<UIAppearCtrl>& appear);
    void Click(eMAIN_MENU item, bool home);
};
} // namespace zorvo
