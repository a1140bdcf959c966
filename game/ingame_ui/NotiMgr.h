#pragma once
// The centre notice line of the match HUD: one label under an appear control. It tells the player
// that the rival is awaited, that the lane is the rival's during the rival's turn, and, in the last
// frame of a 1-vs-1 game (and each turn of a death match) when the local player bowls second, what
// it takes to win. The texts are string-table texts ("/n" is a line break; "{0}" the number).
//
// Win hints, with d = the rival's running score minus mine (ZorvoNetData.scoreRival - scoreMine):
// the first ball's hint shows at once for kHintSeconds; the second ball's is set at once and shown
// kSecondBallHintDelay later (after the first ball's banners), for kHintSeconds. HideNoti (the lane's
// spin phase) also cancels a hint still waiting to show. Registered on the bus while it lives. Game
// time. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace zorvo
{
class UIAppearCtrl;
namespace ui
{
class Text;
}

// looked up by value: keep the numbers as written
enum class eNOTIFICATION : int
{
    NONE = 0,
    HURRY_UP = 1,
    WAIT_RIVAL = 2,
    TOUCHED_DURING_RIVAL_TURN = 3,
    WIN_CONDITION = 4,
};

class NotiMgr : public Component
{
    ZORVO_CLASS(NotiMgr, Component)

public:
    // String-table ids. looked up by the string table: keep as written
    static constexpr int kTextWaitRival = 10014;
    static constexpr int kTextTouchedDuringRivalTurn = 19003;
    static constexpr int kTextPinsToWin = 19006; // {0}: pins
    static constexpr int kTextStrikeToStay = 19007;
    static constexpr int kTextToughSpot = 19011;
    static constexpr int kTextInTheLead = 19012;
    static constexpr int kTextStrikeToTie = 19014;
    static constexpr int kTextSpareToStay = 19015;
    static constexpr int kTextSpareForChance = 19016;
    static constexpr float kHintSeconds = 3.0f;
    static constexpr float kSecondBallHintDelay = 2.0f;

    // A hint: the text id and its number (none: kNoArg).
    static constexpr int kNoArg = -1;
    struct Hint
    {
        int textId = 0;
        int arg = kNoArg;
        friend bool operator==(const Hint&, const Hint&) = default;
    };
    // d = the rival's score minus mine; iRemainedBall = the pins still standing.
    static Hint FirstBallHint(int d);
    static Hint SecondBallHint(int d, int iRemainedBall);

    Handle<UIAppearCtrl> m_scriptAppearCtrl; // unset: the first one below, taken at the start
    Handle<ui::Text> m_text;                 // unset: the first label below, taken at the start

    // The text last put on the label (0: none yet) and its number.
    int m_iTextId = 0;
    int m_iTextArg = kNoArg;

    void ShowNoti(eNOTIFICATION eNoti, bool bAutoDisappear, float fDelayAutoDisappear);
    void HideNoti();
    // Waiting to show the second ball's hint.
    bool IsHintPending() const;

    void EVENT_UI_NOTI_HIDE();
    void EVENT_UI_NOTI_WIN_CONDITION_FIRST_BALL();
    void EVENT_UI_NOTI_WIN_CONDITION_SECOND_BALL(int iRemainedBall);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void TakeParts();
    void SetText(const Hint& hint);
    static int ScoreGap();
    Routine ShowLater(float fDelay, float fShowSeconds);
    RoutineHandle m_delayedShow;
};
} // namespace zorvo
