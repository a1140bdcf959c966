#pragma once
// The ball screens' shared state and rules. The rules are pure functions of ids, levels, cards and
// the server's ball table (ZorvoNetData::BALL_INFO); the selection is class-wide, one copy for the
// whole app: the focused equip slot, the two basic balls, the balls of the two slots as the screens
// see them and the ball tapped last.
//
// Equip: SetSelectedBowl asks the server to put a ball into the focused slot; nothing changes until
// the answer. On the answer (EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL, after the data model has put the
// ball into its slot) a ball that now sits in both slots has the other slot given a basic ball
// (SetDefaultBowlToEmptySlot, one further request, written here ahead of its answer); then
// EVENT_UI_BOWLINVEN_BOWL_SELECTED tells the ball buttons and the top bars.
//
// The component sits on the ball panel: each time it is enabled the focus goes back to the first
// slot, the lobby tour's target is cleared and the slots are read from the data model. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/DataEnums.h"
#include "game/data/ZorvoSocketMessages.h"

#include <array>
#include <optional>
#include <string>

namespace zorvo
{
namespace ZorvoSocket
{
struct BallInfo;
}

// Which kind of screen a ball button sits on.
enum class eBALL_BTN_TYPE : int
{
    NORMAL = 0, // the inventory list, the basic row
    TOP = 1,    // a top bar
    POPUP = 2,  // inside a detail panel
    REWARD = 3, // the item reveal of a bag
    SHOP = 4,   // a shop ball card
};

enum class eBALL_CONDITION : int
{
    LOCKED = 0,
    UNLOCKED = 1,
    FIRST = 2,
    SECOND = 3,
};

enum class eBALL_STAT : int
{
    LBS = 0,
    POWER = 1,
    CURVE = 2,
};

class BallInvenMgr : public Component
{
    ZORVO_CLASS(BallInvenMgr, Component)

public:
    // Highest levels of the classes (a ball of another class value never reaches one).
    static constexpr int MaxUpgrade_BLUE = 10;
    static constexpr int MaxUpgrade_YELLOW = 8;
    static constexpr int MaxUpgrade_PINK = 7;
    // The stat gauges' scales and the shown multiples of power and curve.
    static constexpr float LBS_MIN = 0.0f, LBS_MAX = 20.0f;
    static constexpr float POWER_MIN = 0.0f, POWER_MAX = 13.0f;
    static constexpr float CURVE_MIN = 0.0f, CURVE_MAX = 21.0f;
    static constexpr float POWER_DISPLAY_RATIO = 10.0f;
    static constexpr float CURVE_DISPLAY_RATIO = 10.0f;
    // Tutorial steps this screen reports.
    static constexpr int STEP4_CLICK_BOWL_BUTTON = 4;
    static constexpr int STEP5_SELECT_BOWL = 5;
    static constexpr const char* kTutorialTag = "TutorialLobbyStep4";

    // The class-wide selection.
    static inline eBALL_SEQUENCE m_eCurBowlSequence = eBALL_SEQUENCE::FIRST;
    static inline std::array<int, 2> ArrBasicBowlID{10001, 10002};
    static inline int FirstBowl_ID = 10001;
    static inline int SecondBowl_ID = 10002;
    static inline int ClickedBowl_ID = 0;
    static inline bool TutorialTargetSetted = false;

    // --- rules
    // Basic: the id times 0.01 in single precision below 101 (ids below 10100).
    static bool IsBasicBowl(int iBowlID);
    static bool IsMaxLevel(eBALL_CLASS eClass, int iLevel);
    static bool IsMaxLevel(int iClass, int iLevel)
    {
        return IsMaxLevel(static_cast<eBALL_CLASS>(iClass), iLevel);
    }
    // The level an upgrade would give: level + 1, the level itself at the highest level or for a basic ball.
    static int NextLevel(int iBowlID, int iClass, int iLevel);
    // Not basic, no cards and level 1 or less.
    static bool IsLocked(int iBowlID, int iLevel, int iCards);
    // The row's up_num is not 0 and the cards reach it (no row: false).
    static bool EnoughCard(int iBowlID, int iLevel, int iCards);
    // The string id of a ball's name: the id followed by "00".
    static int NameId(int iBowlID) { return iBowlID * 100; }
    // Owned level clamped to 1..10 (1 when not owned), owned cards (0 when not owned).
    static int OwnedLevel(int iBowlID);
    static int OwnedCards(int iBowlID);
    // The ball table's row, or null (no table, or no row at that level).
    static const ZorvoSocket::BallInfo* Row(int iBowlID, int iLevel);

    // --- the selection
    static bool IsFirstBowl(int iBowlID) { return iBowlID == FirstBowl_ID; }
    static bool IsSecondBowl(int iBowlID) { return iBowlID == SecondBowl_ID; }
    static bool IsEquiped(int iBowlID) { return IsFirstBowl(iBowlID) || IsSecondBowl(iBowlID); }
    static bool IsFirstSequence() { return m_eCurBowlSequence == eBALL_SEQUENCE::FIRST; }
    static bool IsSecondSequence() { return m_eCurBowlSequence == eBALL_SEQUENCE::SECOND; }
    static int CurSequenceBowl() { return IsFirstSequence() ? FirstBowl_ID : SecondBowl_ID; }
    static bool IsCurSequenceBowl(int iBowlID) { return iBowlID == CurSequenceBowl(); }
    static int SlotBowl(eBALL_SEQUENCE e)
    {
        return e == eBALL_SEQUENCE::FIRST ? FirstBowl_ID : SecondBowl_ID;
    }

    // Flips the focus and raises EVENT_UI_BOWLINVEN_SEQUENCE_FOCUS_CHANGED.
    static void ChangeFocusedSequence();
    // Asks for the ball in the focused slot.
    static void SetSelectedBowl(int iBowlID);
    // Puts a basic ball into the slot (the slot's own basic ball unless it sits in a slot already).
    static void SetDefaultBowlToEmptySlot(eBALL_SEQUENCE eSlot);
    // Reads the slots and the basic balls from the player's inventory (when there is a data model).
    static void ReadFromData();
    // The start values (tests, a return to the title).
    static void ResetStatics();

    // Opens the ball-type help popup.
    void OnClick_Info();
    void SaveBowlList() {}
    void CheckNewBowlExist() {}

    // Handlers. looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_EQUIP_BOWL(const ZorvoSocket::UserItem& bowl);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

// Numbers as the ball screens show them: the shortest general form (up to 7 significant digits for
// single precision, no trailing zeros).
std::string BallNumberText(float value);
std::string BallNumberText(long long value);
// The gain of the next level: next - cur rounded to 2 decimals (halves to even) as a single-precision
// number, times ratio; shown as "gain+" on the compare popup's left panel, "+gain" elsewhere.
float BallStatGain(float cur, float next, float ratio);
std::string BallGainText(float cur, float next, float ratio, bool bIsLeft);
} // namespace zorvo
