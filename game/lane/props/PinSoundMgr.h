#pragma once
// The lane's pin player: the crash of the rack, one shot from "090.Sound/020.Pin/" named
// "<speed>_<level>" (for example "Middle_level3"), at the stored effects volume while the effects
// switch is on (SoundMgr). Its source has priority 0, the highest.
//
// The speed class comes from the throw's drag power against the game tuning's
// fStandardSpeed_Slow / _Middle; the level from the pin contacts gathered so far against that class's
// iCollisionCountForIncreaseLevel_* (b): fewer than b contacts is level1, fewer than 2b level2, and so
// on up to level5 for 4b or more. The pin manager calls it at the first pin hit and once more after
// its gathering time (ZorvoPinManager::pinSoundPlayer).
//
// Made on first use (Instance) as the scene object "PinSoundMgr" in the active scene and gone with
// that scene. Main thread only.

#include "engine/core/Object.h"
#include "game/core/SoundMgr.h"

#include <array>
#include <string>
#include <string_view>

namespace zorvo
{
class PinSoundMgr : public SoundMgr
{
    ZORVO_CLASS(PinSoundMgr, SoundMgr)

public:
    static constexpr int kPriority = 0;
    static constexpr std::string_view kFolder = "090.Sound/020.Pin/";

    static PinSoundMgr& Instance();
    static Handle<PinSoundMgr> instance;

    // Clip names: speed + "_" + level. Looked up by name: keep as written.
    std::array<std::string, 3> m_arrSpeedString{"Slow", "Middle", "Fast"};
    std::array<std::string, 5> m_arrHitLevelString{"level1", "level2", "level3", "level4", "level5"};
    std::string m_strSpeed;    // not read
    std::string m_strHitLevel; // not read

    // The clip for a drag power 0..1 and a contact count.
    std::string PinSoundName(float fDragRatio, int iHitCount) const;
    void PlayPinSound(float fDragRatio, int iHitCount);

protected:
    void Awake() override;
};
} // namespace zorvo
