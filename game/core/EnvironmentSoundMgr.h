#pragma once
// The alley-ambience player: a recording of the alley every 12 to 15 s, the crowd's reactions to a
// throw (each returning to the ambience once played) and the tension loop of a deciding last frame,
// from "090.Sound/030.Environment/" at the stored effects volume while the effects switch is on.
//
// Made on first use (Instance) as the scene object "EnvironmentSoundMgr" in the scene active then,
// and not kept across loads: after that scene is gone the next use makes a new one. Listens on the
// bus from creation. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/SoundMgr.h"

#include <functional>
#include <random>

namespace zorvo
{
// The clip name is the member's name (TURKY as written).
ZORVO_ENUM(eSOUND_ENVIRONMENT, DEFAULT, PINS, GUTTER, STRIKE, SPARE, DOUBLE, TURKY, TREMORS, UNBELIEVABLE,
           TICK_TOCK)

class EnvironmentSoundMgr : public SoundMgr
{
    ZORVO_CLASS(EnvironmentSoundMgr, SoundMgr)

public:
    static constexpr int kPriority = 10;
    static constexpr int kPriorityTremors = 0; // the tension loop must never lose its voice
    static constexpr std::string_view kFolder = "090.Sound/030.Environment/";
    // ZorvoLaneMaster::State END_GAME, as the lane raises it with EVENT_GM_STATE_ENTER.
    static constexpr int kLaneStateEndGame = 19;
    static constexpr float kEndOfGameSeconds = 3.0f; // ambience left after the last throw
    static constexpr float kAmbienceVolumeShare = 0.7f;
    static constexpr float kAmbienceFadeAt = 6.3f; // seconds into a recording

    static EnvironmentSoundMgr& Instance();
    static Handle<EnvironmentSoundMgr> instance;
    // Whether the running game is a training game (the lane master answers; no answer: not training).
    static void SetTrainingGameQuery(std::function<bool()> query);

    void PlaySound(eSOUND_ENVIRONMENT eEnvironmentSound, bool bLoop);
    // Stops every routine of the player, then clip, loop flag and effects volume; with the effects
    // switch on, the play routine and, for a one-shot sound, the return to the ambience after the
    // clip's length (game time); with it off, stops the source.
    void PlaySound(std::string_view clipName, bool bLoop) override;
    // Stops the source and (re)starts the ambience loop.
    void ReturnToDefaultSound();
    // With the effects switch on: DEFAULT once at once (at the source's last volume) and the
    // ambience loop; with it off: stops the source.
    void PlayDefaultSoundImmediate();

    void EVENT_GOTO_IDLE();
    void EVENT_GM_STATE_ENTER(int inState);
    void EVENT_LAST_FRAME_TREMORS(bool bTremors);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RestartAmbienceLoop();
    bool EffectsOn() const;
    float RandomRange(float lo, float hi);
    Routine AmbienceRoutine();
    Routine ReturnRoutine(float fSeconds);
    Routine EndOfGameRoutine();

    RoutineHandle m_ambienceRoutine;
    RoutineHandle m_returnRoutine;
    RoutineHandle m_endRoutine;
};
} // namespace zorvo
