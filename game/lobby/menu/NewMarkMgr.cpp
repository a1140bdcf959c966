/*
 * Turns notices into stored flags and derives the mark from them: a notice handler writes its
 * tab's flag first and then recounts, while the other two handlers just recount.
 */
#include "game/lobby/menu/NewMarkMgr.h"

#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

namespace zorvo
{
namespace
{
// Both index the flags that the recount walks, so they must stay below kTabCount.
constexpr int kMissionTab = 0;
constexpr int kMailTab = 1;
} // namespace

// clang-format off
ZORVO_CLASS_INFO(NewMarkMgr,
    ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_INBOX_NEW)
    ZORVO_HANDLER(EVENT_NET_USER_MISSION_COMPLETE_LIST)
    ZORVO_HANDLER(EVENT_LOBBY_APPEAR_DONE)
    ZORVO_HANDLER(EVENT_LOBBY_NEW_MARK_REFRESH))
// clang-format on

void NewMarkMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void NewMarkMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void NewMarkMgr::SetNewMarkMailNewsMissionMenu(int iValue)
{
    // Takes a signed change; the sum lasts until the next recount, which starts from zero.
    m_iNewMarkMailNewsMissionMenuCnt += iValue;
}

void NewMarkMgr::CheckNewMarkMailNewsMissionMenu()
{
    // With missions and mail set and news clear, the count becomes 2 and the mark shows.
    m_iNewMarkMailNewsMissionMenuCnt = 0;
    for (int i = 0; i < kTabCount; ++i)
        if (PrefsMgr::Instance().GetNewMarkMissionsMailNews(i, 0) == 1)
            ++m_iNewMarkMailNewsMissionMenuCnt;
    if (SceneObject* mark = objNewMarkMailNewsMissionMenu.Get())
        mark->SetActive(m_iNewMarkMailNewsMissionMenuCnt > 0);
}

void NewMarkMgr::EVENT_NET_RECEIVE_LOBBY_INBOX_NEW()
{
    // Two mails in a row still count as one, since the flag is set and not raised.
    PrefsMgr::Instance().SetNewMarkMissionsMailNews(kMailTab, 1);
    CheckNewMarkMailNewsMissionMenu();
}

void NewMarkMgr::EVENT_NET_USER_MISSION_COMPLETE_LIST(const Value&)
{
    PrefsMgr::Instance().SetNewMarkMissionsMailNews(kMissionTab, 1);
    CheckNewMarkMailNewsMissionMenu();
}

void NewMarkMgr::EVENT_LOBBY_APPEAR_DONE()
{
    CheckNewMarkMailNewsMissionMenu();
}

void NewMarkMgr::EVENT_LOBBY_NEW_MARK_REFRESH()
{
    CheckNewMarkMailNewsMissionMenu();
}
} // namespace zorvo
