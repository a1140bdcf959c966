// NotiAlarmMgr's bus handler, beside the notice records it reads (the ticker itself is in
// game/core/ui/NotiAlarmMgr.cpp).

#include "game/core/ui/NotiAlarmMgr.h"
#include "game/data/ZorvoSocketMessages.h"

namespace zorvo
{
ZORVO_CLASS_INFO(NotiAlarmMgr, ZORVO_HANDLER(EVENT_NOTI_ALARM))

void NotiAlarmMgr::EVENT_NOTI_ALARM(const std::vector<ZorvoSocket::GameNotice>& noticeList)
{
    for (const ZorvoSocket::GameNotice& notice : noticeList)
        Enqueue(notice.content_en.value_or(std::string()));
    ShowAlarm();
}
} // namespace zorvo
