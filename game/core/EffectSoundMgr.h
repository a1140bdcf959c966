#pragma once
// The interface and feedback player: one-shot sounds of the lobby, popups, result screens, tutorials
// and the lane, from "090.Sound/040.Effect/" at the stored effects volume. It does not consult the
// effects switch.
//
// Made on first use (Instance) as the scene object "EffectSoundMgr", kept across scene loads. Listens
// on the bus from creation. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/SoundMgr.h"

namespace zorvo
{
// The clip name is the member's name.
ZORVO_ENUM(eEFFECT_SOUND, BOX_READY, BOX_OPEN, CHANNEL_BET, FRAME_CHANGE, RESULT_WIN, RESULT_LOSE,
           RESULT_REWARD_COIN, TUTORIAL_SUCCESS, TUTORIAL_FAILED, LOBBY_BOWL_DROP, LOBBY_BOWL_ROLL, TICK_TOCK,
           CHANNEL_SELECT, MATCH_COMPLETE, SELECT, LOBBY_BOWL_DROP_BOUNCE, LOBBY_BOWL_ROLL_BOUNCE)

class EffectSoundMgr : public SoundMgr
{
    ZORVO_CLASS(EffectSoundMgr, SoundMgr)

public:
    static constexpr int kPriority = 9;
    static constexpr std::string_view kFolder = "090.Sound/040.Effect/";

    static EffectSoundMgr& Instance();
    static Handle<EffectSoundMgr> instance;

    void PlaySound(eEFFECT_SOUND eEffectSound, bool bLoop);
    // Clip, loop flag, stored effects volume, then the play routine; the switch is not read.
    void PlaySound(std::string_view clipName, bool bLoop) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
