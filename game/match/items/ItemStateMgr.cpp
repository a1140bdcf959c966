/*
 * Runs the buy and use buttons of two consumables, glove and shoes, from the item counts it
 * receives over the event bus. Glove() and Shoes() bundle one item's widgets and flags into a
 * Slot, so that Refresh, ShowPrice and Buy serve both with the same code. A count message picks
 * which button shows and broadcasts whether the item is in force. A purchase takes the gold at
 * once and queues its price, and the later answer pops the oldest price and returns it if the
 * purchase was refused. Init has to run between matches, as it clears the queue, the input locks
 * and the count history.
 */
#include "game/match/items/ItemStateMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoSocketCodes.h"
#include "game/match/ZorvoLaneMaster.h"

#include <string>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(ItemStateMgr,
    ZORVO_HANDLER(EVENT_ITEM_COUNT_CHANGED)
    ZORVO_HANDLER(EVENT_ITEM_RIVAL_CHANGED)
    ZORVO_HANDLER(EVENT_ITEM_UI_Disable)
    ZORVO_HANDLER(EVENT_UI_ITEM_BUTTON_APPEAR)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_GAME_BUY_CONSUME_ITEM))
// clang-format on

struct ItemStateMgr::Slot
{
    // The fields are filled by position in Glove() and Shoes(), so a change of order here must be
    // made in both.
    int itemId;
    std::string_view type;
    eTOOLTIP_BUTTON tip;
    const char* inForceEvent; // looked up by name: keep as written
    // Tells RoutineAllowInput which lock to open, since a coroutine outlives the Slot it was
    // started from.
    bool glove;
    // From here on the fields refer to the panel's own members. A const Slot can therefore still
    // change the flags and the previous count, and a Slot must not outlive its panel.
    Handle<SceneObject>& buy;
    Handle<SceneObject>& use;
    Handle<ui::Text>& price;
    Handle<ui::Text>& count;
    Handle<SceneObject>& used;
    int& prevCount;
    bool& inputAllowed;
    bool& firstReceive;
};

namespace
{
using Mode = ZorvoLaneMaster::Mode;

Mode CurrentMode()
{
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    // Without a lane the mode reads as END, which matches neither the training game nor a
    // networked mode.
    return lane ? lane->modeGame : Mode::END;
}

bool PvpOrDeathMatch()
{
    const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
    return lane && lane->IsPVPOrDeathMatch();
}

bool MultiplayerMode()
{
    const Mode mode = CurrentMode();
    return PvpOrDeathMatch() || mode == Mode::SPARE || mode == Mode::STRIKE || mode == Mode::TOURNAMENT;
}

int Price(int itemId)
{
    // Without net data both the price and the gold read 0, so callers need no check of their own
    // before they compare them.
    return ZorvoNetData::Static ? ZorvoNetData::CONSUME_ITEM().GetConsumeItemPrice(itemId) : 0;
}

int64_t Gold()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().gold() : 0;
}

void SetShown(const Handle<SceneObject>& object, bool shown)
{
    if (SceneObject* o = object.Get())
        o->SetActive(shown);
}

void SetText(const Handle<ui::Text>& text, const std::string& value)
{
    if (ui::Text* t = text.Get())
        t->SetText(value);
}

void SetColour(const Handle<ui::Text>& text, render::Color colour)
{
    if (ui::Text* t = text.Get())
        t->SetColor(colour);
}
} // namespace

ItemStateMgr::Slot ItemStateMgr::Glove()
{
    // A Slot is cheap to build, so one is made for each use and none is stored.
    return {kGloveItemId,
            ZorvoSocket::ITEM_TYPE::GLOVE,
            eTOOLTIP_BUTTON::GLOVE,
            "EVENT_ON_USE_GLOVE_ITEM",
            true,
            m_objGloveBuy,
            m_objGloveUse,
            m_textGlovePrice,
            m_textGloveCount,
            m_objItemUsed_Glove,
            m_iPrevCount_Glove,
            m_bInputAllowed_Glove,
            IsFirstReceiveGlove};
}

ItemStateMgr::Slot ItemStateMgr::Shoes()
{
    return {kShoesItemId,
            ZorvoSocket::ITEM_TYPE::SHOES,
            eTOOLTIP_BUTTON::SHOES,
            "EVENT_ON_USE_SHOES_ITEM",
            false,
            m_objShoesBuy,
            m_objShoesUse,
            m_textShoesPrice,
            m_textShoesCount,
            m_objItemUsed_Shoes,
            m_iPrevCount_Shoes,
            m_bInputAllowed_Shoes,
            IsFirstReceiveShoes};
}

ItemStateMgr* ItemStateMgr::Make(SceneObject* canvasRoot)
{
    SceneObject* panel =
        kit::Widget(*canvasRoot, "ItemPanel",
                    {{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-24.0f, 200.0f}, {190.0f, 330.0f}});
    auto* mgr = panel->AddComponent<ItemStateMgr>();
    // Builds one item's widgets and stores them through the handle references, so the same steps
    // fill the glove's members and then the shoes'.
    const auto item = [&](const char* name, float top, Handle<SceneObject>& buy, Handle<SceneObject>& use,
                          Handle<ui::Text>& price, Handle<ui::Text>& count, Handle<SceneObject>& used)
    {
        // Both buttons of an item share this place, since Refresh shows one and hides the other.
        const kit::Place place = kit::Place::Top({190, 150}, top);
        ui::Button* buyButton =
            kit::MakeButton(*panel, std::string(name) + "Buy", name, kit::ButtonRole::Positive, place);
        price = kit::Label(buyButton->GetSceneObject(), "Price", "", kit::TextRole::Value,
                           kit::Place::Bottom({180, 40}, 8));
        ui::Button* useButton =
            kit::MakeButton(*panel, std::string(name) + "Use", name, kit::ButtonRole::Primary, place);
        count = kit::Label(useButton->GetSceneObject(), "Count", "", kit::TextRole::Value,
                           kit::Place::Bottom({180, 40}, 8));
        used = kit::Panel(useButton->GetSceneObject(), "ItemUsed", kit::Place::TopLeft({100, -6}, {44, 44}),
                          render::Rgba8(0x3FD46BFF));
        buy = &buyButton->GetSceneObject();
        use = &useButton->GetSceneObject();
        return std::pair{buyButton, useButton};
    };
    auto [gloveBuy, gloveUse] = item("Glove", 0, mgr->m_objGloveBuy, mgr->m_objGloveUse,
                                     mgr->m_textGlovePrice, mgr->m_textGloveCount, mgr->m_objItemUsed_Glove);
    auto [shoesBuy, shoesUse] = item("Shoes", 170, mgr->m_objShoesBuy, mgr->m_objShoesUse,
                                     mgr->m_textShoesPrice, mgr->m_textShoesCount, mgr->m_objItemUsed_Shoes);
    // The click handlers capture a Handle and test it before each call, where a raw pointer could
    // not tell them that the panel is gone.
    Handle<ItemStateMgr> self = mgr;
    gloveBuy->onClick.AddListener(
        [self]
        {
            if (self)
                self->OnClick_ConsumeGlove();
        });
    gloveUse->onClick.AddListener(
        [self]
        {
            if (self)
                self->OnClick_UseGlove();
        });
    shoesBuy->onClick.AddListener(
        [self]
        {
            if (self)
                self->OnClick_ConsumeShoes();
        });
    shoesUse->onClick.AddListener(
        [self]
        {
            if (self)
                self->OnClick_UseShoes();
        });
    // No button shows until a count message has said which one fits.
    mgr->HideButtons();
    return mgr;
}

void ItemStateMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ItemStateMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ItemStateMgr::HideButtons()
{
    // The item-used marks need no hiding of their own in a panel built by Make, where they are
    // children of the use buttons.
    for (const Handle<SceneObject>* button : {&m_objGloveBuy, &m_objGloveUse, &m_objShoesBuy, &m_objShoesUse})
        SetShown(*button, false);
}

void ItemStateMgr::Init()
{
    // This also ends a running RoutineAllowInput, so the locks must be opened by hand below or a
    // button pressed just before would stay dead.
    StopAllRoutines();
    if (!MultiplayerMode() || (PvpOrDeathMatch() && MyGlobals::TutorialStep <= 1))
        HideButtons();
    m_listConsumeItems.clear();
    m_iPrevCount_Glove = m_iPrevCount_Shoes = 0;
    // The first count of a match has nothing to be compared with, and this flag keeps Refresh from
    // showing the item-used mark for it.
    IsFirstReceiveGlove = IsFirstReceiveShoes = true;
    // Listeners may still hold an item in force from the match before, so both are told it is off.
    WyEventListener::Broadcast("EVENT_ON_USE_GLOVE_ITEM", {false});
    WyEventListener::Broadcast("EVENT_ON_USE_SHOES_ITEM", {false});
    m_bInputAllowed_Glove = m_bInputAllowed_Shoes = true;
    m_bHasEnoughGold = true;
    m_listPendingPrices.clear();
}

void ItemStateMgr::ShowPrice(const Slot& slot)
{
    const int price = Price(slot.itemId);
    SetText(slot.price, std::to_string(price));
    // Gold equal to the price is enough, as in Buy. The field is shared by both items and holds
    // the result for the one priced last.
    m_bHasEnoughGold = Gold() >= price;
    SetColour(slot.price, m_bHasEnoughGold ? m_colorEnoughGold : m_colorNotEnoughGold);
}

void ItemStateMgr::Refresh(const Slot& slot, int count)
{
    if (count <= 0)
    {
        SetShown(slot.buy, true);
        SetShown(slot.use, false);
        ShowPrice(slot);
        WyEventListener::Broadcast(slot.inForceEvent, {false});
    }
    else
    {
        SetShown(slot.buy, false);
        SetShown(slot.use, true);
        SetText(slot.count, std::to_string(count));
        // The first count above 0 hides the mark whatever the previous count was, and later ones
        // compare.
        if (slot.firstReceive)
        {
            slot.firstReceive = false;
            // A mark left on from the match before is cleared here.
            SetShown(slot.used, false);
        }
        else
            SetShown(slot.used, count < slot.prevCount);
        WyEventListener::Broadcast(slot.inForceEvent, {true});
    }
    // Stored last, because the mark above compares the new count with the old one. Going from 3 to
    // 2 shows the mark, and from 2 to 2 or from 2 to 5 hides it.
    slot.prevCount = count;
}

void ItemStateMgr::EVENT_ITEM_COUNT_CHANGED(const std::vector<ZorvoSocket::UserItem>& items)
{
    // Everything is hidden first, so an item that the message does not list ends up with no button
    // at all.
    HideButtons();
    if (PvpOrDeathMatch() && MyGlobals::TutorialStep < 2)
        return;
    m_listConsumeItems.clear();
    for (const ZorvoSocket::UserItem& item : items)
        if (item.item_type == ZorvoSocket::ITEM_TYPE::SHOES ||
            item.item_type == ZorvoSocket::ITEM_TYPE::GLOVE)
            m_listConsumeItems.push_back(item);
    for (const ZorvoSocket::UserItem& item : m_listConsumeItems)
    {
        // The quantity is unsigned, and the cap keeps it positive as an int. A huge value would
        // otherwise turn negative and be taken for none held.
        const int count = static_cast<int>(std::min<uint32_t>(item.item_qty, 1u << 30));
        // The filter above let only two types through, so what is not a glove is shoes.
        Refresh(item.item_type == ZorvoSocket::ITEM_TYPE::GLOVE ? Glove() : Shoes(), count);
    }
}

void ItemStateMgr::EVENT_ITEM_RIVAL_CHANGED(const std::vector<ZorvoSocket::UserItem>& items)
{
    // The opponent's items touch no button, and are only kept and broadcast. A type missing from
    // the message sends nothing, so its last state stands.
    m_listConsumeItemsRival.clear();
    for (const ZorvoSocket::UserItem& item : items)
        if (item.item_type == ZorvoSocket::ITEM_TYPE::SHOES ||
            item.item_type == ZorvoSocket::ITEM_TYPE::GLOVE)
            m_listConsumeItemsRival.push_back(item);
    for (const ZorvoSocket::UserItem& item : m_listConsumeItemsRival)
        WyEventListener::Broadcast(item.item_type == ZorvoSocket::ITEM_TYPE::GLOVE
                                       ? "EVENT_ON_USE_GLOVE_ITEM"
                                       : "EVENT_ON_USE_SHOES_ITEM",
                                   {item.item_qty > 0});
}

void ItemStateMgr::EVENT_ITEM_UI_Disable()
{
    HideButtons();
}

void ItemStateMgr::EVENT_UI_ITEM_BUTTON_APPEAR(bool bAppear)
{
    // Only the call with false acts, and it takes away the item-used marks but leaves the buttons.
    if (bAppear)
        return;
    SetShown(m_objItemUsed_Glove, false);
    SetShown(m_objItemUsed_Shoes, false);
}

void ItemStateMgr::Buy(const Slot& slot)
{
    if (!slot.inputAllowed)
        return;
    // Locked before the gold check, so repeated presses without enough gold do not stack notices
    // either. Each item has its own lock, and the other can still be bought.
    slot.inputAllowed = false;
    StartRoutine(RoutineAllowInput(slot.glove), slot.glove ? "RoutineAllowGlove" : "RoutineAllowShoes");
    WyEventListener::Broadcast("EVENT_TOOLTIP_BUTTON_CLICKED", {slot.tip});
    const int price = Price(slot.itemId);
    if (Gold() < price)
    {
        WyEventListener::Broadcast("EVENT_UI_SHOW_NOTI", {kNoticeNotEnoughGold, kNoticeTop});
        SetColour(slot.price, m_colorNotEnoughGold);
        return;
    }
    // Reached only with enough gold, though no price is taken and no request is sent here. The
    // count text stays as it was.
    if (CurrentMode() == Mode::TRAIN)
    {
        SetShown(slot.buy, false);
        SetShown(slot.use, true);
        WyEventListener::Broadcast(slot.inForceEvent, {true});
        return;
    }
    if (ZorvoNetData::Static == nullptr)
        return;
    // The player sees the price spent at once; a refusal gives it back.
    ZorvoNetData::PROFILE().gold(Gold() - price);
    // Queued before the request goes out, so that the answer finds its price. The queue must hold
    // one entry for each request sent.
    m_listPendingPrices.push_back(price);
    WyEventListener::Broadcast("EVENT_NET_SEND_CONSUME_ITEM", {slot.itemId});
}

void ItemStateMgr::EVENT_NET_RECEIVE_GAME_BUY_CONSUME_ITEM(bool bBought)
{
    if (m_listPendingPrices.empty())
        return; // an answer to no purchase of this match
    // Answers carry no item, so order alone pairs them with prices. With 300 and 500 queued, a
    // first refusal returns 300 and leaves 500 for the next answer.
    const int price = m_listPendingPrices.front();
    m_listPendingPrices.pop_front();
    // A successful purchase drops its price from the queue as well, or the next refusal would
    // return the wrong amount.
    if (bBought || ZorvoNetData::Static == nullptr)
        return;
    // Added to the gold held now and not to a remembered balance, so changes made since the
    // purchase are kept.
    ZorvoNetData::PROFILE().gold(Gold() + price);
    // Both prices are redrawn, because the returned gold may make either item affordable again.
    for (const Slot& slot : {Glove(), Shoes()})
        ShowPrice(slot);
}

Routine ItemStateMgr::RoutineAllowInput(bool glove)
{
    // Runs to its end even when the purchase was refused, so the button always opens again unless
    // Init stops the routine and opens it itself.
    co_await WaitSeconds{kInputBlockSeconds};
    (glove ? m_bInputAllowed_Glove : m_bInputAllowed_Shoes) = true;
}

void ItemStateMgr::OnClick_ConsumeGlove()
{
    Buy(Glove());
}

void ItemStateMgr::OnClick_ConsumeShoes()
{
    Buy(Shoes());
}

void ItemStateMgr::OnClick_UseGlove()
{
    // A use button spends nothing, since Refresh has already put the item in force for a count
    // above 0.
    WyEventListener::Broadcast("EVENT_TOOLTIP_BUTTON_CLICKED", {eTOOLTIP_BUTTON::GLOVE});
}

void ItemStateMgr::OnClick_UseShoes()
{
    WyEventListener::Broadcast("EVENT_TOOLTIP_BUTTON_CLICKED", {eTOOLTIP_BUTTON::SHOES});
}
} // namespace zorvo
