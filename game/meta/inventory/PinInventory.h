#pragma once
// The pin inventory: the lobby panel behind the menu's PIN item, the detail popup of one pin kind
// (PIN_PURCHASE) and the confirm popup that buys one sale set (SHOP_PIN).
//
// The panel shows the default set first and then one button per kind the pin offers of the store
// name, in first-appearance order, each with its amount against the cap of 100 on a gauge that runs
// for 1 s when the amount changed, and the in-use mark on the equipped kind. The detail popup shows
// the kind's bonus (win or consolation), its sale sets (one slot per store row, as many as there are
// slots), and Select or Selected. The confirm popup checks the gold (10228, both popups close) and
// the cap (60002, the request is not sent) before it asks the server. Every sale slot is disabled
// by any pin purchase request and enabled by any pin purchase answer. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/core/ePOPUP.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zorvo
{
class FillAmountCtrl;
namespace render
{
class Image;
}
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

class PinItemCtrl;

class PinInvenMgr : public Component
{
    ZORVO_CLASS(PinInvenMgr, Component)

public:
    static constexpr int MaxAmount = 100;
    static constexpr int DefaultPinID = 30001;
    // The selection, shared by the panel and its popups.
    static inline int m_iPinID = DefaultPinID;
    static inline std::string m_strPinName;
    static inline std::shared_ptr<const render::Image> m_sprSelectedPin;
    static inline int m_iSelectedPinShopID = 0;
    static inline int m_iSelectedPinPrice = 0;
    static inline std::string m_strSelectedPinCnt;
    static inline int m_iSelectedPinSalesAmount = 0;

    // Makes a pin button under a parent (the scene's template).
    std::function<PinItemCtrl*(SceneObject& parent, int index)> m_template;
    Handle<SceneObject> m_parent;
    std::vector<Handle<PinItemCtrl>> m_listButton;

    // The kind's picture by its icon name (the pin table's name), or null.
    static std::shared_ptr<const render::Image> PinSprite(int iPinID);
    static std::string PinName(int iPinID);
    static int OwnedAmount(int iPinID);
    static int EquipedPin();

    static void OpenPinPurchasePopup(int iPinID, const std::string& strPinName);
    void Create();
    void SetAllPinItemInfos();

protected:
    void OnEnable() override;
};

class PinItemCtrl : public Component
{
    ZORVO_CLASS(PinItemCtrl, Component)

public:
    int m_iPinID = 0;
    std::string m_strPinName;
    Handle<ui::Text> m_textName;
    Handle<SceneObject> m_objNumber; // shown for the default kind only
    Handle<ui::Image> m_imgIcon;
    Handle<SceneObject> m_objInUse;
    Handle<SceneObject> m_objAmount;
    Handle<ui::Text> m_textAmount;
    Handle<FillAmountCtrl> m_scriptGauge;
    int m_iPrevAmount = 0;
    int m_iCurAmount = 0;

    void SetPinInfo(int iPinID);
    void RefreshAmount();
    void OnClick();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(bool bSuccess);
    void EVENT_UI_REFRESH_PIN_AMOUNT();

    static PinItemCtrl* Make(SceneObject& parent, std::string name);

protected:
    void Awake() override;
    void OnDestroy() override;
};

class PinPurchaseSlotCtrl : public Component
{
    ZORVO_CLASS(PinPurchaseSlotCtrl, Component)

public:
    Handle<ui::Button> m_button;
    Handle<ui::Image> m_imgIcon;
    Handle<ui::Text> m_textCount;
    Handle<ui::Text> m_textPrice;
    int m_iStoreID = 0;
    int m_iPinID = 0;
    int m_iSalesAmount = 0;
    int m_iPrice = 0;
    std::string m_strCount;

    void SetSlot(int iStoreID, int iPinID, int iQty, int iPrice);
    void OnClick();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_SEND_RQ_LOBBY_BUY_PIN(int iStoreID);
    void EVENT_NET_RECEIVE_LOBBY_BUY_PINS(bool bSuccess);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

class PinPurchasePopupMgr : public Component
{
    ZORVO_CLASS(PinPurchasePopupMgr, Component)

public:
    Handle<ui::Text> m_textName;
    Handle<ui::Image> m_imgIcon;
    Handle<SceneObject> m_objAmount;
    Handle<ui::Text> m_textAmount;
    Handle<FillAmountCtrl> m_scriptGauge;
    Handle<SceneObject> m_objNoPins;
    Handle<ui::Text> m_textBonus;
    Handle<SceneObject> m_objBtnSelect, m_objBtnSelected;
    std::vector<Handle<PinPurchaseSlotCtrl>> m_arrSlot;
    int m_iPrevAmount = 0;
    int m_iCurAmount = 0;

    void Show();
    void RefreshAmount();
    void OnClick_Select();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_EQUIP_PINS(bool bSuccess);
    void EVENT_UI_REFRESH_PIN_AMOUNT();
    void EVENT_UI_REFRESH_PIN_EQUIPMENT();
    void EVENT_POPUP_CLOSE(ePOPUP ePopupType);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowSelectButtons();
};

class PinBuyPopup : public Component
{
    ZORVO_CLASS(PinBuyPopup, Component)

public:
    Handle<ui::Text> m_textName;
    Handle<ui::Image> m_imgIcon;
    Handle<ui::Text> m_textCount;
    Handle<ui::Text> m_textPrice;
    Handle<SceneObject> m_objGuest;
    Handle<ui::Button> m_btnBuy;
    // Whether the account is linked to a platform sign-in (the guest notice shows otherwise).
    static inline std::function<bool()> isAccountLinked;

    void Show();
    void OnClick_Buy();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_BUY_PINS(bool bSuccess);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
} // namespace zorvo
