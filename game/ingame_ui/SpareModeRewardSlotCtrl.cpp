/*
 * Builds and fills the reward tier rows. AddRows asks the template for a row per tier and passes
 * the tier to Initialize, which first puts both positions back to their empty look and then
 * replaces it prize by prize.
 */
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/ingame_ui/EventModeRewards.h"

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeRewardSlotCtrl, )

namespace
{
template <class T> void SetActive(const Handle<T>& h, bool on)
{
    if (T* c = h.Get())
    {
        // A scene object is switched directly, a component through the object it sits on. The
        // choice is made at compile time because each type has only one of the two calls.
        if constexpr (std::is_same_v<T, SceneObject>)
            c->SetActive(on);
        else
            c->GetSceneObject().SetActive(on);
    }
}
} // namespace

void SpareModeRewardSlotCtrl::AddRows(SceneObject* parent, const RowTemplate& rowTemplate,
                                      const std::vector<ZorvoSocket::MetaEventReward>& tiers)
{
    if (parent == nullptr || !rowTemplate)
        return;
    // A template may return null; that tier then gets no row and the others still follow.
    for (const ZorvoSocket::MetaEventReward& tier : tiers)
        if (SpareModeRewardSlotCtrl* row = rowTemplate(*parent))
            row->Initialize(tier);
}

void SpareModeRewardSlotCtrl::Initialize(const ZorvoSocket::MetaEventReward& reward)
{
    Reward = reward;
    if (ui::Text* t = m_textCondition.Get())
        t->SetText(eventmode::FormatText(m_iConditionTextID, m_strConditionFormat, {Value(reward.score)}));
    // The full reset lets a row be filled again without keeping icons or amounts of its former
    // tier.
    for (size_t i = 0; i < 2; ++i)
    {
        SetActive(m_arrObjIconSlot[i], true);
        SetActive(m_arrImgRewardIcon[i], false);
        SetActive(m_arrObjAmount[i], false);
        SetActive(m_arrObjNone[i], true);
        SetActive(m_arrTextAmount[i], true);
    }
    iRewardValiation = 0;
    for (eventmode::RewardKind kind : eventmode::KindsOf(reward))
    {
        // The arrays hold two positions, so a third kind must stop here.
        if (iRewardValiation > 1)
            break;
        const auto k = static_cast<size_t>(iRewardValiation);
        SetActive(m_arrObjNone[k], false);
        if (ui::Image* icon = m_arrImgRewardIcon[k].Get())
        {
            icon->GetSceneObject().SetActive(true);
            icon->SetTexture(
                ZorvoResourceManager::GetRewardIconFromResources(eventmode::IconNameOf(kind, reward)).image);
        }
        // For gold and a bag, position 0 shows an icon with its amount, while position 1 shows the
        // bag's icon with the amount object off.
        const bool amount = kind != eventmode::RewardKind::Bag;
        SetActive(m_arrObjAmount[k], amount);
        if (amount)
            if (ui::Text* t = m_arrTextAmount[k].Get())
                t->SetText(eventmode::AmountOf(kind, reward));
        ++iRewardValiation;
    }
}
} // namespace zorvo
