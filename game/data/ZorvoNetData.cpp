/*
 * Registers the one data model in Static, gives the player guest defaults and resets the per-match
 * results; resetting to guest changes plain profile values and leaves bowls, pins and bags alone.
 */
#include "game/data/ZorvoNetData.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoNetData)

ZorvoNetData::ZorvoNetData()
{
    profile.invenBowl.m_bIsMine = true;
    Static = this;
    SetDefaultInven();
}

ZorvoNetData::~ZorvoNetData()
{
    // A newer instance may have taken Static over, and it must stay registered.
    if (Static == this)
        Static = nullptr;
}

void ZorvoNetData::SetDefaultInven()
{
    profile.name = "Guest";
    profile.exp = 0;
    profile.level = 0;
    profile.star(0);
    profile.rank = 0;
    profile.gold(0);
    profile.coin(0);
}

void ZorvoNetData::ForgetGameResults()
{
    gameResultMine.reset();
    gameResultRival.reset();
    gameResult = eGAME_RESULT::WIN;
    scoreMine = scoreRival = 0;
    BonusScoreMine = BonusScoreRival = 0;
}

eGAME_RESULT ZorvoNetData::GameResultFromText(std::string_view text)
{
    if (text == "win")
        return eGAME_RESULT::WIN;
    if (text == "lose" || text == "giveup")
        return eGAME_RESULT::LOSE;
    return eGAME_RESULT::DRAW;
}
} // namespace zorvo
