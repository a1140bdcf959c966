#pragma once
// Ten-pin scoring of one bowler: the rolls of every frame begun and the running total through any
// frame. The last frame holds its own bonus rolls (up to three rolls once a rack was cleared).
//
// An impossible roll is refused with a message and leaves the calculator as it was; nothing here
// throws. Plain class, one thread at a time. It depends on nothing of the game (target zorvo_rules),
// so the server scores a networked game with this same code.

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zorvo
{
// The mark a roll earns: a strike knocks down a full rack, a spare the rest of a rack its frame's
// earlier roll left standing; anything else is open (a gutter ball is an open roll the lane saw go
// into the gutter, which only the lane can tell).
enum class ZorvoRollMark
{
    OPEN,
    STRIKE,
    SPARE,
};

// The mark of roll `index` (0..2) of a frame whose pins per roll are `rolls` (at least index + 1 of
// them). A full rack stands for the first roll of every frame and, in the last frame, after a strike
// and after a spare. So 0 then 10 is a spare, and 10, 0, 10 in the last frame a strike and a spare.
ZorvoRollMark MarkOfRoll(std::span<const int> rolls, int index, bool isLastFrame, int rackPins = 10);

// The counts a bowler's marks add up to over a game, in bowling order. A double is counted when a run
// of strikes reaches two and a turkey when it reaches three, the rolls the DOUBLE and TURKEY banners
// greet; a longer run adds no more of either. Any other mark ends the run.
struct ZorvoMarkTally
{
    int strikes = 0;
    int spares = 0;
    int doubles = 0;
    int turkeys = 0;
    int strikeRun = 0; // strikes in a row up to the last roll

    void Add(ZorvoRollMark mark);
};

class ZorvoScoreCalculate
{
public:
    struct Frame
    {
        std::vector<int> rollResults; // pins knocked down by each roll of the frame
        int standingPins = 10;
        int startingPinCount = 10;
        bool isLastFrame = false;
        bool extraRollAllowed = false; // last frame: a rack was cleared, a third roll is earned

        const std::vector<int>& RollResults() const { return rollResults; }
        // Not the last frame: rack down or two rolls. The last frame: three rolls.
        bool IsClosed() const;
    };

    int maxFrameCount = 3;
    int startingPinCount = 10;
    std::vector<Frame> listFrame; // one per frame begun, in order
    int scoreCurrent = 0;         // the result of the last ScoreClassic
    bool checkRolls = true;       // off in the tutorial, whose scripted throws may break the rules

    void Initialize(int maxFrame, int maxPinCount);

    // Registers one roll of knockedDownPins. Returns the refusal text when the roll is impossible
    // (the game is over, no pin stands, the frame is full, more pins than stand), in which case
    // nothing changes; nothing when the roll was registered. The checks are skipped while
    // checkRolls is off.
    [[nodiscard]] std::optional<std::string> RollClassic(int knockedDownPins);

    // The mark of the last roll registered; OPEN before any.
    ZorvoRollMark LastRollMark() const;

    // The running total through frames 1..inFrame, or -1 while a roll it needs (a frame's second
    // roll, a strike's or spare's bonus) has not been bowled.
    int ScoreClassic(int inFrame);

private:
    std::optional<std::string> Validate(const Frame& frame, int k) const;
};
} // namespace zorvo
