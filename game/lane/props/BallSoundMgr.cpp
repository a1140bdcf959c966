/*
 * Chooses a ball sound from the throw power and plays it by its enumerator's name. The roll,
 * cushion and gutter methods sort the power into one of three bands and add the band to the first
 * sound of their group.
 */
#include "game/lane/props/BallSoundMgr.h"

#include "game/core/ManagerInstance.h"
#include "game/core/ZorvoConfig.h"

namespace zorvo
{
ZORVO_CLASS_INFO(BallSoundMgr)

Handle<BallSoundMgr> BallSoundMgr::instance;

BallSoundMgr& BallSoundMgr::Instance()
{
    return ManagerInstance(instance, "BallSoundMgr", ManagerLife::ActiveSceneOnly);
}

void BallSoundMgr::Awake()
{
    SoundMgr::Awake();
    m_strPathSoundClip = kFolder;
    m_audioSource.SetPriority(kPriority);
    instance = this;
}

namespace
{
// 0, 1 or 2: slow, middle, fast.
int Band(float power, float middle, float fast)
{
    // A limit belongs to the band above it: with limits 0.4 and 0.7, a power of 0.4 gives 1 and
    // 0.7 gives 2.
    return power < middle ? 0 : power < fast ? 1 : 2;
}

eSOUND_BALL Offset(eSOUND_BALL first, int band)
{
    // Needs the slow, middle and fast sounds of a group to be consecutive in eSOUND_BALL, in that
    // order.
    return static_cast<eSOUND_BALL>(static_cast<int>(first) + band);
}
} // namespace

eSOUND_BALL BallSoundMgr::RollSound(float fDragRatio, eBALL_TYPE eBallType)
{
    const int band = Band(fDragRatio, kPowerMiddle, kPowerFast);
    return Offset(eBallType == eBALL_TYPE::BOUNCE ? eSOUND_BALL::ROLL_SLOW_BOUNCE : eSOUND_BALL::ROLL_SLOW,
                  band);
}

eSOUND_BALL BallSoundMgr::CushionSound(float fDragRatio)
{
    return Offset(eSOUND_BALL::CUSHION_SLOW, Band(fDragRatio, kPowerMiddle, kPowerFast));
}

eSOUND_BALL BallSoundMgr::GutterSound(float fDragRatio)
{
    const ZorvoSOGameConfig& config = ZorvoConfig::GAME();
    // Gutter limits come from the game config, not from the constants used for roll and cushion.
    return Offset(eSOUND_BALL::GUTTER_SLOW,
                  Band(fDragRatio, config.fStandardSpeed_Slow, config.fStandardSpeed_Middle));
}

void BallSoundMgr::PlayBallRoll(float fDragRatio, eBALL_TYPE eBallType)
{
    PlaySound(EnumName(RollSound(fDragRatio, eBallType)), false);
}

void BallSoundMgr::PlayBallCushion(float fDragRatio)
{
    PlaySound(EnumName(CushionSound(fDragRatio)), false);
}

void BallSoundMgr::PlayBallGutter(float fDragRatio)
{
    PlaySound(EnumName(GutterSound(fDragRatio)), false);
}
} // namespace zorvo
