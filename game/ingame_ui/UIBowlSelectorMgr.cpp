/*
 * Builds the two offer lists from the profile's inventory, makes one button per offered ball, and
 * opens or closes the panel as bus events arrive. Initialize registers the handlers once and calls
 * ResetList, which throws the old buttons away and rebuilds them from the data model. Entering
 * PREFARE_ROLL only picks which list is visible; OnClick_Activate is what opens the panel. An
 * equip echo or a selected ball rebuilds both lists, because each list depends on the ball
 * equipped in the other slot.
 */
#include "game/ingame_ui/UIBowlSelectorMgr.h"

#include "engine/core/SceneObject.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UIBowlSelectorCtrl.h"
#include "game/match/items/ItemStateMgr.h"

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(UIBowlSelectorMgr,
    ZORVO_HANDLER(EVENT_GM_STATE_ENTER)
    ZORVO_HANDLER(EVENT_TURN_ACTIVE_PVP)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_GAME_EQUIP_BOWL)
    ZORVO_HANDLER(EVENT_UI_INGAME_BOWL_SELECTED)
    ZORVO_HANDLER(EVENT_FORCE_GAME_END))
// clang-format on

namespace
{
void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

eBALL_SEQUENCE CurrentSequence()
{
    // Without a lane the first roll is assumed, so callers get a usable list index.
    const ZorvoLaneMaster* lane = hud::Lane();
    return lane ? lane->CurSequence() : eBALL_SEQUENCE::FIRST;
}
} // namespace

std::array<std::vector<netdata::Bowl>, 2> UIBowlSelectorMgr::OfferLists(const netdata::InventoryBowl& inven)
{
    std::array<std::vector<netdata::Bowl>, 2> lists;
    const int first = inven.GetBowlID(eBALL_SEQUENCE::FIRST);
    const int second = inven.GetBowlID(eBALL_SEQUENCE::SECOND);
    for (const netdata::Bowl& bowl : inven.GetBowlList())
    {
        // The two tests are independent, so a ball can land in both lists, in one or in none. With
        // ball 5 in FIRST, ball 7 in SECOND, ball 9 also owned and no basic balls recorded, FIRST
        // offers 5 and 9 while SECOND offers 7 and 9.
        const int id = bowl.m_iBowlId;
        // IsBasicFirst / IsBasicSecond are false when the inventory records no such basic ball.
        if (id != second && !inven.IsBasicSecond(id))
            lists[0].push_back(bowl);
        if (id != first && !inven.IsBasicFirst(id))
            lists[1].push_back(bowl);
    }
    return lists;
}

void UIBowlSelectorMgr::Initialize()
{
    // Initialize runs again for later games on the same component; the flag keeps it to one
    // registration, so a handler is not entered twice per event.
    if (!m_bRegistered)
    {
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        m_bRegistered = true;
    }
    m_listBowl = {};
    HideLists();
    ResetList();
    // Closes the panel directly instead of through OnClick_Hide, so setup does not run the appear
    // control's Disappear.
    GetSceneObject().SetActive(false);
    SetOn(m_buttonBG, false);
}

void UIBowlSelectorMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UIBowlSelectorMgr::HideLists()
{
    SetOn(m_objBowlList[0], false);
    SetOn(m_objBowlList[1], false);
}

void UIBowlSelectorMgr::ResetList()
{
    SetOn(m_objBG[0], true);
    SetOn(m_objBG[1], false);
    m_listBowl = {};
    // Old buttons go before the profile is read, so without a data model the panel ends up with no
    // buttons and empty lists.
    for (auto* buttons : {&m_listScriptBowlBtn_First, &m_listScriptBowlBtn_Second})
    {
        for (const Handle<UIBowlSelectorCtrl>& b : *buttons)
            if (UIBowlSelectorCtrl* c = b.Get())
            {
                // Out of the list's layout now; gone at the end of the frame.
                c->GetSceneObject().SetActive(false);
                SceneObject::Destroy(&c->GetSceneObject());
            }
        buttons->clear();
    }
    if (ZorvoNetData::Static == nullptr)
        return;
    m_listBowl = OfferLists(ZorvoNetData::PROFILE().invenBowl);
    for (size_t list = 0; list < 2; ++list)
    {
        // A list without a parent object or button template gets no buttons, but its offered balls
        // stay in m_listBowl.
        SceneObject* parent = m_instParent[list].Get();
        if (parent == nullptr || !makeButton)
            continue;
        auto& buttons = list == 0 ? m_listScriptBowlBtn_First : m_listScriptBowlBtn_Second;
        for (const netdata::Bowl& bowl : m_listBowl[list])
        {
            UIBowlSelectorCtrl* button = makeButton(*parent);
            if (button == nullptr)
                continue;
            button->GetSceneObject().SetActive(true);
            // The list index doubles as the sequence, which relies on FIRST being 0 and SECOND
            // being 1.
            button->Initialize(static_cast<eBALL_SEQUENCE>(list), bowl);
            buttons.emplace_back(button);
        }
    }
}

bool UIBowlSelectorMgr::IsOpen() const
{
    return GetSceneObject().ActiveSelf();
}

void UIBowlSelectorMgr::OnClick_Activate()
{
    SetOn(m_buttonBG, true);
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear();
    else
        GetSceneObject().SetActive(true);
    WyEventListener::Broadcast("EVENT_TOOLTIP_BUTTON_CLICKED", {eTOOLTIP_BUTTON::BOWL_CHANGE});
}

// Also called by the event handlers, whether or not the panel is open. The tap background is
// switched here by hand, separately from the panel that the appear control hides.
void UIBowlSelectorMgr::OnClick_Hide()
{
    SetOn(m_buttonBG, false);
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
    else
        GetSceneObject().SetActive(false);
}

void UIBowlSelectorMgr::ShowSequence(eBALL_SEQUENCE sequence)
{
    // Any value other than SECOND falls back to the first list.
    const size_t shown = sequence == eBALL_SEQUENCE::SECOND ? 1 : 0;
    for (size_t i = 0; i < 2; ++i)
    {
        SetOn(m_objBG[i], i == shown);
        SetOn(m_objBowlList[i], i == shown);
    }
}

void UIBowlSelectorMgr::EVENT_GM_STATE_ENTER(ZorvoLaneMaster::State inState)
{
    using S = ZorvoLaneMaster::State;
    switch (inState)
    {
    // IDLE closes the panel and blanks both lists; PREFARE_ROLL later makes the right one visible
    // again.
    case S::IDLE:
        OnClick_Hide();
        HideLists();
        break;
    case S::PREFARE_GAME:
        HideLists();
        break;
    case S::PREFARE_FRAME:
    case S::CONTROL_MOVE:
    case S::ROLL:
    case S::END_GAME:
        OnClick_Hide();
        break;
    case S::PREFARE_ROLL:
        // The lane's current sequence is read on entering this state, so the visible list belongs
        // to the roll about to be made.
        ShowSequence(CurrentSequence());
        WyEventListener::Broadcast("EVENT_UI_INGAME_BOWL_CHANGED");
        break;
    default:
        break;
    }
}

void UIBowlSelectorMgr::EVENT_TURN_ACTIVE_PVP(bool localTurn)
{
    if (!localTurn)
        OnClick_Hide();
}

void UIBowlSelectorMgr::EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool bIsMine, const ZorvoSocket::UserItem& item)
{
    // Closes for either player's echo; only the local player's item goes into the profile.
    OnClick_Hide();
    if (!bIsMine || ZorvoNetData::Static == nullptr)
        return;
    // The slot has to be written before ResetList, which reads the equipped balls. If ball 9 has
    // just gone into SECOND, the rebuilt FIRST list no longer offers 9.
    ZorvoNetData::PROFILE().invenBowl.SetBowlID(CurrentSequence(), item.item_id);
    ResetList();
}

void UIBowlSelectorMgr::EVENT_UI_INGAME_BOWL_SELECTED(const netdata::Bowl& /*bowl*/)
{
    // The ball argument is not used: the lists come from the profile, so it must already hold the
    // new ball when this event is sent.
    ResetList();
    OnClick_Hide();
}

void UIBowlSelectorMgr::EVENT_FORCE_GAME_END()
{
    OnClick_Hide();
}
} // namespace zorvo
