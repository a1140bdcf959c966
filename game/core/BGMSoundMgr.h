#pragma once
// The music player: plays the lobby and alley music from "090.Sound/000.BGM/" at the stored music
// volume while the music switch is on, and lowers or restores the music around loading and rolls.
//
// Made on first use (Instance) as the scene object "BGMSoundMgr", kept across scene loads. Listens on
// the bus from creation. Main thread only.

#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "game/core/SoundMgr.h"

namespace zorvo
{
// The clip name is the member's name.
ZORVO_ENUM(eSOUND_BGM, LOBBY, STAGE1, STAGE2, STAGE3, STAGE4)

class BGMSoundMgr : public SoundMgr
{
    ZORVO_CLASS(BGMSoundMgr, SoundMgr)

public:
    static constexpr int kPriority = 100;
    static constexpr std::string_view kFolder = "090.Sound/000.BGM/";
    static constexpr std::string_view kNoMusic = "NONE"; // the stage table's name for silence

    static BGMSoundMgr& Instance();
    static Handle<BGMSoundMgr> instance;

    void PlaySound(eSOUND_BGM eBGM, bool bLoop);
    // "NONE" stops the music; any other name plays that clip.
    void PlayBGMSound(std::string_view strNameOfBGM, bool bLoop);
    // Like the base, with the stored music volume and the music switch.
    void PlaySound(std::string_view clipName, bool bLoop) override;

    // The options' music slider: the source takes the volume at once.
    void OnVolumnChanged(float fNewVolumn);
    // Fades (1 s) to a share of the stored music volume: none while an alley loads, 0.3 while a ball
    // rolls, all of it to recover.
    void ReduceVolumn();
    void ReduceVolumn_ThrowBowl();
    void RecoverVolumn();

    // The last frame's tension: true lowers the music as for a roll, false recovers it.
    void EVENT_LAST_FRAME_TREMORS(bool bTremors);

    float m_fVolumnLoadingIngame_Min = 0.0f; // music factor while a game loads
    float m_fVolumnThrowBowl_Min = 0.3f;     // music factor while a ball rolls
    float m_fDurationVolumnChange = 1.0f;    // seconds; kept for the options, every fade takes 1 s

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
