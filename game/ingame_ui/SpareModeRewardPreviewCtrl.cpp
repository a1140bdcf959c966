/*
 * Keeps the next-reward preview in step with the spare count. Enabling loads the tiers and draws
 * from 0, and each count event then goes through the same Refresh. Refresh clears both places,
 * finds the next tier and fills the icons in order before it turns their slots on.
 */
#include "game/ingame_ui/SpareModeRewardPreviewCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/ingame_ui/EventModeRewards.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeRewardPreviewCtrl, ZORVO_HANDLER(EVENT_SPARE_COUNT_CHANGED))

void SpareModeRewardPreviewCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void SpareModeRewardPreviewCtrl::OnDestroy()
{
    // Ends the registration made in Awake, which disabling the component does not touch.
    WyEventListener::RemoveListener(this);
}

void SpareModeRewardPreviewCtrl::OnEnable()
{
    m_listReward = eventmode::SpareTiers();
    Refresh(0);
}

void SpareModeRewardPreviewCtrl::EVENT_SPARE_COUNT_CHANGED(int iSpareCount)
{
    Refresh(iSpareCount);
}

void SpareModeRewardPreviewCtrl::Refresh(int iSpareCount)
{
    // The empty check also protects the call to back() below.
    if (MyGlobals::ForceOpenSpareMode || m_listReward.empty())
        return;
    const uint32_t count = iSpareCount < 0 ? 0u : static_cast<uint32_t>(iSpareCount);
    // Relies on the list rising by score, so that the last entry is the highest. With tiers at 3,
    // 6 and 9, a count of 8 goes on to preview 9, while 9 stops here.
    if (count >= m_listReward.back().score)
        return; // the top tier is reached: the last preview stays
    for (size_t i = 0; i < 2; ++i)
    {
        if (SceneObject* o = m_arrObjIconSlot[i].Get())
            o->SetActive(false);
        if (ui::Image* icon = m_arrImgRewardIcon[i].Get())
            icon->GetSceneObject().SetActive(false);
    }
    const std::optional<ZorvoSocket::MetaEventReward> next = eventmode::NextTier(m_listReward, count);
    if (!next)
        return;
    if (ui::Text* t = m_textCondition.Get())
        t->SetText(eventmode::FormatText(kConditionText, "{0} Spares", {Value(next->score)}));
    iRewardValiation = 0;
    for (eventmode::RewardKind kind : eventmode::KindsOf(*next))
    {
        if (iRewardValiation > 1)
            return; // a third kind: both places stay hidden
        if (ui::Image* icon = m_arrImgRewardIcon[static_cast<size_t>(iRewardValiation)].Get())
        {
            icon->SetTexture(
                ZorvoResourceManager::GetRewardIconFromResources(eventmode::IconNameOf(kind, *next)).image);
            icon->GetSceneObject().SetActive(true);
        }
        ++iRewardValiation;
    }
    // Slots turn on only once every kind has found a place: a tier paying just gold turns on slot
    // 0 and leaves slot 1 hidden.
    for (int i = 0; i < iRewardValiation; ++i)
        if (SceneObject* o = m_arrObjIconSlot[static_cast<size_t>(i)].Get())
            o->SetActive(true);
}
} // namespace zorvo
