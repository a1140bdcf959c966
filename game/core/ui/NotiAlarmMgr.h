#pragma once
// The notice ticker: the server's notices scroll one after another across a bar at the top.
//
// EVENT_NOTI_ALARM(list of notices) queues every notice of the list (oldest first) and shows the
// next. ShowAlarm: with nothing queued the bar hides (even while a notice still scrolls, which goes on
// to its end); while one scrolls, nothing; else the bar appears and the next notice scrolls: its
// English text, the label sized to it, from x = width / 2 + 360 to minus that, over 5 s, or
// distance / 720 x 5 s when the distance is longer than 720 (144 units a second), in game time;
// then the text hides and the next one starts in the same frame. Nothing queued is ever dropped.
//
// The notice records belong to the data layer: the bus handler is defined beside them
// (game/data/NotiAlarmMgrNetData.cpp); Enqueue is the same for one text. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <deque>
#include <string>
#include <vector>

namespace zorvo
{
class UIAppearCtrl;
namespace ZorvoSocket
{
struct GameNotice;
}

class NotiAlarmMgr : public Component
{
    ZORVO_CLASS(NotiAlarmMgr, Component)

public:
    static constexpr float kHalfScreen = 360.0f; // units beyond the label's half width
    static constexpr float kShortDistance = 720.0f;
    static constexpr float kShortSeconds = 5.0f;

    Handle<ui::RectTransform> m_textRectTans;
    Handle<ui::Text> m_text;
    float m_fStartPos = 0.0f;
    float m_fTargetPos = 0.0f;
    std::deque<std::string> m_queneNotice; // the notices' English texts, oldest first
    Handle<UIAppearCtrl> m_scriptAppearCtrl;
    bool m_bIsScrolling = false;

    void EVENT_NOTI_ALARM(const std::vector<ZorvoSocket::GameNotice>& noticeList);
    void Enqueue(std::string text);
    void ShowAlarm();
    // Seconds a notice of that width takes to cross.
    static float ScrollSeconds(float width);

protected:
    void Awake() override;

private:
    Routine Scroll();
    RoutineHandle m_scroll;
};
} // namespace zorvo
