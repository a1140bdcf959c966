#pragma once
// The blocks of the lobby's home screen, built with the screen kit on the 1080 x 1920 portrait
// canvas the lobby gives them:
//
//   the title bar (top, kTitleHeight): the player's card (picture, name, level badge, experience
//     gauge) and the coins and gold with their store buttons and the stars, the settings button at
//     the right (ZorvoUIMainTitle);
//   the home content (between the bars): the missions/mail/news button with its new mark
//     (NewMarkMgr) and the start slot, an empty widget at the bottom where the lobby puts its start
//     buttons; over it the showcase of the player's first ball, a block of its own (the lobby's
//     ball block: it comes a second after the home content and leaves with it);
//   the bottom menu (bottom, kMenuHeight): five items, the selected one wider, its icon raised on
//     the selection background, an indicator over it, the new-ball and upgrade marks on the ball
//     item (MainMenuMgr, MainMenuIconCtrl, MainMenuSelectBGCtrl), and the four panels' templates
//     (placeholder panels until their screens exist) made between the bars;
//   the toasts: the canvas "080.canvas_Noti" over everything with the manager and its two
//     templates.
//
// Each block is an appear control on a root that stays on, with its clips on the root's "Content"
// child: the title bar slides down, the menu up, the home content and the panels fade and grow in.
// Main thread.

#include <glm/vec2.hpp>

#include <string>

namespace zorvo
{
class MainMenuMgr;
class Runtime;
class SceneObject;
class UIAppearCtrl;
class UIAppearCtrl_Lobby;
class UICenterNotiMgr;

class LobbyHomeScreen
{
public:
    LobbyHomeScreen() = delete;

    static constexpr float kTitleHeight = 210.0f;
    static constexpr float kMenuHeight = 230.0f;
    static constexpr int kItemCount = 5;
    static constexpr float kSelectedWidth = 296.0f; // the chosen item's share of the bar
    static constexpr float kItemWidth = 196.0f;     // each other item's

    // Template paths of the four panels and the two toasts. looked up by name: keep as written
    static constexpr const char* kPanelBall = "010.prefabs/050.Lobby/Panel_InventoryBall";
    static constexpr const char* kPanelTune = "010.prefabs/050.Lobby/Panel_InventoryTune";
    static constexpr const char* kPanelPin = "010.prefabs/050.Lobby/Panel_InventoryPin";
    static constexpr const char* kPanelShop = "010.prefabs/050.Lobby/Panel_Shop";
    static constexpr const char* kToastCenter = "010.prefabs/050.Lobby/Noti_Center";
    static constexpr const char* kToastTop = "010.prefabs/050.Lobby/Noti_Top";

    struct Home
    {
        UIAppearCtrl_Lobby* main = nullptr; // the home content
        UIAppearCtrl* showcase = nullptr;   // the ball showcase over it (a sibling block)
        SceneObject* startSlot = nullptr;   // for the lobby's start buttons
    };

    static UIAppearCtrl* BuildTitleBar(SceneObject& canvas);
    static Home BuildHome(SceneObject& canvas);
    // The menu switches home's blocks; its panels are made under a widget between the bars.
    static UIAppearCtrl* BuildBottomMenu(SceneObject& canvas, const Home& home);
    // A canvas of its own (a root of the active scene) above the popups.
    static UICenterNotiMgr* BuildToasts();
    // Registers the panel and toast templates (idempotent); the builders call it.
    static void RegisterTemplates(Runtime& runtime);

    // An icon's x (from the bar's centre) when `selected` is chosen (0..4; anything else: NONE,
    // all items of one width).
    static float ItemX(int item, int selected);
};
} // namespace zorvo
