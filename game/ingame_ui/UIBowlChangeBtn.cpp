/*
 * Keeps one button icon in step with the ball in play. OnEnable and three of the bus events each
 * find a ball id their own way and pass it to SetIcon, which gets the picture from BallIcon; the
 * remaining event shows or hides the whole button. No id is stored, so each update has to bring or
 * fetch one. BallIcon is static and also serves the entries of UIBowlSelectorCtrl.
 */
#include "game/ingame_ui/UIBowlChangeBtn.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(UIBowlChangeBtn,
    ZORVO_HANDLER(EVENT_TURN_ACTIVE_PVP)
    ZORVO_HANDLER(EVENT_UI_INGAME_BOWL_CHANGED)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_GAME_EQUIP_BOWL)
    ZORVO_HANDLER(EVENT_UI_INGAME_BOWL_SELECTED))
// clang-format on

ZorvoSprite UIBowlChangeBtn::BallIcon(int iBowlID)
{
    // Swapped here and not in the callers, so in the tutorial no event can bring up another ball's
    // icon.
    const int id = MyGlobals::IsQemTutorial() ? MyGlobals::TutorialBowlID : iBowlID;
    if (ZorvoNetData::Static == nullptr)
        return {};
    // The kind is tested before AsString is called. A name that is not a string, or is empty,
    // gives an empty sprite, and SetIcon then hides the icon.
    const Value name = ZorvoNetData::BALL_INFO().GetBowlInfo(id, 1, eBALL_DATA::NAME);
    if (name.GetKind() != Value::Kind::String || name.AsString().empty())
        return {};
    return ZorvoResourceManager::GetBowlIconFromResources(name.AsString());
}

void UIBowlChangeBtn::SetIcon(int iBowlID)
{
    if (ui::Image* icon = m_imgBtnIcon.Get())
    {
        const ZorvoSprite sprite = BallIcon(iBowlID);
        icon->SetTexture(sprite.image);
        // Without a picture the button's caption is left to speak for itself.
        icon->GetSceneObject().SetActive(sprite.image != nullptr);
    }
}

void UIBowlChangeBtn::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UIBowlChangeBtn::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void UIBowlChangeBtn::OnEnable()
{
    // Shows the FIRST ball whatever the lane's sequence is; EVENT_UI_INGAME_BOWL_CHANGED is the
    // handler that asks the lane.
    if (ZorvoNetData::Static != nullptr)
        SetIcon(ZorvoNetData::PROFILE().invenBowl.GetBowlID(eBALL_SEQUENCE::FIRST));
}

void UIBowlChangeBtn::EVENT_TURN_ACTIVE_PVP(bool localTurn)
{
    // Switches off the object this component sits on. Listening is tied to Awake and OnDestroy,
    // not to enabling, so the event of the next local turn can still reach the hidden button.
    // Switching it on again runs OnEnable.
    GetSceneObject().SetActive(localTurn);
}

void UIBowlChangeBtn::EVENT_UI_INGAME_BOWL_CHANGED()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const ZorvoLaneMaster* lane = hud::Lane();
    SetIcon(ZorvoNetData::PROFILE().invenBowl.GetBowlID(lane ? lane->CurSequence() : eBALL_SEQUENCE::FIRST));
}

void UIBowlChangeBtn::EVENT_NET_RECEIVE_GAME_EQUIP_BOWL(bool bIsMine, const ZorvoSocket::UserItem& item)
{
    // An equip by another player must not change the local player's icon.
    if (bIsMine)
        SetIcon(item.item_id);
}

void UIBowlChangeBtn::EVENT_UI_INGAME_BOWL_SELECTED(const netdata::Bowl& bowl)
{
    SetIcon(bowl.m_iBowlId);
}
} // namespace zorvo
