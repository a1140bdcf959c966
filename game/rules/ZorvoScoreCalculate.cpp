/*
 * Holds the bowling rules: it names the mark of a roll, tallies marks and keeps the score card.
 * RollClassic appends each roll to the open frame or starts a new one, and ScoreClassic adds up
 * the card with the strike and spare bonuses. Initialize has to set the frame and pin counts
 * first.
 */
#include "game/rules/ZorvoScoreCalculate.h"

#include <fmt/format.h>

namespace zorvo
{
// Works out how many pins stood before the roll and whether they were a full rack. Clearing a full
// rack is a strike, clearing a remainder a spare. In a last frame of 10, 3, 7 the third roll faces
// 10 - 3 = 7 pins, so it is a spare; an index outside the rolls gives OPEN.
ZorvoRollMark MarkOfRoll(std::span<const int> rolls, int index, bool isLastFrame, int rackPins)
{
    if (index < 0 || index > 2 || static_cast<size_t>(index) >= rolls.size())
        return ZorvoRollMark::OPEN;
    const int t = rackPins;
    const auto r = [&](int i) { return rolls[static_cast<size_t>(i)]; };
    bool fullRack = index == 0;
    int standing = t; // before this roll
    if (index == 1)
    {
        fullRack = isLastFrame && r(0) == t;
        standing = fullRack ? t : t - r(0);
    }
    else if (index == 2)
    {
        // The third roll meets a new rack after two strikes or after a spare.
        fullRack = isLastFrame && ((r(0) == t && r(1) == t) || (r(0) < t && r(0) + r(1) == t));
        standing = fullRack ? t : t - r(1);
    }
    if (fullRack)
        return r(index) == t ? ZorvoRollMark::STRIKE : ZorvoRollMark::OPEN;
    // The test for standing > 0 keeps a 0 after a strike in a normal frame from counting as a
    // spare.
    return r(index) == standing && standing > 0 ? ZorvoRollMark::SPARE : ZorvoRollMark::OPEN;
}

void ZorvoMarkTally::Add(ZorvoRollMark mark)
{
    if (mark != ZorvoRollMark::STRIKE)
    {
        strikeRun = 0;
        spares += mark == ZorvoRollMark::SPARE;
        return;
    }
    ++strikes;
    ++strikeRun;
    // Counted once per run, when it reaches the length: five strikes in a row give one double and
    // one turkey.
    doubles += strikeRun == 2;
    turkeys += strikeRun == 3;
}

ZorvoRollMark ZorvoScoreCalculate::LastRollMark() const
{
    if (listFrame.empty() || listFrame.back().rollResults.empty())
        return ZorvoRollMark::OPEN;
    const Frame& f = listFrame.back();
    return MarkOfRoll(f.rollResults, static_cast<int>(f.rollResults.size()) - 1, f.isLastFrame,
                      f.startingPinCount);
}

// The last frame closes only at three rolls. After two open rolls it is Validate, with checkRolls
// on, that refuses a third.
bool ZorvoScoreCalculate::Frame::IsClosed() const
{
    if (isLastFrame)
        return rollResults.size() >= 3;
    return standingPins == 0 || rollResults.size() >= 2;
}

void ZorvoScoreCalculate::Initialize(int maxFrame, int maxPinCount)
{
    maxFrameCount = maxFrame;
    startingPinCount = maxPinCount;
    listFrame.clear();
    scoreCurrent = 0;
}

// Returns the reason for a refusal, or nothing if the roll is allowed.
std::optional<std::string> ZorvoScoreCalculate::Validate(const Frame& frame, int k) const
{
    if (frame.standingPins <= 0)
        return std::string("Can't roll when there are no standing pins");
    const size_t rolls = frame.rollResults.size();
    const bool full = rolls >= 3 || (rolls == 2 && !(frame.isLastFrame && frame.extraRollAllowed));
    if (full)
        return fmt::format("Can't register more than {} rolls in this frame", rolls);
    if (k < 0 || k > frame.standingPins)
        return fmt::format("Can't knock down {} while there are only {} standing pins", k,
                           frame.standingPins);
    return std::nullopt;
}

std::optional<std::string> ZorvoScoreCalculate::RollClassic(int knockedDownPins)
{
    if (static_cast<int>(listFrame.size()) >= maxFrameCount && !listFrame.empty() &&
        listFrame.back().IsClosed())
        return std::string("You've played enough for today! Consider calling Score()");

    // Kept outside the list until the roll is accepted, so a refusal leaves no empty frame behind.
    Frame fresh;
    fresh.standingPins = startingPinCount;
    fresh.startingPinCount = startingPinCount;
    fresh.isLastFrame = static_cast<int>(listFrame.size()) + 1 == maxFrameCount;
    const bool begin = listFrame.empty() || listFrame.back().IsClosed();
    Frame& frame = begin ? fresh : listFrame.back();
    if (checkRolls)
    {
        if (auto refusal = Validate(frame, knockedDownPins))
            return refusal;
    }
    frame.rollResults.push_back(knockedDownPins);
    frame.standingPins -= knockedDownPins;
    // Clearing the rack in the last frame sets it up again and allows the third roll: after 4 and
    // 6, ten pins stand once more.
    if (frame.isLastFrame && frame.standingPins <= 0)
    {
        frame.extraRollAllowed = true;
        frame.standingPins = frame.startingPinCount;
    }
    if (begin)
        listFrame.push_back(std::move(fresh));
    return std::nullopt;
}

// Total of the first inFrame frames, or -1 while one of them is unplayed or waits for bonus rolls.
// Strike, 3, 4 gives 10 + 7 = 17 for one frame and 24 for two; with the 4 still to come it gives
// -1. Zero or less gives 0.
int ZorvoScoreCalculate::ScoreClassic(int inFrame)
{
    // Rolls after frame index f, roll index r, in bowling order.
    const auto following = [this](size_t f, size_t r, int count, int& sum)
    {
        for (; f < listFrame.size() && count > 0; ++f, r = 0)
        {
            const auto& rolls = listFrame[f].rollResults;
            for (; r < rolls.size() && count > 0; ++r, --count)
                sum += rolls[r];
        }
        return count == 0;
    };

    int total = 0;
    const size_t n = inFrame < 0 ? 0 : static_cast<size_t>(inFrame);
    for (size_t f = 0; f < n; ++f)
    {
        if (f >= listFrame.size())
        {
            total = -1;
            break;
        }
        const auto& rolls = listFrame[f].rollResults;
        // Also guarantees that rolls[1] exists in the spare and open branches below.
        if (rolls.empty() || (rolls[0] < startingPinCount && rolls.size() == 1))
        {
            total = -1;
            break;
        }
        int bonus = 0;
        if (rolls[0] >= startingPinCount)
        {
            // Starts behind the strike in its own frame, so a last frame finds its bonus in its
            // own rolls: 10, 10, 10 gives 30.
            if (!following(f, 1, 2, bonus))
            {
                total = -1;
                break;
            }
            total += startingPinCount + bonus;
        }
        else if (rolls[0] + rolls[1] >= startingPinCount)
        {
            if (!following(f, 2, 1, bonus))
            {
                total = -1;
                break;
            }
            total += startingPinCount + bonus;
        }
        else
            total += rolls[0] + rolls[1];
    }
    // Also stores the -1 of an undecided score.
    scoreCurrent = total;
    return total;
}
} // namespace zorvo
