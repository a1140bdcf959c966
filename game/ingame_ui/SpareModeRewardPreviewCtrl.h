#pragma once
// The spare challenge's next-reward preview on the heads-up display: the spares the next tier needs
// and its prizes' icons (coin, gold, bag, in at most two places). Each time it is shown it starts
// from 0 spares; after each spare of the run (EVENT_SPARE_COUNT_CHANGED) it moves on to the first
// tier above the count. Once the top tier is reached the last preview stays. With the force-open
// switch (no event data) it stays idle. Listens on the bus from creation. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Image;
class Text;
} // namespace ui

class SpareModeRewardPreviewCtrl : public Component
{
    ZORVO_CLASS(SpareModeRewardPreviewCtrl, Component)

public:
    static constexpr int kConditionText = 15031; // "{0} Spares"; looked up by the string table

    std::array<Handle<SceneObject>, 2> m_arrObjIconSlot;
    std::array<Handle<ui::Image>, 2> m_arrImgRewardIcon;
    Handle<ui::Text> m_textCondition;
    std::vector<ZorvoSocket::MetaEventReward> m_listReward;
    int iRewardValiation = 0;

    void Refresh(int iSpareCount);
    void EVENT_SPARE_COUNT_CHANGED(int iSpareCount);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};
} // namespace zorvo
