/*
 * Shows one ball's details and runs its upgrade, with an animated gauge for each stat. A refresh
 * pulls level, cards and table rows through BallInvenMgr, updates the panel's own ball button,
 * then runs profile, upgrade condition and stats in that order. The order matters because each
 * step leaves fields for the next: the profile sets the highest-level flag and the next level, the
 * condition sets whether the cards suffice, and the stats read all of them. An upgrade leaves as a
 * broadcast and its answer comes back through the two EVENT_NET handlers. Make builds the widgets,
 * hands them to the component and initialises it last.
 */
#include "game/shell/ball/BallInfoCtrl.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/shell/ball/BallBtnCtrl.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(StatGaugeCtrl)

// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(BallInfoCtrl,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_BOWL_UPGRADED)
    ZORVO_HANDLER(EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED))
// clang-format on

namespace
{
// String table ids, passed to BallText for the slot line and the condition text.
constexpr int kTextInFirstSlot = 10174;
constexpr int kTextInSecondSlot = 10175;
constexpr int kTextLocked = 10315;
constexpr int kTextHighest = 10316;
const render::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const render::Color kRed = render::Rgba8(0xFF4D4DFF);

// The scene parts are optional, so this helper and the two below skip a handle that gives null.
// Callers can therefore switch parts without checking each one first.
void Show(const Handle<SceneObject>& o, bool on)
{
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

void ShowText(const Handle<ui::Text>& t, bool on)
{
    if (ui::Text* text = t.Get())
        text->GetSceneObject().SetActive(on);
}

void SetText(const Handle<ui::Text>& t, const std::string& s)
{
    if (ui::Text* text = t.Get())
        text->SetText(s);
}

// Without a data model the balance counts as 0, so an upgrade with a price above 0 is then refused
// on the spot.
int64_t Coins()
{
    return ZorvoNetData::Static ? ZorvoNetData::PROFILE().coin() : 0;
}
} // namespace

// --- StatGaugeCtrl

void StatGaugeCtrl::OnEnable()
{
    // Puts the images back at the stored start values, which are 0 until a first fill has been
    // asked for.
    Set(m_fFillAmountCurLevel_Start, m_fFillAmountNextLevel_Start);
}

void StatGaugeCtrl::Set(float cur, float next)
{
    if (ui::Image* image = m_imgProgressCurLevel.Get())
        image->SetFillAmount(cur);
    if (ui::Image* image = m_imgProgressNextLevel.Get())
        image->SetFillAmount(next);
}

void StatGaugeCtrl::RefreshFillAmount(float fCurStart, float fCurTarget, float fNextStart, float fNextTarget,
                                      float fDuration, bool bNeedDelay)
{
    // A gauge that starts and ends full has nothing to animate, so both images go to 1 and the
    // next-level values are ignored.
    if (fCurStart >= 1.0f && fCurTarget >= 1.0f)
    {
        // A fill still running would write its own values over the full gauge on its next step.
        StopRoutine(m_fill);
        Set(1.0f, 1.0f);
        return;
    }
    m_fFillAmountCurLevel_Start = fCurStart;
    m_fFillAmountCurLevel_Target = fCurTarget;
    m_fFillAmountNextLevel_Start = fNextStart;
    m_fFillAmountNextLevel_Target = fNextTarget;
    m_fDuration = fDuration;
    m_bNeedDelay = bNeedDelay;
    // Fill reads its targets from the members at each step, so the old routine has to end before
    // the new one starts; otherwise two routines would advance the same images.
    StopRoutine(m_fill);
    m_fill = StartRoutine(Fill(), "Fill");
}

Routine StatGaugeCtrl::Fill()
{
    // The wait comes before the images are emptied, so during the delay the gauge keeps what it
    // showed before.
    if (m_bNeedDelay)
        co_await WaitSeconds{0.5f};
    Set(0.0f, 0.0f);
    float elapsed = 0.0f;
    // A duration of 0 or less skips the loop, which also avoids dividing by it, and the gauge goes
    // straight to its targets. For a fill from 0 to 0.5 over 0.5 s, 0.25 s of steps gives t = 0.5
    // and an amount of 0.25.
    while (elapsed < m_fDuration)
    {
        elapsed += Runtime::Current().GetClock().GetFixedDeltaTime();
        const float t = std::clamp(elapsed / m_fDuration, 0.0f, 1.0f);
        Set(m_fFillAmountCurLevel_Start + (m_fFillAmountCurLevel_Target - m_fFillAmountCurLevel_Start) * t,
            m_fFillAmountNextLevel_Start +
                (m_fFillAmountNextLevel_Target - m_fFillAmountNextLevel_Start) * t);
        // Time is counted in fixed deltas, so the routine must resume once per fixed update;
        // resuming at another rate would change the real length of the fill.
        co_await WaitFixedUpdate{};
    }
    Set(m_fFillAmountCurLevel_Target, m_fFillAmountNextLevel_Target);
}

// --- BallInfoCtrl

void BallInfoCtrl::Initialize()
{
    // Listening starts even when there is no parent for the ball button, so the upgrade answers
    // still reach the panel.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    SceneObject* parent = m_parent.Get();
    // An existing ball button is kept, so calling this again does not put a second one under the
    // parent.
    if (parent == nullptr || m_scriptBowlBtn.Get())
        return;
    m_scriptBowlBtn = BallBtnCtrl::Make(*parent, "BallButton", kit::Place::Fill());
}

void BallInfoCtrl::Refresh(int iBowlID, bool bIsLeft, bool bIsStore)
{
    // The side and shop flags are stored before RefreshInfo, which uses them for the gain text and
    // the upgrade condition. They outlast the call, so the refresh after an upgrade can go through
    // RefreshInfo alone and keep the same mode.
    m_iBowlID = iBowlID;
    m_bIsLeft = bIsLeft;
    m_bIsStore = bIsStore;
    RefreshInfo(iBowlID);
}

void BallInfoCtrl::RefreshInfo(int iBowlID)
{
    m_iBowlID = iBowlID;
    m_iCurLevel = BallInvenMgr::OwnedLevel(iBowlID);
    IsBasicBowl = BallInvenMgr::IsBasicBowl(iBowlID);
    m_iCurCardAmount = BallInvenMgr::OwnedCards(iBowlID);
    // The button is set before the condition is worked out, because RefreshUpgradeCondition reads
    // the locked state from the button's m_eBallCondition. Setting it later would judge the new
    // ball by the previous ball's lock.
    if (BallBtnCtrl* button = m_scriptBowlBtn.Get())
        button->SetBowlItemInfo(iBowlID, eBALL_BTN_TYPE::POPUP);
    RefreshProfile();
    RefreshUpgradeCondition();
    RefreshStat();
}

void BallInfoCtrl::RefreshProfile()
{
    m_iBowlNameID = BallInvenMgr::NameId(m_iBowlID);
    if (ui::Text* name = m_textBowlName.Get())
    {
        name->GetSceneObject().SetActive(true);
        name->SetText(BallText(m_iBowlNameID));
    }
    if (m_textBowlSequence.Get())
    {
        // Hidden first, so a ball in neither slot does not keep the line of the ball shown before.
        // If both slots held the ball, the first slot's text would win.
        ShowText(m_textBowlSequence, false);
        if (BallInvenMgr::IsFirstBowl(m_iBowlID) || BallInvenMgr::IsSecondBowl(m_iBowlID))
        {
            ShowText(m_textBowlSequence, true);
            SetText(m_textBowlSequence,
                    BallText(BallInvenMgr::IsFirstBowl(m_iBowlID) ? kTextInFirstSlot : kTextInSecondSlot));
        }
    }
    if (m_textTour.Get())
    {
        // The tour is taken from the level 1 row whatever level the player owns; without such a
        // row the text is formatted with 0.
        const ZorvoSocket::BallInfo* first = BallInvenMgr::Row(m_iBowlID, 1);
        SetText(m_textTour, BallTextFormat(m_iTourTextId, first ? first->tour : 0));
    }
    if (const ZorvoSocket::BallInfo* row = BallInvenMgr::Row(m_iBowlID, m_iCurLevel))
        m_eBowlClass = row->rare;
    // Needs the class read just above. A PINK ball at level 6 gets next level 7; at level 7 it is
    // at its highest and the next level stays 7, so RefreshStat compares the row with itself.
    m_bIsMaxLevel = BallInvenMgr::IsMaxLevel(m_eBowlClass, m_iCurLevel);
    m_iNextLevel = m_bIsMaxLevel || IsBasicBowl ? m_iCurLevel : m_iCurLevel + 1;
}

void BallInfoCtrl::RefreshUpgradeCondition()
{
    // Starts from everything off and no upgrade open, because the branches below return early and
    // rely on this state. A basic ball leaves with exactly this.
    Show(m_objBtnUpgrade, false);
    Show(m_objUpgradeCondition, false);
    ShowText(m_textUpgradeable, false);
    ShowText(m_textUpgradeCondition, false);
    m_bEnoughCardToUpgrade = false;
    if (IsBasicBowl)
        return;
    Show(m_objUpgradeCondition, true);
    ShowText(m_textUpgradeCondition, true);
    // The checks run from the most final to the least. The highest level comes before the card
    // count because more cards change nothing there, and the lock comes before it because a locked
    // ball has no cards and would otherwise be reported as merely short of some.
    if (m_bIsMaxLevel)
    {
        SetText(m_textUpgradeCondition, BallText(kTextHighest));
        return;
    }
    const BallBtnCtrl* button = m_scriptBowlBtn.Get();
    if (button && button->m_eBallCondition == eBALL_CONDITION::LOCKED)
    {
        SetText(m_textUpgradeCondition, BallText(kTextLocked));
        return;
    }
    m_bEnoughCardToUpgrade = BallInvenMgr::EnoughCard(m_iBowlID, m_iCurLevel, m_iCurCardAmount);
    const ZorvoSocket::BallInfo* row = BallInvenMgr::Row(m_iBowlID, m_iCurLevel);
    if (!m_bEnoughCardToUpgrade)
    {
        // With up_num 20 and 12 cards owned, the text is formatted with 8.
        const int missing = (row ? row->up_num : 0) - m_iCurCardAmount;
        SetText(m_textUpgradeCondition, BallTextFormat(m_iUpgradeConditionTextId, std::to_string(missing)));
        return;
    }
    Show(m_objUpgradeCondition, false);
    // In the shop the panel only reports that an upgrade is possible; the upgrade button stays
    // hidden and the cost is not updated.
    if (m_bIsStore)
    {
        Show(m_objUpgradeCondition, true);
        ShowText(m_textUpgradeCondition, false);
        ShowText(m_textUpgradeable, true);
        return;
    }
    Show(m_objBtnUpgrade, true);
    // A refresh also frees a button left waiting by an earlier request, for instance when the
    // panel moves on to another ball.
    if (ui::Button* upgrade = m_btnUpgrade.Get())
        upgrade->SetInteractable(true);
    // OnClick_Upgrade compares the coins with this stored price, so the price shown and the price
    // checked are the same number.
    m_lUpgradeCost = row ? row->up_price : 0;
    if (ui::Text* cost = m_textUpgradeCost.Get())
    {
        cost->SetText(BallNumberText(m_lUpgradeCost));
        // Exactly enough coins counts as enough. With too few, the price turns red but the button
        // stays usable, so that a tap reaches OnClick_Upgrade and raises the not-enough-coins
        // event. Both branches set the colour because the text object keeps it from one refresh to
        // the next.
        if (Coins() < m_lUpgradeCost)
            cost->SetColor(kRed);
        else
        {
            // The note sits in the condition block; it comes on with its block.
            Show(m_objUpgradeCondition, m_textUpgradeable.Get() != nullptr);
            ShowText(m_textUpgradeable, true);
            cost->SetColor(kWhite);
        }
    }
}

// Fills one stat row. The ratio scales only the texts, while the gauge divides the raw table
// values by the scale. For power 8.5 with next level 9, ratio 10 and scale 13, the value reads 85,
// the gain 5, and the images fill to about 0.65 and 0.69.
void BallInfoCtrl::StatRow(eBALL_STAT stat, float cur, float next, float scale, float ratio,
                           const Handle<ui::Text>& value, const Handle<ui::Text>& gain)
{
    SetText(value, BallNumberText(cur * ratio));
    // Without an open upgrade the gain text is emptied, which also clears the one from the ball
    // shown before.
    const bool noGain = IsBasicBowl || m_bIsMaxLevel || !m_bEnoughCardToUpgrade;
    SetText(gain, noGain ? std::string() : BallGainText(cur, next, ratio, m_bIsLeft));
    // The enough-cards flag alone decides the preview here: RefreshUpgradeCondition leaves it
    // false for a basic ball, at the highest level and for a locked ball. Both images then get the
    // same target and no gain shows.
    if (StatGaugeCtrl* gauge = m_arrScriptGaugeCtrl[static_cast<size_t>(stat)].Get())
        gauge->RefreshFillAmount(0.0f, cur / scale, 0.0f, m_bEnoughCardToUpgrade ? next / scale : cur / scale,
                                 0.5f, m_bNeedDelay);
}

void BallInfoCtrl::RefreshStat()
{
    const ZorvoSocket::BallInfo* cur = BallInvenMgr::Row(m_iBowlID, m_iCurLevel);
    const ZorvoSocket::BallInfo* next = BallInvenMgr::Row(m_iBowlID, m_iNextLevel);
    // When the table has no row for the next level the current row stands in, which makes the gain
    // 0 and keeps the reads below off a null pointer.
    if (next == nullptr)
        next = cur;
    SetText(m_textLbsMin, BallNumberText(BallInvenMgr::LBS_MIN));
    SetText(m_textLbsMax, BallNumberText(BallInvenMgr::LBS_MAX));
    SetText(m_textPowerMin, BallNumberText(BallInvenMgr::POWER_MIN * BallInvenMgr::POWER_DISPLAY_RATIO));
    SetText(m_textPowerMax, BallNumberText(BallInvenMgr::POWER_MAX * BallInvenMgr::POWER_DISPLAY_RATIO));
    SetText(m_textCurveMin, BallNumberText(BallInvenMgr::CURVE_MIN * BallInvenMgr::CURVE_DISPLAY_RATIO));
    SetText(m_textCurveMax, BallNumberText(BallInvenMgr::CURVE_MAX * BallInvenMgr::CURVE_DISPLAY_RATIO));
    // Without a row for the current level the scale ends are still written, but the three stat
    // rows keep their earlier contents.
    if (cur != nullptr)
    {
        StatRow(eBALL_STAT::LBS, cur->lbs, next->lbs, BallInvenMgr::LBS_MAX, 1.0f, m_textCurLbs,
                m_textAddLbs);
        StatRow(eBALL_STAT::POWER, cur->power_max, next->power_max, BallInvenMgr::POWER_MAX,
                BallInvenMgr::POWER_DISPLAY_RATIO, m_textCurPower, m_textAddPower);
        StatRow(eBALL_STAT::CURVE, cur->curve_max, next->curve_max, BallInvenMgr::CURVE_MAX,
                BallInvenMgr::CURVE_DISPLAY_RATIO, m_textCurCurve, m_textAddCurve);
    }
    // Only the first refresh of a panel delays its gauges; later balls and upgrades start filling
    // at once.
    m_bNeedDelay = false;
}

void BallInfoCtrl::OnClick_Upgrade()
{
    // The balance is read at the moment of the tap, since it may have changed since the price was
    // coloured. A refusal leaves the button usable and sends no request.
    if (Coins() < m_lUpgradeCost)
    {
        WyEventListener::Broadcast("EVENT_NOT_ENOUGH_COIN");
        return;
    }
    // The button waits from before the request on, so an answer that comes back within the request's
    // own dispatch still finds it waiting and frees it.
    if (ui::Button* upgrade = m_btnUpgrade.Get())
        upgrade->SetInteractable(false);
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_UPGRADE_BOWL", {m_iBowlID});
    if (EffectSoundMgr::instance.Get())
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::CHANNEL_BET, false);
}

void BallInfoCtrl::EVENT_NET_RECEIVE_BOWL_UPGRADED(const ZorvoSocket::UserItem& item)
{
    // An answer for another ball is ignored, so with two panels open only the one showing the
    // upgraded ball reacts and passes the news on.
    if (item.item_id != m_iBowlID)
        return;
    // Done here as well as in the refresh, because RefreshUpgradeCondition reaches its own call
    // only when a further upgrade is open.
    if (ui::Button* upgrade = m_btnUpgrade.Get())
        upgrade->SetInteractable(true);
    // The new level and cards are read from the data model, not from the item, which is only
    // handed on. The panel is brought up to date before the ball buttons are told.
    RefreshInfo(m_iBowlID);
    WyEventListener::Broadcast("EVENT_UI_BOWLINVEN_BOWL_UPGRADED", {item});
}

void BallInfoCtrl::EVENT_NET_RECEIVE_BOWL_UPGRADE_FAILED(int iBowlID)
{
    // The server said no (the network session shows why): the button may be tried again.
    if (iBowlID != m_iBowlID && iBowlID != 0)
        return;
    if (ui::Button* upgrade = m_btnUpgrade.Get())
        upgrade->SetInteractable(true);
}

// --- the look

namespace
{
using kit::Place;
using kit::TextRole;

// Creates a label on a single line; a caller that needs wrapping turns it on afterwards, as the
// condition text in Make does.
ui::Text* Line(SceneObject& parent, std::string name, const Place& place, int size, TextRole role,
               ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter)
{
    ui::Text* text = kit::Label(parent, std::move(name), "", role, place);
    text->SetAlignment(anchor);
    text->SetWrap(false);
    text->SetFontSize(size);
    return text;
}

// The bar starts empty and ignores raycasts, so it takes no taps; StatGaugeCtrl then drives it
// through the fill amount, which needs the Filled type.
ui::Image* Bar(SceneObject& parent, std::string name, render::Color colour)
{
    auto* image = kit::Widget(parent, std::move(name), Place::Fill(3))->AddComponent<ui::Image>();
    image->SetType(ui::ImageType::Filled);
    image->SetFillMethod(render::FillMethod::Horizontal);
    image->SetColor(colour);
    image->SetRaycastTarget(false);
    image->SetFillAmount(0.0f);
    return image;
}
} // namespace

BallInfoCtrl* BallInfoCtrl::Make(SceneObject& parent, std::string name, const kit::Place& place)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(parent, std::move(name), place);
    SceneObject* slot = kit::Widget(*root, "BallSlot", Place::Top({168, 256}, 10));
    ui::Text* ballName = Line(*root, "Name", Place::Top({440, 46}, 274), 34, TextRole::Heading);
    ui::Text* sequence = Line(*root, "Sequence", Place::Top({440, 34}, 322), 26, TextRole::Value);
    ui::Text* tour = Line(*root, "Tour", Place::Top({440, 34}, 358), 24, TextRole::Muted);

    auto* ctrl = root->AddComponent<BallInfoCtrl>();
    ctrl->m_parent = slot;
    ctrl->m_textBowlName = ballName;
    ctrl->m_textBowlSequence = sequence;
    ctrl->m_textTour = tour;

    const char* titles[3] = {"WEIGHT", "POWER", "CURVE"};
    // The index must follow eBALL_STAT (weight, power, curve), because StatRow finds its gauge by
    // that value. The rows start at 404, 516 and 628 and are 104 high, so the last ends at 732,
    // just above the condition block at 746.
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* row =
            kit::Widget(*root, std::string("Stat") + titles[i], Place::Top({440, 104}, 404 + 112 * i));
        Line(*row, "Title", Place::TopLeft({0, 0}, {200, 34}), 24, TextRole::Muted,
             ui::TextAnchor::MiddleLeft)
            ->SetText(titles[i]);
        ui::Text* value = Line(*row, "Value", Place::TopLeft({200, 0}, {120, 34}), 28, TextRole::Value,
                               ui::TextAnchor::MiddleRight);
        ui::Text* gain = Line(*row, "Gain", Place::TopLeft({330, 0}, {110, 34}), 26, TextRole::Value,
                              ui::TextAnchor::MiddleLeft);
        gain->SetColor(theme.positive);
        SceneObject* track = kit::Panel(*row, "Track", Place::TopLeft({0, 40}, {440, 28}), theme.panelInset);
        // Both bars span the same track and the next-level one is created first; with the current
        // bar lying over it, just the part beyond the current level stands out as the gain.
        ui::Image* nextBar = Bar(*track, "Next", theme.positive);
        ui::Image* curBar = Bar(*track, "Cur", theme.textValue);
        ui::Text* lo = Line(*row, "Min", Place::TopLeft({0, 70}, {100, 30}), 20, TextRole::Muted,
                            ui::TextAnchor::MiddleLeft);
        ui::Text* hi = Line(*row, "Max", Place::TopLeft({340, 70}, {100, 30}), 20, TextRole::Muted,
                            ui::TextAnchor::MiddleRight);
        auto* gauge = track->AddComponent<StatGaugeCtrl>();
        gauge->m_imgProgressCurLevel = curBar;
        gauge->m_imgProgressNextLevel = nextBar;
        ctrl->m_arrScriptGaugeCtrl[size_t(i)] = gauge;
        (i == 0 ? ctrl->m_textCurLbs : i == 1 ? ctrl->m_textCurPower : ctrl->m_textCurCurve) = value;
        (i == 0 ? ctrl->m_textAddLbs : i == 1 ? ctrl->m_textAddPower : ctrl->m_textAddCurve) = gain;
        (i == 0 ? ctrl->m_textLbsMin : i == 1 ? ctrl->m_textPowerMin : ctrl->m_textCurveMin) = lo;
        (i == 0 ? ctrl->m_textLbsMax : i == 1 ? ctrl->m_textPowerMax : ctrl->m_textCurveMax) = hi;
    }

    // The upgrade condition, or the upgrade button with its price.
    SceneObject* condition = kit::Panel(*root, "Condition", Place::Top({440, 84}, 746), theme.panelInset);
    ui::Text* conditionText = Line(*condition, "Text", Place::Fill(12), 24, TextRole::Body);
    conditionText->SetWrap(true);
    ui::Text* upgradeable = Line(*condition, "Upgradeable", Place::Fill(12), 26, TextRole::Value);
    // The fixed English text is used when the string table gives nothing for this id.
    upgradeable->SetText(BallText(13212).empty() ? "Upgrade available!" : BallText(13212));
    ui::Button* upgrade =
        kit::MakeButton(*root, "Upgrade", "", kit::ButtonRole::Positive, Place::Top({300, 104}, 846));
    Line(upgrade->GetSceneObject(), "Caption", Place::Top({280, 44}, 8), 30, TextRole::Caption)
        ->SetText("UPGRADE");
    ui::Text* cost =
        Line(upgrade->GetSceneObject(), "Cost", Place::Bottom({280, 40}, 10), 28, TextRole::Value);
    ctrl->m_objUpgradeCondition = condition;
    ctrl->m_textUpgradeCondition = conditionText;
    ctrl->m_textUpgradeable = upgradeable;
    ctrl->m_objBtnUpgrade = &upgrade->GetSceneObject();
    ctrl->m_btnUpgrade = upgrade;
    ctrl->m_textUpgradeCost = cost;
    // The listener holds a handle instead of the raw pointer and checks it on each tap, so a tap
    // does nothing once the handle no longer gives a panel.
    Handle<BallInfoCtrl> h(ctrl);
    upgrade->onClick.AddListener(
        [h]
        {
            if (BallInfoCtrl* c = h.Get())
                c->OnClick_Upgrade();
        });
    // The button and the condition block stay hidden until a first RefreshInfo decides which of
    // them the ball needs.
    upgrade->GetSceneObject().SetActive(false);
    condition->SetActive(false);
    // Has to come after m_parent is set, since Initialize creates no ball button without it.
    ctrl->Initialize();
    return ctrl;
}
} // namespace zorvo
