#pragma once
// The lane's ball player: the roll down the boards (a landing thud, then the rumble), the plunge
// into the pit curtain and the run down the gutter, one shot each, from "090.Sound/010.Ball/" at the
// stored effects volume while the effects switch is on (SoundMgr). Its source has priority 1.
//
// The power is the throw's drag power 0..1: the roll and the cushion split it at 0.33 and 0.66
// (exactly 0.33 is MIDDLE, exactly 0.66 FAST), the gutter at the game tuning's
// fStandardSpeed_Slow / _Middle. A bouncing ball rolls with the _BOUNCE clips.
//
// Made on first use (Instance) as the scene object "BallSoundMgr" in the active scene and gone with
// that scene; the next use after it makes a new one. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/SoundMgr.h"
#include "game/data/DataEnums.h"

namespace zorvo
{
// The clip name is the member's name.
ZORVO_ENUM(eSOUND_BALL, ROLL_SLOW, ROLL_MIDDLE, ROLL_FAST, CUSHION_SLOW, CUSHION_MIDDLE, CUSHION_FAST,
           GUTTER_SLOW, GUTTER_MIDDLE, GUTTER_FAST, ROLL_SLOW_BOUNCE, ROLL_MIDDLE_BOUNCE, ROLL_FAST_BOUNCE)

class BallSoundMgr : public SoundMgr
{
    ZORVO_CLASS(BallSoundMgr, SoundMgr)

public:
    static constexpr int kPriority = 1;
    static constexpr std::string_view kFolder = "090.Sound/010.Ball/";
    static constexpr float kPowerMiddle = 0.33f; // roll and cushion bands
    static constexpr float kPowerFast = 0.66f;

    static BallSoundMgr& Instance();
    static Handle<BallSoundMgr> instance;

    // The clip each call plays, for a drag power 0..1.
    static eSOUND_BALL RollSound(float fDragRatio, eBALL_TYPE eBallType);
    static eSOUND_BALL CushionSound(float fDragRatio);
    static eSOUND_BALL GutterSound(float fDragRatio);

    // At the release.
    void PlayBallRoll(float fDragRatio, eBALL_TYPE eBallType);
    // The ball reaches the pit.
    void PlayBallCushion(float fDragRatio);
    // The ball drops into a gutter.
    void PlayBallGutter(float fDragRatio);

protected:
    void Awake() override;
};
} // namespace zorvo
