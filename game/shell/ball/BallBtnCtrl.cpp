/*
 * Drives one ball button: fills its name, icon, level, marks and card gauge from the inventory and
 * the tables, and answers a tap according to the button type. SetBowlItemInfo stores the ball and
 * the type and then refreshes everything; the inventory events later rerun the parts they affect.
 * The equip status and the card display share m_eBallCondition, which decides whether the button
 * looks locked, equipped or plain. Make builds the widgets in code and connects them to the
 * control's handles.
 */
#include "game/shell/ball/BallBtnCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/core/ePOPUP.h"
#include "game/core/ui/FillAmountCtrl.h"
#include "game/core/ui/ScreenKit.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"

#include <algorithm>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(BallBtnCtrl,
    ZORVO_HANDLER(EVENT_UI_REFRESH_BALL_AMOUNT)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_BOWL_SELECTED)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED)
    ZORVO_HANDLER(EVENT_UI_BOWLINVEN_BOWL_UPGRADED))
// clang-format on

namespace
{
constexpr int kTextFirstBall = 10170;
constexpr int kTextSecondBall = 10171;
constexpr int kTextMax = 10262;
const render::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const render::Color kRed = render::Rgba8(0xFF4D4DFF);

void Show(const Handle<SceneObject>& o, bool on)
{
    if (SceneObject* object = o.Get())
        object->SetActive(on);
}

void SetText(const Handle<ui::Text>& t, const std::string& s)
{
    if (ui::Text* text = t.Get())
        text->SetText(s);
}

void ShowText(const Handle<ui::Text>& t, bool on)
{
    if (ui::Text* text = t.Get())
        text->GetSceneObject().SetActive(on);
}
} // namespace

// Gives an empty string while there is no table manager, so a label goes blank and the caller
// needs no check.
std::string BallText(int id)
{
    return ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(id) : std::string();
}

std::string BallTextFormat(int id, const Value& arg)
{
    return ZorvoTableManager::Static ? ZorvoTableManager::Static->GetString(id, arg) : std::string();
}

void BallBtnCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    Show(m_objUpgradeEffect, false);
}

// Both routines switch this button's objects after their waits, so they are stopped together with
// it.
void BallBtnCtrl::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopRoutine(m_rising);
    StopRoutine(m_effect);
}

void BallBtnCtrl::SetBowlItemInfo(int iBowlID, eBALL_BTN_TYPE eType)
{
    m_iBowlID = iBowlID;
    m_eBtnType = eType;
    // A new ball starts from zero, so on a POPUP or REWARD button the gauge rises from empty and
    // not from the previous ball's count.
    m_iPrevCardAmount = 0;
    Refresh();
}

// The order matters: the equip status needs the level and the basic flag from the profile, and the
// card display needs the class, card maximum and maximum-level flag from the profile as well as
// the lock state from the equip status.
void BallBtnCtrl::Refresh()
{
    RefreshProfile();
    RefreshEquipStatus();
    EVENT_UI_REFRESH_BALL_AMOUNT();
}

void BallBtnCtrl::RefreshProfile()
{
    if (ui::Text* name = m_textName.Get())
    {
        // Switched on here, though ApplyEquipInfo may hide it again behind the slot label of an
        // equipped ball.
        name->GetSceneObject().SetActive(true);
        name->SetText(BallText(BallInvenMgr::NameId(m_iBowlID)));
    }
    m_iCurLevel = BallInvenMgr::OwnedLevel(m_iBowlID);
    IsBasicBowl = BallInvenMgr::IsBasicBowl(m_iBowlID);
    for (const Handle<SceneObject>& icon : m_arrObjTypeIcon)
        Show(icon, false);
    // An owned ball the table has no row for at its level keeps the scene's defaults (type, class,
    // icon and card maximum) and is logged once per refresh.
    const ZorvoSocket::BallInfo* row = BallInvenMgr::Row(m_iBowlID, m_iCurLevel);
    // Id 0 is left out of the warning because it stands for a button with no ball set, as in the
    // selection handlers below.
    if (row == nullptr && m_iBowlID != 0)
        log::Warn("ball {} has no table row at level {}", m_iBowlID, m_iCurLevel);
    // Clamped to the three known kinds, so a row type of 5 is taken as 2.
    if (row)
        m_eBallType = static_cast<eBALL_TYPE>(std::clamp(row->type, 0, 2));
    // Without a row all the type marks are hidden, even though m_eBallType keeps its former value.
    for (size_t i = 0; i < m_arrObjType.size(); ++i)
        Show(m_arrObjType[i], row && static_cast<int>(i) == static_cast<int>(m_eBallType));
    if (row)
        m_iBowlClass = row->rare;
    // Only the index is clamped; m_iBowlClass keeps the table's value, which the maximum-level
    // test below receives unchanged.
    if (ui::Image* bg = m_imgSlotBG.Get())
        bg->SetColor(m_arrClassBG[static_cast<size_t>(std::clamp(m_iBowlClass, 0, 2))]);
    IsMaxLevel = BallInvenMgr::IsMaxLevel(m_iBowlClass, m_iCurLevel);
    // The || is evaluated before the ?, so a ball at its maximum level and a basic ball both keep
    // their current level, while any other ball at level 3 gets 4. CheckIsLocked uses the result
    // to find the row for the lock text.
    m_iNextLevel = IsMaxLevel || IsBasicBowl ? m_iCurLevel : m_iCurLevel + 1;
    if (ui::Image* icon = m_imgIcon.Get(); icon && row)
        icon->SetTexture(ZorvoResourceManager::GetBowlIconFromResources(row->name).image);
    SetText(m_textLevel, IsMaxLevel ? std::string() : "Lv. " + std::to_string(m_iCurLevel));
    if (row)
        m_iMaxCardAmount = row->up_num;
}

// Tests the ball against the stored level and card count, so both must be current before the call;
// RefreshEquipStatus reads the cards just before. It returns true after marking the ball LOCKED,
// and false without touching anything.
bool BallBtnCtrl::CheckIsLocked()
{
    if (!BallInvenMgr::IsLocked(m_iBowlID, m_iCurLevel, m_iCurCardAmount))
        return false;
    m_eBallCondition = eBALL_CONDITION::LOCKED;
    // A REWARD button counts as locked but gets no overlay, and its card progress is still shown
    // by the amount refresh.
    if (m_eBtnType == eBALL_BTN_TYPE::REWARD)
        return true;
    Show(m_objLock, true);
    if (m_textLock.Get())
    {
        // The number in the text comes from the next level's row; when the table has no such row,
        // 0 is filled in.
        const ZorvoSocket::BallInfo* next = BallInvenMgr::Row(m_iBowlID, m_iNextLevel);
        SetText(m_textLock, BallTextFormat(m_iLockTextId, next ? next->tour : 0));
    }
    return true;
}

// Works the condition out afresh each time, from UNLOCKED with the overlay hidden, so nothing from
// an earlier ball or selection carries over. LOCKED wins over FIRST and SECOND, because a locked
// ball returns before the slots are looked at.
void BallBtnCtrl::RefreshEquipStatus()
{
    Show(m_objLock, false);
    m_eBallCondition = eBALL_CONDITION::UNLOCKED;
    m_iCurCardAmount = BallInvenMgr::OwnedCards(m_iBowlID);

    // Picks one button as the tutorial's target. A ball with 0 cards at level 1 does not qualify,
    // but 0 cards at level 2 does, since the level shows it has been upgraded.
    if (!BallInvenMgr::TutorialTargetSetted && !IsBasicBowl && m_eBtnType == eBALL_BTN_TYPE::NORMAL &&
        (m_iCurCardAmount > 0 || m_iCurLevel > 1))
    {
        // Raised before the broadcasts, so a button refreshed by one of their handlers cannot
        // become a second target.
        BallInvenMgr::TutorialTargetSetted = true;
        GetSceneObject().SetTag(BallInvenMgr::kTutorialTag);
        // The index is the last decimal digit of the id: ball 1013 sends 3.
        WyEventListener::Broadcast("EVENT_TUTORIAL_SET_BOWL_INDEX", {m_iBowlID % 10});
        WyEventListener::Broadcast("EVENT_TUTORIAL_WAIT_DONE");
    }

    // A TOP button has just two outcomes: whatever is not the first ball counts as the second. It
    // returns before the lock test and the equip marks, so neither applies to it.
    if (m_eBtnType == eBALL_BTN_TYPE::TOP)
    {
        m_eBallCondition =
            BallInvenMgr::IsFirstBowl(m_iBowlID) ? eBALL_CONDITION::FIRST : eBALL_CONDITION::SECOND;
        return;
    }
    if (CheckIsLocked())
        return;
    if (BallInvenMgr::IsFirstBowl(m_iBowlID))
        m_eBallCondition = eBALL_CONDITION::FIRST;
    else if (BallInvenMgr::IsSecondBowl(m_iBowlID))
        m_eBallCondition = eBALL_CONDITION::SECOND;
    ApplyEquipInfo();
}

// Relies on m_eBallCondition being settled by RefreshEquipStatus. POPUP, REWARD and SHOP buttons
// stop after the slot mark is hidden, leaving the name and the new mark alone.
void BallBtnCtrl::ApplyEquipInfo()
{
    Show(m_objEquiped, false);
    if (m_eBtnType == eBALL_BTN_TYPE::POPUP || m_eBtnType == eBALL_BTN_TYPE::REWARD ||
        m_eBtnType == eBALL_BTN_TYPE::SHOP)
        return;
    if (m_eBallCondition == eBALL_CONDITION::FIRST || m_eBallCondition == eBALL_CONDITION::SECOND)
    {
        Show(m_objEquiped, true);
        SetText(m_textEquipSlot,
                BallText(m_eBallCondition == eBALL_CONDITION::FIRST ? kTextFirstBall : kTextSecondBall));
        // The slot label and the name lie at almost the same place near the button's foot, so only
        // one of them is shown at a time.
        ShowText(m_textName, false);
    }
    else
        ShowText(m_textName, true);
    Show(m_objNewMark, false);
    if (m_eBtnType == eBALL_BTN_TYPE::NORMAL && !PrefsMgr::Instance().GetHasThisBowl(m_iBowlID))
        Show(m_objNewMark, true);
}

// Serves both as an event handler and as the last step of Refresh. It ends in one of two looks,
// the progress object or the none line: a basic ball and a locked one get the none line, a ball at
// its maximum level gets a full gauge, and the others get their card count.
void BallBtnCtrl::EVENT_UI_REFRESH_BALL_AMOUNT()
{
    // A hidden button is skipped and keeps m_iPrevCardAmount, so a later animated refresh still
    // starts from the last count drawn.
    if (!GetSceneObject().ActiveInHierarchy())
        return;
    const render::Color colour = m_arrProgressColor[static_cast<size_t>(std::clamp(m_iBowlClass, 0, 2))];
    if (IsBasicBowl)
    {
        Show(m_objProgress, false);
        Show(m_objNone, true);
        return;
    }
    if (IsMaxLevel)
    {
        Show(m_objProgress, true);
        Show(m_objNone, false);
        // Start and end are both 1, so the bar is simply full and has nothing to rise through.
        if (FillAmountCtrl* gauge = m_scriptGauge.Get())
            gauge->RefreshFillAmount(1.0f, 1.0f, colour, 0.01f, false, false);
        SetText(m_textCard, BallText(kTextMax));
        Show(m_objLevelUp, false);
        return;
    }
    const int cards = BallInvenMgr::OwnedCards(m_iBowlID);
    m_iCurCardAmount = cards;
    SetText(m_textCard, std::to_string(cards) + " / " + std::to_string(m_iMaxCardAmount));
    // In the tree that Make builds, this mark is a child of the progress object, so hiding the
    // progress for a locked ball hides the mark with it.
    Show(m_objLevelUp, BallInvenMgr::EnoughCard(m_iBowlID, m_iCurLevel, cards));
    const bool shows = m_eBallCondition != eBALL_CONDITION::LOCKED || m_eBtnType == eBALL_BTN_TYPE::REWARD;
    if (!shows)
    {
        Show(m_objProgress, false);
        Show(m_objNone, true);
        return;
    }
    Show(m_objProgress, true);
    Show(m_objNone, false);
    ShowText(m_textCard, true);
    // The bar is clamped but the label is not: 15 cards of 10 fill the bar to 1.0 and still read
    // "15 / 10".
    if (FillAmountCtrl* gauge = m_scriptGauge.Get())
    {
        // A card maximum of 0 (a level the table gives no upgrade) counts as full.
        const float fraction =
            m_iMaxCardAmount > 0 ? std::clamp(float(cards) / float(m_iMaxCardAmount), 0.0f, 1.0f) : 1.0f;
        if (m_eBtnType == eBALL_BTN_TYPE::POPUP || m_eBtnType == eBALL_BTN_TYPE::REWARD)
        {
            // The bar moves from the count last drawn to the present one: with 2 cards before, 5
            // now and a maximum of 10, it goes from 0.2 to 0.5.
            float start = m_iMaxCardAmount > 0 ? float(m_iPrevCardAmount) / float(m_iMaxCardAmount) : 1.0f;
            // After an upgrade the old count no longer fits the new level's maximum, so the bar
            // starts full and moves to the new share, for example from 1.0 to 0.15 for 3 cards of
            // 20. The flag is cleared so that this happens once per upgrade.
            if (m_bUpgraded)
            {
                start = 1.0f;
                m_bUpgraded = false;
            }
            gauge->RefreshFillAmount(start, fraction, colour, 1.0f, false, true);
            if (fraction > 0.0f)
            {
                // An earlier run still waiting would hide the number in the middle of the new one,
                // so it is stopped first.
                StopRoutine(m_rising);
                m_rising = StartRoutine(RisingNumber(), "RisingNumber");
            }
        }
        else
            gauge->RefreshFillAmount(fraction, fraction, colour, 0.01f, false, true);
    }
    // Stored only on this path; the returns above for basic, maximum-level and locked balls leave
    // the earlier count in place.
    m_iPrevCardAmount = cards;
}

// Hidden for half a second, shown for one second, then hidden again. The first line matters on a
// restart, when the stopped run may have left the number showing.
Routine BallBtnCtrl::RisingNumber()
{
    Show(m_objRisingNumber, false);
    co_await WaitSeconds{0.5f};
    Show(m_objRisingNumber, true);
    co_await WaitSeconds{1.0f};
    Show(m_objRisingNumber, false);
}

// The upgrade glow plays once.
Routine BallBtnCtrl::UpgradeEffect()
{
    co_await WaitSeconds{kUpgradeEffectSeconds};
    Show(m_objUpgradeEffect, false);
}

// Selecting changes which slot a ball holds but not its name, level or class, so the profile is
// not read again.
void BallBtnCtrl::EVENT_UI_BOWLINVEN_BOWL_SELECTED()
{
    if (m_iBowlID != 0)
        RefreshEquipStatus();
}

void BallBtnCtrl::EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED()
{
    if (m_iBowlID != 0)
        RefreshEquipStatus();
}

void BallBtnCtrl::EVENT_UI_BOWLINVEN_BOWL_UPGRADED(const ZorvoSocket::UserItem& item)
{
    // Each button hears of each upgrade; only those showing the upgraded ball go on.
    if (item.item_id != m_iBowlID)
        return;
    // Set before Refresh, whose gauge step reads and clears it.
    m_bUpgraded = true;
    if (m_eBtnType == eBALL_BTN_TYPE::POPUP)
    {
        // Off and then on gives the glow a fresh activation even if an earlier one is still
        // showing. The old timer is stopped as well, or it would cut the new glow short.
        Show(m_objUpgradeEffect, false);
        Show(m_objUpgradeEffect, true);
        StopRoutine(m_effect);
        m_effect = StartRoutine(UpgradeEffect(), "UpgradeEffect");
    }
    Refresh();
}

void BallBtnCtrl::SetStoreBowlIPrice(uint32_t price)
{
    Show(m_objPrice, true);
    m_uiShopPrice = price;
    if (ui::Text* text = m_textPrice.Get())
    {
        text->SetText(std::to_string(price));
        // Without net data the gold counts as 0, so a price above 0 is drawn red. Both sides are
        // compared as signed 64-bit values; 150 gold for a price of 150 stays white.
        const int64_t gold = ZorvoNetData::Static ? ZorvoNetData::PROFILE().gold() : 0;
        text->SetColor(gold < static_cast<int64_t>(price) ? kRed : kWhite);
    }
}

// TOP and POPUP buttons ignore taps. SHOP opens the shop popup and returns, while REWARD takes the
// same path as NORMAL.
void BallBtnCtrl::OnClick()
{
    if (m_eBtnType == eBALL_BTN_TYPE::TOP || m_eBtnType == eBALL_BTN_TYPE::POPUP)
        return;
    // Stored before the broadcasts, so the tapped ball is already known when their handlers run.
    BallInvenMgr::ClickedBowl_ID = m_iBowlID;
    if (m_eBtnType == eBALL_BTN_TYPE::SHOP)
    {
        // The hook passes on the ball, price and remaining count ahead of the popup event, so they
        // are in place when it opens.
        if (setSelectSlotBowlStoreInfo)
            setSelectSlotBowlStoreInfo(m_iBowlID, m_uiShopPrice, m_uiShopRemain);
        WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::SHOP_BALL});
        return;
    }
    // A ball in the current sequence opens its plain information; one outside it opens the
    // comparison.
    WyEventListener::Broadcast(
        "EVENT_UI_OPEN_POPUP",
        {BallInvenMgr::IsCurSequenceBowl(m_iBowlID) ? ePOPUP::BALL_INFO : ePOPUP::BALL_INFO_COMPARE});
    WyEventListener::Broadcast("EVENT_TUTORIAL_BUTTON_CLICKED", {BallInvenMgr::STEP4_CLICK_BOWL_BUTTON});
}

// --- the look

namespace
{
using kit::Place;
using kit::TextRole;

// Makes a coloured disc with one centred character. The disc takes no raycasts, so it does not
// catch taps meant for the button under it.
SceneObject* Glyph(SceneObject& parent, std::string name, const std::string& glyph, render::Color disc,
                   const Place& place, int fontSize)
{
    SceneObject* mark = kit::Widget(parent, std::move(name), place);
    auto* image = mark->AddComponent<ui::Image>();
    image->SetTexture(kit::DiscPicture());
    image->SetColor(disc);
    image->SetRaycastTarget(false);
    ui::Text* text = kit::Label(*mark, "Glyph", glyph, TextRole::Caption, Place::Fill());
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(false);
    text->SetFontSize(fontSize);
    return mark;
}

// The label starts empty; fixed texts are set by the caller. Wrapping is off for these one-line
// labels, and the lock text turns it back on.
ui::Text* SmallLabel(SceneObject& parent, std::string name, const Place& place, int size, TextRole role)
{
    ui::Text* text = kit::Label(parent, std::move(name), "", role, place);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->SetWrap(false);
    text->SetFontSize(size);
    return text;
}
} // namespace

// Builds the complete button under the parent and returns its control, a component of the new root
// object. No ball is set yet, so the caller still has to call SetBowlItemInfo. Parts that depend
// on a state start switched off, and the refresh methods show them when needed.
BallBtnCtrl* BallBtnCtrl::Make(SceneObject& parent, std::string name, const kit::Place& place)
{
    const kit::UiTheme& theme = kit::Theme();
    SceneObject* root = kit::Widget(parent, std::move(name), place);
    ui::Image* bg = kit::RoundedImage(*root, theme.row, 1.0f);
    // The background is what receives taps; the images laid over it have their raycasts turned
    // off.
    bg->SetRaycastTarget(true);
    auto* button = root->AddComponent<ui::Button>();

    // Icon, level and the kind of ball at the top.
    auto* icon = kit::Widget(*root, "Icon", Place::Top({132, 132}, 18))->AddComponent<ui::Image>();
    icon->SetRaycastTarget(false);
    ui::Text* level = SmallLabel(*root, "Level", Place::TopLeft({8, 6}, {90, 34}), 24, TextRole::Value);
    level->SetAlignment(ui::TextAnchor::MiddleLeft);
    std::array<SceneObject*, 3> types{};
    const char* typeGlyphs[3] = {"S", "P", "B"};
    const render::Color typeColours[3] = {render::Rgba8(0x3FA7F5FF), render::Rgba8(0xF5663FFF),
                                          render::Rgba8(0x9B5CF5FF)};
    // The three marks share one corner and start hidden. Their order has to match the eBALL_TYPE
    // values 0 to 2, because RefreshProfile shows the mark whose index equals the type.
    for (int i = 0; i < 3; ++i)
    {
        types[size_t(i)] =
            Glyph(*root, std::string("Type") + typeGlyphs[i], typeGlyphs[i], typeColours[i],
                  Place{glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), {-6, -6}, {38, 38}}, 22);
        types[size_t(i)]->SetActive(false);
    }
    ui::Text* nameText = SmallLabel(*root, "Name", Place::Bottom({160, 34}, 52), 22, TextRole::Heading);

    // The card progress (or the none line for a basic ball).
    SceneObject* progress = kit::Widget(*root, "Progress", Place::Bottom({150, 34}, 12));
    SceneObject* track = kit::Panel(*progress, "Track", Place::Fill(), theme.panelInset);
    auto* fill = kit::Widget(*track, "Fill", Place::Fill(3))->AddComponent<ui::Image>();
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(render::FillMethod::Horizontal);
    fill->SetColor(theme.positive);
    fill->SetRaycastTarget(false);
    auto* gauge = progress->AddComponent<FillAmountCtrl>();
    gauge->m_imgProgress = fill;
    ui::Text* cards = SmallLabel(*progress, "Cards", Place::Fill(), 22, TextRole::Value);
    SceneObject* levelUp =
        Glyph(*progress, "LevelUp", "\xE2\x96\xB2", theme.positive, Place::Left({30, 30}, -34), 18);
    levelUp->SetActive(false);
    // Has the same place and size as the progress object; the amount refresh shows one and hides
    // the other.
    SceneObject* none = kit::Widget(*root, "None", Place::Bottom({150, 34}, 12));
    SmallLabel(*none, "Text", Place::Fill(), 22, TextRole::Muted)->SetText("-");
    none->SetActive(false);
    SceneObject* rising = kit::Widget(*root, "RisingNumber", Place::Bottom({150, 34}, 48));
    SmallLabel(*rising, "Text", Place::Fill(), 26, TextRole::Value)->SetText("+");
    rising->SetActive(false);

    // The equipped slot, the lock, the new mark, the shop price and the upgrade glow.
    SceneObject* equipped = kit::Panel(*root, "Equiped", Place::Bottom({160, 36}, 50), theme.primary);
    ui::Text* slotText = SmallLabel(*equipped, "Slot", Place::Fill(), 22, TextRole::Caption);
    equipped->SetActive(false);
    SceneObject* lock = kit::Panel(*root, "Lock", Place::Fill(), render::Color(0.02f, 0.03f, 0.08f, 0.72f));
    // The overlay covers the whole button, so it must let taps through for a locked ball to open
    // its information.
    lock->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // A padlock: the shackle (a ring) over the body.
    SceneObject* padlock = kit::Widget(*lock, "Icon", Place::Top({64, 76}, 58));
    auto* shackle = kit::Widget(*padlock, "Shackle", Place::Top({44, 44}, 0))->AddComponent<ui::Image>();
    shackle->SetTexture(kit::DiscPicture());
    shackle->SetColor(theme.textMuted);
    shackle->SetRaycastTarget(false);
    // A 28-unit dark disc placed 8 units down inside the 44-unit one leaves an even rim, since (44
    // - 28) / 2 = 8, and so turns it into a ring.
    auto* hole = kit::Widget(*padlock, "Hole", Place::Top({28, 28}, 8))->AddComponent<ui::Image>();
    hole->SetTexture(kit::DiscPicture());
    hole->SetColor(render::Color(0.05f, 0.06f, 0.12f, 1.0f));
    hole->SetRaycastTarget(false);
    kit::Panel(*padlock, "Body", Place::Bottom({64, 44}, 0), theme.textMuted)
        ->GetComponent<ui::Image>()
        ->SetRaycastTarget(false);
    ui::Text* lockText = SmallLabel(*lock, "Text", Place::Bottom({160, 60}, 30), 22, TextRole::Body);
    lockText->SetWrap(true);
    lock->SetActive(false);
    SceneObject* newMark =
        Glyph(*root, "NewMark", "N", theme.danger,
              Place{glm::vec2(1.0f), glm::vec2(1.0f), glm::vec2(1.0f), {-8, -48}, {36, 36}}, 20);
    newMark->SetActive(false);
    // Lies where the progress and the none line are, and stays off until SetStoreBowlIPrice is
    // called.
    SceneObject* price = kit::Panel(*root, "Price", Place::Bottom({150, 34}, 12), theme.panelInset);
    ui::Text* priceText = SmallLabel(*price, "Text", Place::Fill(), 24, TextRole::Value);
    price->SetActive(false);
    SceneObject* effect =
        kit::Panel(*root, "UpgradeEffect", Place::Fill(-6), render::Color(1.0f, 0.85f, 0.3f, 0.35f));
    effect->GetComponent<ui::Image>()->SetRaycastTarget(false);

    auto* ctrl = root->AddComponent<BallBtnCtrl>();
    ctrl->m_button = button;
    for (size_t i = 0; i < 3; ++i)
        ctrl->m_arrObjType[i] = types[i];
    ctrl->m_imgSlotBG = bg;
    ctrl->m_imgIcon = icon;
    ctrl->m_objLevelUp = levelUp;
    ctrl->m_textName = nameText;
    ctrl->m_objEquiped = equipped;
    ctrl->m_textEquipSlot = slotText;
    ctrl->m_objNone = none;
    ctrl->m_objProgress = progress;
    ctrl->m_textCard = cards;
    ctrl->m_scriptGauge = gauge;
    ctrl->m_objRisingNumber = rising;
    ctrl->m_textLevel = level;
    ctrl->m_objLock = lock;
    ctrl->m_textLock = lockText;
    ctrl->m_objPrice = price;
    ctrl->m_textPrice = priceText;
    // Both colour arrays are indexed by the ball's class, clamped to 0 to 2.
    ctrl->m_arrClassBG = {render::Rgba8(0x2D5BB8FF), render::Rgba8(0xB8872DFF), render::Rgba8(0xB83D8CFF)};
    ctrl->m_arrProgressColor = {render::Rgba8(0x3FA7F5FF), render::Rgba8(0xFFC93CFF),
                                render::Rgba8(0xFF5FB8FF)};
    ctrl->m_objUpgradeEffect = effect;
    ctrl->m_objNewMark = newMark;
    // The handles are filled only after AddComponent, so an Awake run inside that call would find
    // no glow to hide; switching it off here covers that case.
    effect->SetActive(false);
    // The listener holds a handle and not a bare pointer, so a click that comes after the control
    // is gone does nothing.
    Handle<BallBtnCtrl> h(ctrl);
    button->onClick.AddListener(
        [h]
        {
            if (BallBtnCtrl* c = h.Get())
                c->OnClick();
        });
    return ctrl;
}
} // namespace zorvo
