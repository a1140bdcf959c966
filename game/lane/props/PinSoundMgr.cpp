/*
 * Chooses and plays the clip for a rack crash. The drag power picks a speed class, that class says
 * how many contacts make up one level, and the two words joined form the clip name passed to
 * SoundMgr.
 */
#include "game/lane/props/PinSoundMgr.h"

#include "game/core/ManagerInstance.h"
#include "game/core/ZorvoConfig.h"

#include <algorithm>

namespace zorvo
{
ZORVO_CLASS_INFO(PinSoundMgr)

Handle<PinSoundMgr> PinSoundMgr::instance;

PinSoundMgr& PinSoundMgr::Instance()
{
    return ManagerInstance(instance, "PinSoundMgr", ManagerLife::ActiveSceneOnly);
}

void PinSoundMgr::Awake()
{
    SoundMgr::Awake();
    m_strPathSoundClip = kFolder;
    m_audioSource.SetPriority(kPriority);
    instance = this;
}

std::string PinSoundMgr::PinSoundName(float fDragRatio, int iHitCount) const
{
    const ZorvoSOGameConfig& config = ZorvoConfig::GAME();
    // The comparisons are strict, so a power exactly on a bound belongs to the faster class.
    const size_t speed = fDragRatio < config.fStandardSpeed_Slow     ? 0
                         : fDragRatio < config.fStandardSpeed_Middle ? 1
                                                                     : 2;
    const int perLevel = speed == 0   ? config.iCollisionCountForIncreaseLevel_Slow
                         : speed == 1 ? config.iCollisionCountForIncreaseLevel_Middle
                                      : config.iCollisionCountForIncreaseLevel_Fast;
    // Starts at the top level, which stands when no test below succeeds. With 3 contacts per
    // level, 7 hits fail against 3 and 6 but pass against 9, so k is 3 and the clip ends in
    // "level3".
    size_t level = m_arrHitLevelString.size() - 1;
    for (size_t k = 1; k < m_arrHitLevelString.size(); ++k)
        if (iHitCount < static_cast<int>(k) * perLevel)
        {
            level = k - 1;
            break;
        }
    return m_arrSpeedString[speed] + "_" + m_arrHitLevelString[level];
}

void PinSoundMgr::PlayPinSound(float fDragRatio, int iHitCount)
{
    PlaySound(PinSoundName(fDragRatio, iHitCount), false);
}
} // namespace zorvo
