#pragma once
// The consumable panel of the in-game screen: the glove (item 20002, "GL") and the shoes (item
// 20001, "SH") that help the aim, each with a buy button (its gold price) while the player holds
// none and a use button (the count) while they hold some. The counts come from the server; while
// a count is above 0 the item is in force (EVENT_ON_USE_GLOVE_ITEM / EVENT_ON_USE_SHOES_ITEM true),
// and while the opponent holds one it is in force for their aim.
//
// Buying: a second press within 0.5 s of the first is ignored; with less gold than the price the
// "not enough gold" notice (10228) shows at the top and nothing is sent; in the training game the
// item is free and in force at once; otherwise the price is taken from the player's gold at once
// and EVENT_NET_SEND_CONSUME_ITEM asks the server. The server answers every purchase in the order
// asked (EVENT_NET_RECEIVE_GAME_BUY_CONSUME_ITEM); a bought item's new count follows, and a refused
// purchase gives the price it took back to the gold (the count, and with it the buy button, stay
// as they were).
//
// The panel shows only in networked matches (PVP, death match, spare, strike, tournament), and in
// PVP and death matches not before the tutorial's step 2. Init resets it for each match. Make builds
// it under a canvas object; a panel whose widgets are set by other means works the same. Main
// thread only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/RenderTypes.h"
#include "game/data/ZorvoSocketMessages.h"

#include <deque>
#include <string_view>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

// looked up by value: keep the numbers as written
enum class eTOOLTIP_BUTTON : int
{
    OILZONE = 0,
    BOWL_CHANGE = 1,
    GLOVE = 2,
    SHOES = 3,
};

class ItemStateMgr : public Component
{
    ZORVO_CLASS(ItemStateMgr, Component)

public:
    static constexpr int kGloveItemId = 20002;
    static constexpr int kShoesItemId = 20001;
    static constexpr int kNoticeNotEnoughGold = 10228; // eCENTER_NOTI.NOT_ENOUGH_GOLD, a text id
    static constexpr int kNoticeTop = 1;               // eNOTI_POSITION.TOP
    static constexpr float kInputBlockSeconds = 0.5f;

    Handle<SceneObject> m_objGloveBuy, m_objGloveUse, m_objShoesBuy, m_objShoesUse;
    Handle<ui::Text> m_textGlovePrice, m_textShoesPrice;
    render::Color m_colorEnoughGold = render::Rgba8(0xFFE45CFF);
    render::Color m_colorNotEnoughGold = render::Rgba8(0xFF5A4AFF);
    Handle<ui::Text> m_textGloveCount, m_textShoesCount;
    Handle<SceneObject> m_objItemUsed_Glove, m_objItemUsed_Shoes;
    std::vector<ZorvoSocket::UserItem> m_listConsumeItems, m_listConsumeItemsRival;
    int m_iPrevCount_Glove = 0, m_iPrevCount_Shoes = 0;
    bool m_bHasEnoughGold = true;
    bool m_bInputAllowed_Glove = true, m_bInputAllowed_Shoes = true;
    bool IsFirstReceiveGlove = true, IsFirstReceiveShoes = true;
    std::deque<int> m_listPendingPrices; // gold taken by purchases the server has not answered, oldest first

    // The panel under canvasRoot: two buy and two use buttons with their prices, counts and
    // item-used marks, wired to the click handlers.
    static ItemStateMgr* Make(SceneObject* canvasRoot);

    // Resets the panel for a new match (the in-game screen calls it).
    void Init();

    // ---- buttons ------------------------------------------------------------------------------
    void OnClick_ConsumeGlove();
    void OnClick_ConsumeShoes();
    void OnClick_UseGlove();
    void OnClick_UseShoes();

    // ---- bus (looked up by name: keep as written) ---------------------------------------------
    void EVENT_ITEM_COUNT_CHANGED(const std::vector<ZorvoSocket::UserItem>& items);
    void EVENT_ITEM_RIVAL_CHANGED(const std::vector<ZorvoSocket::UserItem>& items);
    void EVENT_ITEM_UI_Disable();
    void EVENT_UI_ITEM_BUTTON_APPEAR(bool bAppear);
    // The server's answer to the oldest purchase not yet answered: bought, or refused.
    void EVENT_NET_RECEIVE_GAME_BUY_CONSUME_ITEM(bool bBought);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Slot; // one item's widgets and flags
    Slot Glove();
    Slot Shoes();
    void HideButtons();
    void Refresh(const Slot& slot, int count);
    void ShowPrice(const Slot& slot);
    void Buy(const Slot& slot);
    Routine RoutineAllowInput(bool glove);
};
} // namespace zorvo
