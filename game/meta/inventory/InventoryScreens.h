#pragma once
// The looks of the ball and pin inventories, built with the screen-builder kit: the two lobby
// panels (made by the bottom menu from the templates registered here, in place of its stand-ins)
// and their popups (BALL_INFO, BALL_INFO_COMPARE, BALL_TYPE, PIN_PURCHASE, SHOP_PIN).
//
// Register before the lobby's menu is built (the menu keeps a template that is already there).
// Main thread.

namespace zorvo
{
class PopupMgr;
class Runtime;
class SceneObject;

class InventoryScreens
{
public:
    // The bottom menu's template paths of the two panels. looked up by name: keep as written
    static constexpr const char* kPanelBall = "010.prefabs/050.Lobby/Panel_InventoryBall";
    static constexpr const char* kPanelPin = "010.prefabs/050.Lobby/Panel_InventoryPin";
    static constexpr const char* kPopupBallInfo = "060.popup/Popup_BallInfo";
    static constexpr const char* kPopupBallCompare = "060.popup/Popup_BallCompare";
    static constexpr const char* kPopupBallType = "060.popup/Popup_BallType";
    static constexpr const char* kPopupPinPurchase = "060.popup/Popup_PinPurchase";
    static constexpr const char* kPopupShopPin = "060.popup/Popup_ShopPin";

    // The two panel templates and the five popups (popups may be null: then only the panels).
    static void Register(Runtime& runtime, PopupMgr* popups);

    static SceneObject* MakeBallPanel(SceneObject* parent);
    static SceneObject* MakePinPanel(SceneObject* parent);
    static SceneObject* MakeBallInfoPopup(SceneObject* parent);
    static SceneObject* MakeBallComparePopup(SceneObject* parent);
    static SceneObject* MakeBallTypePopup(SceneObject* parent);
    static SceneObject* MakePinPurchasePopup(SceneObject* parent);
    static SceneObject* MakeShopPinPopup(SceneObject* parent);
};
} // namespace zorvo
