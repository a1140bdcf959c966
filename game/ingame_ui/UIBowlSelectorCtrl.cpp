/*
 * Handles one entry of the ball selector: Initialize stores a ball and its sequence, Refresh draws
 * icon, type and in-use mark from them, and a click asks for the ball to be put in play. In
 * training the click changes the profile's inventory on the spot and announces it; online it only
 * sends a request. The mark is judged by the entry's own sequence, but the click by the lane's
 * current one.
 */
#include "game/ingame_ui/UIBowlSelectorCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UIBowlChangeBtn.h"
#include "game/match/ZorvoLaneMaster.h"

#include <any>

namespace zorvo
{
ZORVO_CLASS_INFO(UIBowlSelectorCtrl, )

namespace
{
eBALL_SEQUENCE CurrentSequence()
{
    const ZorvoLaneMaster* lane = hud::Lane();
    // Without a lane the click is treated as one for the first ball.
    return lane ? lane->CurSequence() : eBALL_SEQUENCE::FIRST;
}
} // namespace

eBALL_TYPE UIBowlSelectorCtrl::TypeOf(int iBowlID)
{
    if (ZorvoNetData::Static == nullptr)
        return eBALL_TYPE::STRAIGHT;
    const Value type = ZorvoNetData::BALL_INFO().GetBowlInfo(iBowlID, 1, eBALL_DATA::TYPE);
    if (type.GetKind() != Value::Kind::Int)
        return eBALL_TYPE::STRAIGHT;
    // The table's 1 is POWER and 2 is BOUNCE; any other number counts as STRAIGHT, as do a missing
    // table and a value that is not an integer.
    const int64_t v = type.AsInt();
    return v == 1 ? eBALL_TYPE::POWER : v == 2 ? eBALL_TYPE::BOUNCE : eBALL_TYPE::STRAIGHT;
}

void UIBowlSelectorCtrl::Initialize(eBALL_SEQUENCE eSequence, const netdata::Bowl& bowl)
{
    m_eBelongsSequence = eSequence;
    m_bowl = bowl;
    m_eBallType = TypeOf(bowl.m_iBowlId);
    Refresh();
}

void UIBowlSelectorCtrl::Refresh()
{
    if (ui::Image* icon = m_imgBowlIcon.Get())
        icon->SetTexture(UIBowlChangeBtn::BallIcon(m_bowl.m_iBowlId).image);
    // The null test comes first, so the profile is not touched without net data and the mark is
    // simply off.
    if (SceneObject* mark = m_objInUse.Get())
        mark->SetActive(ZorvoNetData::Static != nullptr &&
                        ZorvoNetData::PROFILE().invenBowl.GetBowlID(m_eBelongsSequence) == m_bowl.m_iBowlId);
    int text = kTextStraight;
    // Indexes both the fallback captions and m_arrColor, so the two must keep the order straight
    // 0, power 1, bounce 2. A POWER ball, for example, takes caption 1 and colour 1.
    size_t colour = 0;
    if (m_eBallType == eBALL_TYPE::BOUNCE)
        text = kTextBounce, colour = 2;
    else if (m_eBallType == eBALL_TYPE::POWER)
        text = kTextPower, colour = 1;
    static const char* const fallback[] = {"STRAIGHT", "POWER", "BOUNCE"};
    if (ui::Text* t = m_textType.Get())
        t->SetText(hud::Text(text, fallback[colour]));
    if (ui::Image* bg = m_imgTypeBG.Get())
        bg->SetColor(m_arrColor[colour]);
}

void UIBowlSelectorCtrl::OnClick_BowlSelector()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    netdata::InventoryBowl& inven = ZorvoNetData::PROFILE().invenBowl;
    // Taken from the lane at the moment of the click. The online request sends it plus one, so a
    // sequence value of 0 goes out as 1.
    const eBALL_SEQUENCE sequence = CurrentSequence();
    if (inven.GetBowlID(sequence) == m_bowl.m_iBowlId)
        return; // already in play
    if (hud::IsTrain())
    {
        // Written before the broadcasts, so a handler that reads the inventory finds the new ball.
        // The entry's own mark is not redrawn here; that takes a call to Refresh.
        inven.SetBowlID(sequence, m_bowl.m_iBowlId);
        WyEventListener::Broadcast("EVENT_INSTANTIATE_FOR_CHANGE_BOWL", {m_bowl.m_iBowlId});
        // The whole ball travels inside a std::any because the handlers, such as the one in
        // UIBowlChangeBtn, take a netdata::Bowl and not an id.
        WyEventListener::Broadcast("EVENT_UI_INGAME_BOWL_SELECTED", {Value(std::any(m_bowl))});
        return;
    }
    // Online: nothing changes until the server's echo.
    WyEventListener::Broadcast("EVENT_NET_SEND_GAME_EQUIP_BOWL",
                               {m_bowl.m_iBowlId, static_cast<int>(sequence) + 1});
}
} // namespace zorvo
