#pragma once
// The "new" mark on the lobby's missions/mail/news button: shown while any of the three tabs' new
// flags (preferences "NewMark_Mission", "NewMark_Mail", "NewMark_News", 1 meaning new) is set.
//
// A new mail notice sets the mail flag, a completed-missions notice the mission flag; both, the
// lobby's appearance and the popup's closing recount: the count is rebuilt from the flags and the
// mark follows it. Between recounts the count only moves by SetNewMarkMailNewsMissionMenu (the
// popup lowers it as it clears a tab's flag), and the mark stays as it was. Registers on the bus
// when it is made. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"

namespace zorvo
{
class NewMarkMgr : public Component
{
    ZORVO_CLASS(NewMarkMgr, Component)

public:
    static constexpr int kTabCount = 3; // missions, mail, news

    Handle<SceneObject> objNewMarkMailNewsMissionMenu;
    static inline int m_iNewMarkMailNewsMissionMenuCnt = 0; // tabs whose flag is set, at the last recount

    static void SetNewMarkMailNewsMissionMenu(int iValue);
    void CheckNewMarkMailNewsMissionMenu();

    // looked up by name: keep as written
    void EVENT_NET_RECEIVE_LOBBY_INBOX_NEW();
    void EVENT_NET_USER_MISSION_COMPLETE_LIST(const Value& missionList); // the list is not read
    void EVENT_LOBBY_APPEAR_DONE();
    void EVENT_LOBBY_NEW_MARK_REFRESH();

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
