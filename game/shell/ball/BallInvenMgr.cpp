/*
 * Works out ball rules from the player's data and the ball table, keeps the shared slot selection,
 * and formats numbers for the ball screens. The lookups fall back to fixed answers when there is
 * no data model, so the rules built on them can be called at any time. The static slot ids are a
 * copy of the model's: ReadFromData loads them, and the equip handler and
 * SetDefaultBowlToEmptySlot change them afterwards. The statics need no component, but the equip
 * answer is heard only between Awake and OnDestroy of an instance.
 */
#include "game/shell/ball/BallInvenMgr.h"

#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ePOPUP.h"
#include "game/data/ZorvoNetData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace zorvo
{
// Handlers found by name: keep as written.
// clang-format off
ZORVO_CLASS_INFO(BallInvenMgr,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL))
// clang-format on

bool BallInvenMgr::IsBasicBowl(int iBowlID)
{
    // Single precision on purpose: 10099 gives 100.99, 10100 rounds to 101.
    return static_cast<float>(iBowlID) * 0.01f < 101.0f;
}

// True from the class's highest level upwards: a BLUE ball at level 9 gives 9 > 9, false, and at
// level 10 gives 10 > 9, true.
bool BallInvenMgr::IsMaxLevel(eBALL_CLASS eClass, int iLevel)
{
    switch (eClass)
    {
    case eBALL_CLASS::BLUE:
        return iLevel > MaxUpgrade_BLUE - 1;
    case eBALL_CLASS::YELLOW:
        return iLevel > MaxUpgrade_YELLOW - 1;
    case eBALL_CLASS::PINK:
        return iLevel > MaxUpgrade_PINK - 1;
    }
    return false;
}

int BallInvenMgr::NextLevel(int iBowlID, int iClass, int iLevel)
{
    // Both conditions together choose the first result: a YELLOW ball goes from 7 to 8 and then
    // stays at 8, and a basic ball stays at its level.
    return IsMaxLevel(iClass, iLevel) || IsBasicBowl(iBowlID) ? iLevel : iLevel + 1;
}

bool BallInvenMgr::IsLocked(int iBowlID, int iLevel, int iCards)
{
    // A ball that is not owned also reads as level 1, so the cards tell the two apart. One card at
    // level 1 unlocks a ball, and a ball at level 2 stays unlocked with its cards at 0.
    return !IsBasicBowl(iBowlID) && iCards <= 0 && iLevel <= 1;
}

const ZorvoSocket::BallInfo* BallInvenMgr::Row(int iBowlID, int iLevel)
{
    // Callers must expect null from here, both for a missing data model and for a level the table
    // does not hold.
    if (ZorvoNetData::Static == nullptr)
        return nullptr;
    return ZorvoNetData::BALL_INFO().GetRow(iBowlID, iLevel);
}

bool BallInvenMgr::EnoughCard(int iBowlID, int iLevel, int iCards)
{
    const ZorvoSocket::BallInfo* row = Row(iBowlID, iLevel);
    // An up_num of 0 means no upgrade from this level, however many cards there are. With up_num
    // 20, 19 cards are too few and 20 suffice.
    return row != nullptr && row->up_num != 0 && iCards >= row->up_num;
}

int BallInvenMgr::OwnedLevel(int iBowlID)
{
    if (ZorvoNetData::Static == nullptr)
        return 1;
    return ZorvoNetData::PROFILE().invenBowl.GetBowlLevel(iBowlID);
}

int BallInvenMgr::OwnedCards(int iBowlID)
{
    if (ZorvoNetData::Static == nullptr)
        return 0;
    const uint32_t cards = ZorvoNetData::PROFILE().invenBowl.GetBowlCardAmount(iBowlID);
    // Capped before the cast, because an amount above the int range could turn negative and
    // IsLocked would then take the ball for locked. 3000000000 becomes 2147483647.
    return static_cast<int>(std::min<uint32_t>(cards, 0x7FFFFFFF));
}

void BallInvenMgr::ChangeFocusedSequence()
{
    m_eCurBowlSequence = IsFirstSequence() ? eBALL_SEQUENCE::SECOND : eBALL_SEQUENCE::FIRST;
    // Raised after the change, so handlers that ask for the focused slot already get the new one.
    WyEventListener::Broadcast("EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED");
}

void BallInvenMgr::SetSelectedBowl(int iBowlID)
{
    // The slot goes out as the enum value plus one.
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL",
                               {iBowlID, static_cast<int>(m_eCurBowlSequence) + 1});
}

void BallInvenMgr::SetDefaultBowlToEmptySlot(eBALL_SEQUENCE eSlot)
{
    const size_t slot = eSlot == eBALL_SEQUENCE::SECOND ? 1 : 0;
    int choice = ArrBasicBowlID[slot];
    // Must be checked before the slot is written, while the doubled ball still stands in both. If
    // 10002 has just gone into the first slot and was in the second, the second slot's own choice
    // 10002 is taken, so it gets 10001 and the request carries 10001 and slot 2. The answer to
    // that request finds two different balls and asks for nothing more.
    if (IsEquiped(choice))
        choice = ArrBasicBowlID[1 - slot];
    (slot == 0 ? FirstBowl_ID : SecondBowl_ID) = choice;
    WyEventListener::Broadcast("EVENT_NET_SEND_RQ_LOBBY_EQUIP_BOWL", {choice, static_cast<int>(slot) + 1});
}

void BallInvenMgr::ReadFromData()
{
    if (ZorvoNetData::Static == nullptr)
        return;
    const ZorvoNetData::InventoryBowl& bowls = ZorvoNetData::PROFILE().invenBowl;
    FirstBowl_ID = bowls.GetFirstBowlID();
    SecondBowl_ID = bowls.GetSecondBowlID();
    // Copies at most two ids; with a shorter list the remaining entries keep their earlier values.
    for (size_t i = 0; i < ArrBasicBowlID.size() && i < bowls.m_listBasicBowlID.size(); ++i)
        ArrBasicBowlID[i] = bowls.m_listBasicBowlID[i];
}

void BallInvenMgr::ResetStatics()
{
    // These values repeat the initialisers in the class and have to change together with them.
    m_eCurBowlSequence = eBALL_SEQUENCE::FIRST;
    ArrBasicBowlID = {10001, 10002};
    FirstBowl_ID = 10001;
    SecondBowl_ID = 10002;
    ClickedBowl_ID = 0;
    TutorialTargetSetted = false;
}

void BallInvenMgr::OnClick_Info()
{
    WyEventListener::Broadcast("EVENT_UI_OPEN_POPUP", {ePOPUP::BALL_TYPE});
}

// The slot is written before the comparison, which is how a doubled ball is noticed. With 10001
// and 10105 in the slots, an answer putting 10105 into slot 1 makes both 10105, and the second
// slot then falls back to 10002.
void BallInvenMgr::EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(const ZorvoSocket::UserItem& bowl)
{
    // The data model has put the ball into its slot; the screens' copy follows.
    if (bowl.item_equip == 1)
        FirstBowl_ID = bowl.item_id;
    else if (bowl.item_equip == 2)
        SecondBowl_ID = bowl.item_id;
    // A ball now in both slots leaves the other one to a basic ball.
    if (bowl.item_equip == 1 && bowl.item_id == SecondBowl_ID)
        SetDefaultBowlToEmptySlot(eBALL_SEQUENCE::SECOND);
    else if (bowl.item_equip != 1 && bowl.item_id == FirstBowl_ID)
        SetDefaultBowlToEmptySlot(eBALL_SEQUENCE::FIRST);
    // Sent last, after a doubled ball has been resolved, so listeners read the final pair of
    // slots.
    WyEventListener::Broadcast("EVENT_UI_BOWLINVEN_BOWL_SELECTED");
}

void BallInvenMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void BallInvenMgr::OnEnable()
{
    TutorialTargetSetted = false;
    m_eCurBowlSequence = eBALL_SEQUENCE::FIRST;
    ReadFromData();
}

void BallInvenMgr::OnDestroy()
{
    // Pairs with Awake, so no event is delivered to a component that is gone.
    WyEventListener::RemoveListener(this);
}

std::string BallNumberText(float value)
{
    // Negative zero compares equal to zero too, so it reads 0 and not -0.
    if (value == 0.0f)
        return "0";
    return fmt::format("{:.7g}", value);
}

std::string BallNumberText(long long value)
{
    // Prices keep all their digits here: 12345678 stays as it is, where the single-precision form
    // would give 1.234568e+07.
    return std::to_string(value);
}

float BallStatGain(float cur, float next, float ratio)
{
    const float diff = next - cur;
    // Two decimals, halves to even (the default rounding mode of nearbyint).
    const double rounded = std::nearbyint(static_cast<double>(diff) * 100.0) / 100.0;
    // The rounding applies to the table's difference, before the ratio. A difference of 0.125
    // becomes 12.5, then 12, so 0.12, and with ratio 10 the gain is 1.2.
    return static_cast<float>(rounded) * ratio;
}

std::string BallGainText(float cur, float next, float ratio, bool bIsLeft)
{
    // Equal values still give a text, +0 or 0+; a caller that wants no gain shown has to leave
    // this call out, as StatRow does.
    const std::string gain = BallNumberText(BallStatGain(cur, next, ratio));
    return bIsLeft ? gain + "+" : "+" + gain;
}
} // namespace zorvo
