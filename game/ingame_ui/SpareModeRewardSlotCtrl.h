#pragma once
// One reward tier row of the challenges' rules panel and waiting rooms: the successes needed (the
// condition label's table text formatted with the tier's score: spares by default, strikes in the
// strike challenge's rows) and up to two prizes, placed in the order coin, gold, bag. A position
// without a prize shows its placeholder; a bag shows its icon without an amount; a tier paying all
// three shows only the coin and the gold. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Text;
} // namespace ui

class SpareModeRewardSlotCtrl : public Component
{
    ZORVO_CLASS(SpareModeRewardSlotCtrl, Component)

public:
    static constexpr int kConditionText = 15031; // "{0} Spares"; looked up by the string table

    // Makes one row under the parent (the row template of a panel).
    using RowTemplate = std::function<SpareModeRewardSlotCtrl*(SceneObject& parent)>;
    // One row per tier, in list order, each made by the template under parent and filled.
    static void AddRows(SceneObject* parent, const RowTemplate& rowTemplate,
                        const std::vector<ZorvoSocket::MetaEventReward>& tiers);

    Handle<ui::Text> m_textCondition;
    int m_iConditionTextID = kConditionText;
    std::string m_strConditionFormat = "{0} Spares"; // without the string table
    std::array<Handle<SceneObject>, 2> m_arrObjIconSlot, m_arrObjAmount, m_arrObjNone;
    std::array<Handle<ui::Image>, 2> m_arrImgRewardIcon;
    std::array<Handle<ui::Text>, 2> m_arrTextAmount;

    ZorvoSocket::MetaEventReward Reward;
    int iRewardValiation = 0; // prizes placed

    void Initialize(const ZorvoSocket::MetaEventReward& reward);
};
} // namespace zorvo
