/*
 * Keeps the local and rival totals and hands them to the two counters. Offline, thrown points are
 * summed here and copied out to the data model; in multiplayer the flow is reversed and the totals
 * are read from the data model. Changing a total does not move a counter: that happens in
 * EVENT_UI_REFRESH_TOTAL_POINT, which the server score handler calls directly.
 */
#include "game/ingame_ui/UICurScore.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UICounter.h"

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UICurScore,
    ZORVO_HANDLER(EVENT_UI_PLAY_INIT)
    ZORVO_HANDLER(EVENT_UI_INCREASE_TOTAL_POINT)
    ZORVO_HANDLER(EVENT_UI_UPDATE_TOTAL_POINT)
    ZORVO_HANDLER(EVENT_UI_REFRESH_TOTAL_POINT)
    ZORVO_HANDLER(EVENT_NET_GAME_UPDATE_SCORE)
)
// clang-format on

void UICurScore::Start()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UICurScore::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void UICurScore::EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode)
{
    m_iTotalPointLocal = m_iTotalPointRival = 0;
    if (ZorvoNetData::Static != nullptr)
        ZorvoNetData::Static->scoreMine = ZorvoNetData::Static->scoreRival = 0;
    TrainTotalScore = 0;
}

void UICurScore::KeepOfflineTotals() const
{
    // In multiplayer the data model is the source, so writing local sums back would overwrite the
    // server's scores.
    if (ZorvoNetData::Static == nullptr || hud::IsMultiPlay())
        return;
    ZorvoNetData::Static->scoreMine = m_iTotalPointLocal;
    ZorvoNetData::Static->scoreRival = m_iTotalPointRival;
}

void UICurScore::EVENT_UI_INCREASE_TOTAL_POINT(bool bInMine, int iIncreaseScore)
{
    if (hud::IsMultiPlay())
        return; // the server's running totals come with EVENT_NET_GAME_UPDATE_SCORE
    (bInMine ? m_iTotalPointLocal : m_iTotalPointRival) += iIncreaseScore;
    // The tutorial callback gets the new running total, not the points just added, and is called
    // for rival points too.
    if (MyGlobals::IsQemTutorial() && tutorialTotal)
        tutorialTotal(m_iTotalPointLocal);
    KeepOfflineTotals();
}

void UICurScore::EVENT_UI_UPDATE_TOTAL_POINT(int iMyTotal)
{
    // Training trusts the total passed in; the other modes ignore the argument and read both
    // scores from the data model, keeping the old totals if there is none.
    if (hud::IsTrain())
    {
        m_iTotalPointLocal = iMyTotal;
        return;
    }
    if (ZorvoNetData::Static != nullptr)
    {
        m_iTotalPointLocal = ZorvoNetData::Static->scoreMine;
        m_iTotalPointRival = ZorvoNetData::Static->scoreRival;
    }
}

void UICurScore::EVENT_NET_GAME_UPDATE_SCORE(int, int, int)
{
    if (!hud::IsMultiPlay() || ZorvoNetData::Static == nullptr)
        return;
    m_iTotalPointLocal = ZorvoNetData::Static->scoreMine;
    m_iTotalPointRival = ZorvoNetData::Static->scoreRival;
    EVENT_UI_REFRESH_TOTAL_POINT();
}

void UICurScore::EVENT_UI_REFRESH_TOTAL_POINT()
{
    // Each counter starts from the number it currently shows, so a refresh in mid-count carries on
    // from there.
    if (UICounter* local = m_scriptCountLocal.Get())
        local->StartCount(m_iTotalPointLocal, kCountSeconds);
    // Training has no rival count; its total is published for the result dialog instead.
    if (hud::IsTrain())
    {
        TrainTotalScore = m_iTotalPointLocal;
        return;
    }
    if (UICounter* rival = m_scriptCountRival.Get())
        rival->StartCount(m_iTotalPointRival, kCountSeconds);
}
} // namespace zorvo
