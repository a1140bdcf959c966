#pragma once
// The two running totals at the top of the screen (the local and the rival counter). Each throw's
// points are added when ThrowScoreCtrl hands them over (EVENT_UI_INCREASE_TOTAL_POINT) and the
// counters count up to the new totals in 0.5 s when the flying points land
// (EVENT_UI_REFRESH_TOTAL_POINT); at the end of a 1-vs-1 roll the lane's totals are taken over
// (EVENT_UI_UPDATE_TOTAL_POINT). A new game (EVENT_UI_PLAY_INIT) zeroes both totals, the data
// model's scoreMine and scoreRival and the training result's total.
//
// In a server-run game the totals are the server's: each running total it sends
// (EVENT_NET_GAME_UPDATE_SCORE, already in the data model's scoreMine and scoreRival) is taken over
// and both counters count to it at once; the flying points' own sums (a strike flies "+30" before its
// bonus rolls are known) are not added there.
//
// Offline (no server-run mode) the totals are also written to the data model's scoreMine and
// scoreRival as they grow, since no game-room message does it there and the game-result count-up
// reads them. Listens on the bus from its start. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/match/ZorvoLaneMaster.h"

#include <functional>

namespace zorvo
{
class UICounter;

class UICurScore : public Component
{
    ZORVO_CLASS(UICurScore, Component)

public:
    static constexpr float kCountSeconds = 0.5f;

    // The training result's total (the training result dialog reads it).
    static inline int TrainTotalScore = 0;
    // The tutorial game's local total goes here too while the tutorial plays (its manager sets it).
    static inline std::function<void(int)> tutorialTotal;

    Handle<UICounter> m_scriptCountLocal, m_scriptCountRival;
    int m_iTotalPointLocal = 0, m_iTotalPointRival = 0;

    void EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode inMode);
    void EVENT_UI_INCREASE_TOTAL_POINT(bool bInMine, int iIncreaseScore);
    void EVENT_UI_UPDATE_TOTAL_POINT(int iMyTotal);
    void EVENT_UI_REFRESH_TOTAL_POINT();
    void EVENT_NET_GAME_UPDATE_SCORE(int slot, int frame, int score);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void KeepOfflineTotals() const;
};
} // namespace zorvo
