#pragma once
// The spare challenge's result panel. Each time it is shown: the player's name, the spares the
// display counted, and the reward tier the run reached (the last tier whose score is at most the
// lane's spare count; nothing below the first tier). One prize uses the one-item layout, two the
// two-item layout, filled coin, gold, bag; a tier paying all three shows the coin and the gold, as
// its tier row does (its bag still sets the grade). A bag shows its icon and name (string 11005 +
// rarity) and sets the grade of the spare bag the lobby opens later (RewardBagGrade_Spare,
// rarity - 1). A run that reached no tier says so in the reward box, with the spares the first tier
// needs.
//
// Retry: the waiting room again on this canvas, charged (SpareModeMgr::IsRetry); the game goes idle
// without the lobby's main screen and the session goes back to the lobby room. Exit: the game goes
// idle, the session goes back to the lobby room and the canvas is released. Both show the lobby's
// loading screen. Main thread only.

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

class SpareModeResultMgr : public Component
{
    ZORVO_CLASS(SpareModeResultMgr, Component)

public:
    // The grade of the spare reward bag (0 AMATEUR .. 4 REGEND) the lobby opens after the run; a
    // tier without a bag to draw leaves it as it was.
    static inline int RewardBagGrade_Spare = 0;
    static constexpr int kNextRewardText = 13209; // "Next reward at {0}"; looked up by the string table

    Handle<ui::Text> m_textName, m_textPoint;
    Handle<SceneObject> m_rootReward;
    Handle<SceneObject> m_rootRewardCapacity1, m_rootRewardCapacity2;
    Handle<ui::Text> m_textNoReward; // no tier reached
    Handle<ui::Image> m_imgRewardIcon;
    Handle<ui::Text> m_textRewardAmount;
    std::array<Handle<ui::Image>, 2> m_arrImgRewardIcon_2;
    std::array<Handle<ui::Text>, 2> m_arrTextRewardAmount_2;
    std::vector<ZorvoSocket::MetaEventReward> m_listReward;
    int m_iRewardValiation = 0;
    int m_iBagNameIDBase = 11005;

    void OnClick_Retry();
    void OnClick_Exit();

protected:
    void OnEnable() override;

private:
    void ShowNoReward();
    void Place(size_t index, bool twoLayout, const std::string& icon, const std::string& caption);
};
} // namespace zorvo
