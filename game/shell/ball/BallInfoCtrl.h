#pragma once
// The ball detail panel (BallInfoCtrl) and its two-image stat gauge (StatGaugeCtrl).
//
// RefreshInfo(ball) shows one ball in full: its own ball button (POPUP), name, the slot that holds
// it, the tour that unlocks it, the upgrade condition (basic: nothing; highest level; locked; cards
// missing; upgradeable, in the shop only a note) and three stat rows, weight, power and curve, each
// with a gauge whose second image previews the next level when an upgrade is open. Power and curve
// show ten times the table's value. Upgrade: too few coins raise EVENT_NOT_ENOUGH_COIN; else the
// request goes out and the button waits (not interactable) for the answer: a success refreshes the
// panel and tells every ball button of that ball; a failure makes the button usable again.
//
// StatGaugeCtrl::RefreshFillAmount fills both images from their starts to their targets over the
// duration (after 0.5 s when asked), in fixed steps; a second call restarts it; starting and ending
// full it fills at once. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/shell/ball/BallInvenMgr.h"

#include <array>
#include <cstdint>
#include <string>

namespace zorvo
{
class BallBtnCtrl;
namespace kit
{
struct Place;
}
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

class StatGaugeCtrl : public Component
{
    ZORVO_CLASS(StatGaugeCtrl, Component)

public:
    Handle<ui::Image> m_imgProgressCurLevel;
    Handle<ui::Image> m_imgProgressNextLevel;
    float m_fFillAmountCurLevel_Start = 0.0f;
    float m_fFillAmountCurLevel_Target = 0.0f;
    float m_fFillAmountNextLevel_Start = 0.0f;
    float m_fFillAmountNextLevel_Target = 0.0f;
    float m_fDuration = 0.0f;
    bool m_bNeedDelay = false;

    void RefreshFillAmount(float fCurStart, float fCurTarget, float fNextStart, float fNextTarget,
                           float fDuration, bool bNeedDelay);
    bool IsFilling() const { return IsRoutineRunning(m_fill); }

protected:
    void OnEnable() override;

private:
    void Set(float cur, float next);
    Routine Fill();
    RoutineHandle m_fill;
};

class BallInfoCtrl : public Component
{
    ZORVO_CLASS(BallInfoCtrl, Component)

public:
    // Scene parts (texts and objects marked optional may be left unset).
    Handle<SceneObject> m_parent; // the ball button goes here
    Handle<ui::Text> m_textBowlName;
    Handle<ui::Text> m_textBowlSequence;
    Handle<ui::Text> m_textTour;
    int m_iTourTextId = 10169; // "Tour {0}"
    Handle<SceneObject> m_objBtnUpgrade;
    Handle<ui::Button> m_btnUpgrade;
    Handle<ui::Text> m_textUpgradeCost;
    Handle<SceneObject> m_objUpgradeCondition;
    Handle<ui::Text> m_textUpgradeable;
    Handle<ui::Text> m_textUpgradeCondition;
    int m_iUpgradeConditionTextId = 13203; // the missing-cards format
    std::array<Handle<StatGaugeCtrl>, 3> m_arrScriptGaugeCtrl;
    Handle<ui::Text> m_textLbsMin, m_textLbsMax, m_textPowerMin, m_textPowerMax, m_textCurveMin,
        m_textCurveMax;
    Handle<ui::Text> m_textCurLbs, m_textCurPower, m_textCurCurve;
    Handle<ui::Text> m_textAddLbs, m_textAddPower, m_textAddCurve;

    // Run-time state.
    Handle<BallBtnCtrl> m_scriptBowlBtn;
    int m_iBowlID = 0;
    int m_iBowlNameID = 0;
    int m_eBowlClass = 0;
    int m_iCurLevel = 1;
    int m_iNextLevel = 1;
    int m_iCurCardAmount = 0;
    long long m_lUpgradeCost = 0;
    bool IsBasicBowl = false;
    bool m_bIsMaxLevel = false;
    bool m_bEnoughCardToUpgrade = false;
    bool m_bIsLeft = false;
    bool m_bIsStore = false;
    bool m_bNeedDelay = true;

    void Initialize();
    void Refresh(int iBowlID, bool bIsLeft, bool bIsStore);
    void RefreshInfo(int iBowlID);
    void OnClick_Upgrade();

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_BOWL_UPGRADED(const ZorvoSocket::UserItem& item);
    void EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED(int iBowlID);

    // A panel in the game's look under parent, initialised.
    static BallInfoCtrl* Make(SceneObject& parent, std::string name, const kit::Place& place);

private:
    void RefreshProfile();
    void RefreshUpgradeCondition();
    void RefreshStat();
    void StatRow(eBALL_STAT stat, float cur, float next, float scale, float ratio,
                 const Handle<ui::Text>& value, const Handle<ui::Text>& gain);
};
} // namespace zorvo
