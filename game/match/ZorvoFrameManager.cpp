/*
 * Keeps a score sheet for each turn of a classic game and answers when pins must be cleared and
 * when a turn is over. For each roll, RegisterRollClassic comes first, then WriteRollResult, and
 * then the questions and SendFrameScoreOffline, which read what those two wrote. The frame number
 * is shared by all sheets, so NextFrame belongs after every turn has finished its frame. A sheet's
 * rollCountFrame is the slot for the next roll, and one less is the last roll.
 */
#include "game/match/ZorvoFrameManager.h"

#include "engine/core/SceneObject.h"
#include "game/core/LogMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/lane/ZorvoPinManager.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoFrameManager, )

ZorvoFrameManager::Frame* ZorvoFrameManager::Score::GetFrame(int inFrame)
{
    // Frames are made by their first roll, so one not yet begun gives null.
    const auto it = dicFrame.find(inFrame);
    return it == dicFrame.end() ? nullptr : &it->second;
}

const ZorvoFrameManager::Frame* ZorvoFrameManager::Score::GetFrame(int inFrame) const
{
    const auto it = dicFrame.find(inFrame);
    return it == dicFrame.end() ? nullptr : &it->second;
}

void ZorvoFrameManager::Initialize(int inMaxFrame, int inTotalPin, const std::vector<int>& listTurn)
{
    maxFrame = inMaxFrame;
    totalPin = inTotalPin;
    currentFrame = 1;
    for (const int turn : listTurn)
    {
        Score score;
        score.scoreCalculate.Initialize(inMaxFrame, inTotalPin);
        // Replaces the sheet of a turn that already has one, so a second Initialize starts the
        // listed turns afresh.
        dicScore.insert_or_assign(turn, std::move(score));
    }
}

// An empty result means the roll was taken; otherwise the text says why it was refused.
std::optional<std::string> ZorvoFrameManager::RegisterRollClassic(int inTurn, int deadPin)
{
    Score* score = GetScoreFromTurn(inTurn);
    if (score == nullptr)
        return std::string("No score sheet for this turn");
    score->lastRollRegistered = false;
    // Only the first roll of a frame creates it, and only then is it marked as the last frame or
    // not.
    auto [it, made] = score->dicFrame.try_emplace(currentFrame);
    if (made)
        it->second.isLastFrame = currentFrame == maxFrame;
    Frame& frame = it->second;

    std::optional<std::string> refusal;
    // The calculator's check of rolls is switched off during the tutorial.
    score->scoreCalculate.checkRolls = !MyGlobals::IsQemTutorial();
    if (score->rollCountFrame < 0 || score->rollCountFrame > 2)
        refusal = std::string("The frame is full");
    else if ((refusal = score->scoreCalculate.RollClassic(deadPin)))
        LogMgr::Instance().LogWarning("Roll of " + std::to_string(deadPin) + " refused: " + *refusal);
    else
    {
        // Reached only when the calculator has accepted the roll, so the sheet and the calculator
        // hold the same rolls.
        frame.arrayDead[static_cast<size_t>(score->rollCountFrame)] = deadPin;
        ++score->rollCountFrame;
        ++score->rollCountTotal;
        score->lastRollRegistered = true;
    }
    // Every frame is scored again because a roll can still add to earlier ones: a strike in frame
    // 1 followed by 3 and 4 raises frame 1 to 17.
    for (auto& [number, f] : score->dicFrame)
        f.scoreCurrent = score->scoreCalculate.ScoreClassic(number);
    return refusal;
}

void ZorvoFrameManager::WriteRollResult(int turnActive, bool isGutter)
{
    Score* score = GetScoreFromTurn(turnActive);
    // After a refused roll there is nothing new to mark; without this test the previous roll would
    // be marked again and a strike counted twice.
    if (score == nullptr || !score->lastRollRegistered || score->rollCountFrame <= 0)
        return;
    Frame* frame = score->GetFrame(currentFrame);
    if (frame == nullptr)
        return;
    // Registering has already advanced the count, so the roll just made is one slot back.
    const int index = score->rollCountFrame - 1;
    const ZorvoRollMark rolled = MarkOfRoll(frame->arrayDead, index, frame->isLastFrame, totalPin);
    auto& mark = frame->arrayResult[static_cast<size_t>(index)];
    if (rolled == ZorvoRollMark::STRIKE)
    {
        mark = Frame::RESULT::STRIKE;
        ++score->strikeAccumlate;
    }
    else if (rolled == ZorvoRollMark::SPARE)
    {
        mark = Frame::RESULT::SPARE;
        score->strikeAccumlate = 0;
    }
    else
    {
        score->strikeAccumlate = 0;
        // The gutter mark depends on the caller's flag, not on the pin count: a roll of 0 without
        // it stays NONE and MarkText shows "0".
        mark = isGutter ? Frame::RESULT::GUTTER : Frame::RESULT::NONE;
    }
}

int ZorvoFrameManager::DeadOnLane(const Score& score) const
{
    // The sources are tried in order: the deadPinCount callback if set, then the pin manager on
    // this object, and last the sheet's own rolls, where negative entries count as 0.
    if (deadPinCount)
        return deadPinCount();
    if (const auto* pins = GetSceneObject().GetComponent<ZorvoPinManager>())
        return pins->CountDeadAll();
    const Frame* frame = score.GetFrame(currentFrame);
    int sum = 0;
    if (frame != nullptr)
        for (int i = 0; i < score.rollCountFrame && i < 3; ++i)
            sum +=
                frame->arrayDead[static_cast<size_t>(i)] > 0 ? frame->arrayDead[static_cast<size_t>(i)] : 0;
    return sum;
}

bool ZorvoFrameManager::NeedClearPinClassic(int inTurn) const
{
    const Score* score = GetScoreFromTurn(inTurn);
    const Frame* frame = CurrentFrameOf(inTurn);
    if (score == nullptr || frame == nullptr)
        return false;
    const auto& d = frame->arrayDead;
    // An ordinary frame goes by the pins actually down, and clears after its second roll whatever
    // is left.
    if (!frame->isLastFrame)
        return DeadOnLane(*score) >= totalPin || score->rollCountFrame >= 2;
    // In the last frame pins are cleared between rolls only when all are down. With ten pins, 7
    // then 3 clears them for the third roll, while 10 then 4 leaves six standing for it.
    switch (score->rollCountFrame)
    {
    case 1:
        return d[0] == totalPin;
    case 2:
        return d[1] == totalPin || d[0] + d[1] == totalPin;
    case 3:
        return true;
    default:
        return false;
    }
}

bool ZorvoFrameManager::IsTurnEndedClassic(int inTurn) const
{
    const Score* score = GetScoreFromTurn(inTurn);
    const Frame* frame = CurrentFrameOf(inTurn);
    if (score == nullptr || frame == nullptr)
        return false;
    const auto& d = frame->arrayDead;
    if (!frame->isLastFrame)
        return score->rollCountFrame >= 2 || d[0] == totalPin;
    // Two rolls end the last frame only when they leave pins standing: 7 and 2 end it, while 7 and
    // 3 or a first strike earn a third roll. A single roll never ends it.
    switch (score->rollCountFrame)
    {
    case 2:
        return d[0] + d[1] < totalPin;
    case 3:
        return true;
    default:
        return false;
    }
}

ZorvoFrameResult ZorvoFrameManager::GetResult(int turnActive) const
{
    const Score* score = GetScoreFromTurn(turnActive);
    const Frame* frame = CurrentFrameOf(turnActive);
    if (score == nullptr || frame == nullptr || score->rollCountFrame <= 0)
        return ZorvoFrameResult::NONE;
    // This is the mark of the latest roll, so WriteRollResult must have run for it.
    return frame->arrayResult[static_cast<size_t>(score->rollCountFrame - 1)];
}

int ZorvoFrameManager::GetStrikeAccumulate(int turnActive) const
{
    const Score* score = GetScoreFromTurn(turnActive);
    return score == nullptr ? 0 : score->strikeAccumlate;
}

int ZorvoFrameManager::GetReplayCount(int turnActive) const
{
    const ZorvoFrameResult r = GetResult(turnActive);
    // A strike or spare earns one replay, any other result none.
    return r == ZorvoFrameResult::STRIKE || r == ZorvoFrameResult::SPARE ? 1 : 0;
}

void ZorvoFrameManager::NextFrame()
{
    ++currentFrame;
    // Rolls start again at slot 0 in the new frame, but the run of strikes is kept and carries
    // over.
    for (auto& [turn, score] : dicScore)
        score.rollCountFrame = 0;
}

int ZorvoFrameManager::GetCurrentRollCount(int inTurn) const
{
    const Score* score = GetScoreFromTurn(inTurn);
    // -1 means an unknown turn, as against 0 for a frame without a roll yet.
    return score == nullptr ? -1 : score->rollCountFrame;
}

ZorvoFrameManager::Score* ZorvoFrameManager::GetScoreFromTurn(int inTurn)
{
    const auto it = dicScore.find(inTurn);
    return it == dicScore.end() ? nullptr : &it->second;
}

const ZorvoFrameManager::Score* ZorvoFrameManager::GetScoreFromTurn(int inTurn) const
{
    const auto it = dicScore.find(inTurn);
    return it == dicScore.end() ? nullptr : &it->second;
}

const ZorvoFrameManager::Frame* ZorvoFrameManager::CurrentFrameOf(int inTurn) const
{
    const Score* score = GetScoreFromTurn(inTurn);
    return score == nullptr ? nullptr : score->GetFrame(currentFrame);
}

int ZorvoFrameManager::TotalPinAsFrameResult(int inTurn) const
{
    const Frame* frame = CurrentFrameOf(inTurn);
    // Negative slots are skipped; three strikes in a last frame of ten pins give 30.
    int sum = 0;
    if (frame != nullptr)
        for (const int d : frame->arrayDead)
            if (d >= 0)
                sum += d;
    return sum;
}

std::string ZorvoFrameManager::MarkText(ZorvoFrameResult result, int deadPins)
{
    switch (result)
    {
    case ZorvoFrameResult::STRIKE:
        return "X";
    case ZorvoFrameResult::SPARE:
        return "/";
    case ZorvoFrameResult::GUTTER:
        return "-";
    default:
        return std::to_string(deadPins);
    }
}

void ZorvoFrameManager::SendFrameScoreOffline(int turnCurrent)
{
    Score* score = GetScoreFromTurn(turnCurrent);
    if (score == nullptr)
        return;
    const int n = currentFrame;
    // All frames up to the current one are sent, since the last roll may have changed earlier
    // scores. A frame this turn has not begun goes out as -1.
    for (int f = 1; f <= n; ++f)
    {
        const Frame* frame = score->GetFrame(f);
        WyEventListener::Broadcast("EVENT_GAME_UPDATE_SCORE",
                                   {turnCurrent, f, frame ? frame->scoreCurrent : -1});
    }
    const Frame* frame = score->GetFrame(n);
    // Before the first roll of a frame this is -1, and then only the scores are sent, without a
    // mark.
    const int i = score->rollCountFrame - 1;
    if (frame == nullptr || i < 0 || i > 2)
        return;
    const std::string mark =
        MarkText(frame->arrayResult[static_cast<size_t>(i)], frame->arrayDead[static_cast<size_t>(i)]);
    WyEventListener::Broadcast("EVENT_GAME_UPDATE_SCORE_MARK", {turnCurrent, n, i, mark, 0});
}
} // namespace zorvo
