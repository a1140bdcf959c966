#pragma once
// One reward tier row of the spare challenge's rules panel and waiting room: the spares needed (the
// condition label's table text formatted with the tier's score) and up to two prizes, placed in the
// order coin, gold, bag. A position without a prize shows its placeholder; a bag shows its icon
// without an amount; a tier paying all three shows only the coin and the gold. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <string>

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

    Handle<ui::Text> m_textCondition;
    std::array<Handle<SceneObject>, 2> m_arrObjIconSlot, m_arrObjAmount, m_arrObjNone;
    std::array<Handle<ui::Image>, 2> m_arrImgRewardIcon;
    std::array<Handle<ui::Text>, 2> m_arrTextAmount;

    ZorvoSocket::MetaEventReward Reward;
    int iRewardValiation = 0; // prizes placed

    void Initialize(const ZorvoSocket::MetaEventReward& reward);
};
} // namespace zorvo
