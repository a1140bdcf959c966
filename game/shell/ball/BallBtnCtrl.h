#pragma once
// The one widget that shows a ball everywhere: the inventory list and its basic row, the top bars,
// the detail panels, the shop's ball cards and the item reveal of a bag.
//
// SetBowlItemInfo(ball, variant) sets the ball and runs Refresh: the profile (name, level, type,
// class background, icon, level text, card maximum), then the equip status (lock, slot marks, the
// lobby tour's target, the new mark), then the card progress (only while the button's object is
// active). A tap on a NORMAL or REWARD button opens the info popup for the focused slot's ball and
// the compare popup for any other; a SHOP button hands its ball to the shop and opens the shop's
// ball popup; TOP and POPUP buttons leave taps to their owners. Every part but the button is
// optional. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "engine/render/RenderTypes.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/shell/ball/BallInvenMgr.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace zorvo
{
class FillAmountCtrl;
namespace kit
{
struct Place;
}
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

class BallBtnCtrl : public Component
{
    ZORVO_CLASS(BallBtnCtrl, Component)

public:
    static constexpr float kUpgradeEffectSeconds = 1.0f;
    // Shop hook: the ball, its price and purchases left, before the shop's ball popup opens.
    static inline std::function<void(int, uint32_t, uint32_t)> setSelectSlotBowlStoreInfo;

    // Scene parts.
    Handle<ui::Button> m_button;
    std::array<Handle<SceneObject>, 3> m_arrObjType;     // by eBALL_TYPE
    std::array<Handle<SceneObject>, 3> m_arrObjTypeIcon; // all off on refresh
    Handle<ui::Image> m_imgSlotBG;
    Handle<ui::Image> m_imgIcon;
    Handle<SceneObject> m_objLevelUp;
    Handle<ui::Text> m_textName;
    Handle<SceneObject> m_objEquiped;
    Handle<ui::Text> m_textEquipSlot;
    Handle<SceneObject> m_objNone;
    Handle<SceneObject> m_objProgress;
    Handle<ui::Text> m_textCard;
    Handle<FillAmountCtrl> m_scriptGauge;
    Handle<SceneObject> m_objRisingNumber;
    Handle<ui::Text> m_textLevel;
    Handle<SceneObject> m_objLock;
    Handle<ui::Text> m_textLock;
    int m_iLockTextId = 13202; // a format with the tour
    Handle<SceneObject> m_objPrice;
    Handle<ui::Text> m_textPrice;
    std::array<render::Color, 3> m_arrClassBG{};       // by class
    std::array<render::Color, 3> m_arrProgressColor{}; // by class
    Handle<SceneObject> m_objUpgradeEffect;
    Handle<SceneObject> m_objNewMark;

    // Run-time state.
    int m_iBowlID = 0;
    int m_iBowlClass = 0;
    eBALL_TYPE m_eBallType = eBALL_TYPE::STRAIGHT;
    eBALL_CONDITION m_eBallCondition = eBALL_CONDITION::UNLOCKED;
    int m_iCurLevel = 1;
    int m_iNextLevel = 1;
    int m_iPrevCardAmount = 0;
    int m_iCurCardAmount = 0;
    int m_iMaxCardAmount = 50;
    eBALL_BTN_TYPE m_eBtnType = eBALL_BTN_TYPE::NORMAL;
    bool IsBasicBowl = false;
    bool IsMaxLevel = false;
    uint32_t m_uiShopPrice = 0;
    uint32_t m_uiShopRemain = 0;
    bool m_bUpgraded = false;

    void SetBowlItemInfo(int iBowlID, eBALL_BTN_TYPE eType);
    void Refresh();
    void RefreshProfile();
    void RefreshEquipStatus();
    void RefreshBowlCardAmount() { EVENT_UI_REFRESH_BALL_AMOUNT(); }
    void SetStoreBowlIPrice(uint32_t price);
    void SetStoreBowlPerchaseRemainCount(uint32_t count) { m_uiShopRemain = count; }
    void OnClick();

    // Handlers. looked up by name: keep as written
    void EVENT_UI_REFRESH_BALL_AMOUNT();
    void EVENT_UI_BOWLINVEN_BOWL_SELECTED();
    void EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED();
    void EVENT_UI_BOWLINVEN_BOWL_UPGRADED(const ZorvoSocket::UserItem& item);

    // A ball button in the game's look under parent (a card with the class background, the icon,
    // the name, the level, the card gauge, the lock, the slot mark, the new mark, the price); the
    // button is wired to OnClick.
    static BallBtnCtrl* Make(SceneObject& parent, std::string name, const kit::Place& place);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CheckIsLocked();
    void ApplyEquipInfo();
    Routine RisingNumber();
    Routine UpgradeEffect();
    RoutineHandle m_rising;
    RoutineHandle m_effect;
};

// The string table's text (empty without a table manager) and its formatted form.
std::string BallText(int id);
std::string BallTextFormat(int id, const Value& arg);
} // namespace zorvo
