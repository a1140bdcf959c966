/*
 * Fills the result panel from the lane's spare count and sends the player onward through bus
 * events. On enable it looks up the tier reached, turns it into at most two prize kinds and hands
 * each to Place, or goes to ShowNoReward when there are none. The bag grade is left in a static
 * that outlives the panel. Retry and exit differ mainly in which idle event they raise and in
 * whether the canvas is kept.
 */
#include "game/ingame_ui/SpareModeResultMgr.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/SpareModeMgr.h"
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"
#include "game/ingame_ui/UILocalPointMgr.h"
#include "game/match/ZorvoLaneMaster.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeResultMgr, )

namespace
{
void SetActive(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
} // namespace

void SpareModeResultMgr::OnEnable()
{
    SetActive(m_rootReward, false);
    if (ui::Text* t = m_textName.Get())
        t->SetText(
            PlayerPictures::ShownName(ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string()));
    if (ui::Text* t = m_textPoint.Get())
        t->SetText(std::to_string(UILocalPointMgr::m_iCount));

    SetActive(m_rootReward, true);
    // Both layouts start hidden, so a layout from an earlier display cannot stay on beside the one
    // chosen below.
    SetActive(m_rootRewardCapacity1, false);
    SetActive(m_rootRewardCapacity2, false);
    if (ui::Text* t = m_textNoReward.Get())
        t->GetSceneObject().SetActive(false);
    m_listReward = eventmode::SpareTiers();
    const int spares = ZorvoLaneMaster::Static ? ZorvoLaneMaster::Static->GetSpareCount() : 0;
    // A negative count becomes 0 before the cast; as an unsigned value, -1 would be 4294967295 and
    // pass the score of practically every tier.
    const std::optional<ZorvoSocket::MetaEventReward> tier =
        eventmode::TierReached(m_listReward, spares < 0 ? 0u : static_cast<uint32_t>(spares));
    m_iRewardValiation = 0;
    std::vector<eventmode::RewardKind> kinds;
    if (tier)
        kinds = eventmode::KindsOf(*tier);
    // Covers a run below the first tier and a tier that pays nothing. Past this point tier holds a
    // value, so the dereferences below are valid.
    if (kinds.empty())
        return ShowNoReward();
    if (kinds.size() > 2)
    {
        // Two places: the coin and the gold show, the bag waits in the lobby's slots.
        RewardBagGrade_Spare = eventmode::BagGradeOf(tier->rare);
        // The grade is taken before the cut because the loop below no longer meets the bag. The
        // cut also keeps the place index at 0 or 1, the bounds of the two-item arrays.
        kinds.resize(2);
    }
    const bool two = kinds.size() == 2;
    SetActive(two ? m_rootRewardCapacity2 : m_rootRewardCapacity1, true);
    for (eventmode::RewardKind kind : kinds)
    {
        std::string caption = eventmode::AmountOf(kind, *tier);
        if (kind == eventmode::RewardKind::Bag)
        {
            caption = eventmode::BagNameOf(tier->rare);
            RewardBagGrade_Spare = eventmode::BagGradeOf(tier->rare);
        }
        // The counter doubles as the place: for a coin and a bag, the coin goes to place 0 and the
        // bag to place 1.
        Place(static_cast<size_t>(m_iRewardValiation), two, eventmode::IconNameOf(kind, *tier), caption);
        ++m_iRewardValiation;
    }
}

void SpareModeResultMgr::ShowNoReward()
{
    ui::Text* t = m_textNoReward.Get();
    if (t == nullptr)
        return;
    // Tiers without a prize are skipped. If the tier at 3 spares pays nothing and the one at 5
    // pays a coin, the built-in formats give "Next reward at 5 Spares" on the second line.
    std::string text = "No reward this time.";
    // The tier to aim at next time: the first one paying something.
    for (const ZorvoSocket::MetaEventReward& next : m_listReward)
        if (!eventmode::KindsOf(next).empty())
        {
            const std::string spares = eventmode::FormatText(SpareModeRewardSlotCtrl::kConditionText,
                                                             "{0} Spares", {Value(next.score)});
            text += '\n';
            text += eventmode::FormatText(kNextRewardText, "Next reward at {0}", {Value(spares)});
            break;
        }
    t->SetText(text);
    t->GetSceneObject().SetActive(true);
}

void SpareModeResultMgr::Place(size_t index, bool twoLayout, const std::string& icon,
                               const std::string& caption)
{
    // The index counts only in the two-item layout; the single layout has one icon and one label.
    ui::Image* image = twoLayout ? m_arrImgRewardIcon_2[index].Get() : m_imgRewardIcon.Get();
    ui::Text* text = twoLayout ? m_arrTextRewardAmount_2[index].Get() : m_textRewardAmount.Get();
    if (image != nullptr)
        image->SetTexture(ZorvoResourceManager::GetRewardIconFromResources(icon).image);
    if (text != nullptr)
        text->SetText(caption);
}

void SpareModeResultMgr::OnClick_Retry()
{
    // Set before the state change below, because the waiting room's next fee display reads this
    // flag and clears it.
    SpareModeMgr::IsRetry = true;
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {false});
    WyEventListener::Broadcast("EVENT_GOTO_IDLE_WITHOUT_LOBBY_MAIN");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    WyEventListener::Broadcast("EVENT_UI_STATE", {eventmode::kUiSpare});
    eventmode::LobbyHooks::ForceActivateLoadDialogue(true);
}

void SpareModeResultMgr::OnClick_Exit()
{
    WyEventListener::Broadcast("EVENT_DISPLAY_SPARE_MODE_RESULT", {false});
    WyEventListener::Broadcast("EVENT_GOTO_IDLE");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    // Comes after the result is dismissed and the session sent back, since SpareModeMgr answers it
    // by releasing the canvas.
    WyEventListener::Broadcast("EVENT_UI_RELEASE_SPARE_MODE");
    eventmode::LobbyHooks::ForceActivateLoadDialogue(true);
}
} // namespace zorvo
