#pragma once
// The score sheet of the games played on the client alone (training, the practice game, the
// tutorial): for each bowler, by turn number, the pins of every roll of every frame, each roll's
// mark and the run of strikes; whether the rack must be cleared and whether the turn is over after
// a roll; and the running score of every frame from the bowler's ZorvoScoreCalculate.
//
// A component on the lane root. The lane master calls Initialize when a game is prepared, then
// after each roll RegisterRollClassic and WriteRollResult, and NextFrame / Clear at the ends of
// frames and games. Networked games are scored by the server and do not use it. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "game/rules/ZorvoScoreCalculate.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvo
{
ZORVO_ENUM(ZorvoFrameResult, NONE, STRIKE, SPARE, GUTTER)

class ZorvoFrameManager : public Component
{
    ZORVO_CLASS(ZorvoFrameManager, Component)

public:
    struct Frame
    {
        using RESULT = ZorvoFrameResult;
        bool isLastFrame = false;
        std::array<int, 3> arrayDead{-1, -1, -1}; // pins of roll 1..3; -1: not bowled
        std::array<RESULT, 3> arrayResult{RESULT::NONE, RESULT::NONE, RESULT::NONE};
        int scoreCurrent = -1; // running total through this frame; -1 while not yet known
    };

    struct Score
    {
        int rollCountFrame = 0; // rolls registered in the current frame (0..3)
        int rollCountTotal = 0;
        int strikeAccumlate = 0; // strikes in a row up to the last roll
        ZorvoScoreCalculate scoreCalculate;
        std::map<int, Frame> dicFrame;   // frame number -> frame, made at the frame's first roll
        bool lastRollRegistered = false; // the last RegisterRollClassic took its roll

        Frame* GetFrame(int inFrame);
        const Frame* GetFrame(int inFrame) const;
    };

    int currentFrame = 1; // counted from 1
    int currentTurn = 0;  // not used
    int maxFrame = 3;
    int totalPin = 10;
    std::map<int, Score> dicScore; // turn -> score

    // Where NeedClearPinClassic reads the dead pins on the lane; unset: the lane's pin manager on
    // this object, else the pins of the bowler's rolls in the current rack.
    std::function<int()> deadPinCount;

    void Initialize(int inMaxFrame, int inTotalPin, const std::vector<int>& listTurn);

    // One roll of that bowler in the current frame. A fourth roll, or one the calculator refuses
    // (the refusal is returned and logged), is not registered; the running scores are recomputed
    // in every case. An unknown turn returns a refusal.
    std::optional<std::string> RegisterRollClassic(int inTurn, int deadPin);
    // The mark of the roll just registered and the strike run; nothing when the last register was
    // refused.
    void WriteRollResult(int turnActive, bool isGutter);

    bool NeedClearPinClassic(int inTurn) const;
    bool IsTurnEndedClassic(int inTurn) const;
    ZorvoFrameResult GetResult(int turnActive) const; // the last roll's mark in the current frame
    int GetStrikeAccumulate(int turnActive) const;
    int GetReplayCount(int turnActive) const; // 1 after a strike or spare, else 0

    void NextFrame();
    bool IsLastFrame() const { return currentFrame >= maxFrame; }
    int GetCurrentFrame() const { return currentFrame; }
    int GetMaxFrame() const { return maxFrame; }
    int GetTotalPin() const { return totalPin; }
    int GetCurrentRollCount(int inTurn) const; // -1 for a turn without a record
    Score* GetScoreFromTurn(int inTurn);
    const Score* GetScoreFromTurn(int inTurn) const;
    int TotalPinAsFrameResult(int inTurn) const;
    void Clear() { dicScore.clear(); }

    // The display hand-off of the offline modes: EVENT_GAME_UPDATE_SCORE for every frame so far and
    // EVENT_GAME_UPDATE_SCORE_MARK for the last roll ("X", "/", "-" or the pin count).
    void SendFrameScoreOffline(int turnCurrent);
    // The mark text of a roll.
    static std::string MarkText(ZorvoFrameResult result, int deadPins);

private:
    const Frame* CurrentFrameOf(int inTurn) const;
    int DeadOnLane(const Score& score) const;
};
} // namespace zorvo
