#pragma once
// What the spare and strike waiting rooms share: the opening and closing animation (a scale tween
// whose duration is the closing time), the three tabs (rules, rewards, oil) with the oil page's
// cycling, the rewards page's tier rows (one per tier of the mode's event, or the no-rewards line
// when the event lists none), the stage's oil zones, the entry fee's text with its not-enough-coins
// colour, and the two ways the room closes:
//   - by the player (back button, or the back key through EVENT_MODE_CLOSE_WAITING_ROOM): the tween
//     plays in reverse; when its duration has passed the room hides and the lobby goes back to the
//     channel screen (EVENT_UI_STATE CHANNEL, then EVENT_UI_BUTTON_MATCHING_CANCEL);
//   - because the game started (the mode's load-done event): the tween plays in reverse and the room
//     hides, raising nothing.
// A room that is not on screen ignores both. The oil page is drawn through two hooks (the zones;
// start or stop cycling) that the builder fills. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/ingame_ui/SpareModeRewardSlotCtrl.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace tween
{
class TweenScale;
}
namespace ui
{
class Button;
class Text;
} // namespace ui

enum class eCAP_TYPE
{
    RULES = 0,
    REWARDS = 1,
    OIL = 2,
};

class EventWaitingRoom : public Component
{
    ZORVO_CLASS(EventWaitingRoom, Component)

public:
    Handle<tween::TweenScale> m_tweenScale;
    Handle<SceneObject> m_objRule;
    std::vector<Handle<SceneObject>> m_arrObjDetails; // tab pages by eCAP_TYPE
    Handle<ui::Text> m_textEntryFee;
    Handle<ui::Button> m_buttonEntry;
    std::vector<int> m_arrOilzoneType;
    bool m_bNotEnoughMoney = false;
    Handle<SceneObject> m_transParent; // where the tier rows go
    SpareModeRewardSlotCtrl::RowTemplate rowTemplate;
    Handle<SceneObject> m_objNoReward; // shown when the event lists no tier
    std::vector<ZorvoSocket::MetaEventReward> m_listReward;

    struct OilzoneView
    {
        std::function<void(const std::vector<int>&)> refresh; // UIOilzoneDetailCtrl.RefreshOilzoneInfo
        std::function<void(bool)> cycling;                    // StartUpdate (true) / StopUpdate (false)
    };
    OilzoneView oilzoneDetail;

    // The closing time: the tween's duration (0 without a tween).
    float CloseSeconds() const;
    bool IsClosing() const { return m_closing.IsValid() && IsRoutineRunning(m_closing); }

    void OnClick_BackButton();
    void OnClick_RuleExplanation();
    void OnClick_CapRules() { SelectTab(eCAP_TYPE::RULES); }
    void OnClick_CapRewards() { SelectTab(eCAP_TYPE::REWARDS); }
    void OnClick_CapOil() { SelectTab(eCAP_TYPE::OIL); }

    void EVENT_MODE_CLOSE_WAITING_ROOM();

protected:
    void Awake() override;
    void OnDestroy() override;
    // Plays the opening tween and makes the entry clickable.
    void Open();
    // The event's tiers, stored and shown as rows (or the no-rewards line).
    void ShowTiers(std::vector<ZorvoSocket::MetaEventReward> tiers);
    // The stage's oil zones, stored and shown.
    void ShowOilzones(int stageId);
    // The fee text and the not-enough-coins check for a charged entry of fee coins.
    void ShowFee(int64_t fee);
    // The closing for the game's start.
    void CloseForGame();
    // Shows the tab heads of the chosen tab; the pages follow.
    virtual void ShowTabHeads(eCAP_TYPE tab) = 0;

private:
    void SelectTab(eCAP_TYPE tab);
    Routine Close(bool byPlayer);
    RoutineHandle m_closing;
};
} // namespace zorvo
