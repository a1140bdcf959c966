/*
 * Turns requests into a paced queue: a handler passes its text to Enqueue, which fills two
 * parallel deques and starts ShowRoutine when none runs; the routine takes one entry at a time and
 * lets ShowOne build it. m_bRunning is what prevents a second routine, so it has to be cleared
 * wherever the routine ends. A position and its text are matched by their place alone, so the
 * deques must be pushed and popped together.
 */
#include "game/lobby/menu/UICenterNotiMgr.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoTableManager.h"

#include <string>
#include <utility>

namespace zorvo
{
// clang-format off
ZORVO_CLASS_INFO(UICenterNotiMgr,
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI)
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI_WITH_ARG)
    ZORVO_HANDLER(EVENT_UI_SHOW_NOTI_WITH_ARGS)
    ZORVO_HANDLER(EVENT_UI_SHOW_MSG_LIST))
// clang-format on

void UICenterNotiMgr::Start()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void UICenterNotiMgr::OnEnable()
{
    if (!m_bRunning && !m_que.empty())
        StartRoutine(ShowRoutine(), "ShowRoutine");
}

void UICenterNotiMgr::OnDisable()
{
    // Without this reset OnEnable and Enqueue would believe the routine still runs, and the queue
    // would stand still.
    m_bRunning = false; // the routine stops with the object
}

void UICenterNotiMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

std::string UICenterNotiMgr::Text(eCENTER_NOTI eNotiType, const ValueList* args)
{
    m_eNotiType = eNotiType;
    const int id = int(eNotiType);
    const ZorvoTableManager* tables = ZorvoTableManager::Static;
    std::string text;
    // A null `args` means plain lookup. Without the table the text stays empty and is logged like
    // an unknown id.
    if (tables)
        text = args ? tables->GetString(id, *args) : tables->GetString(id);
    if (text.empty())
        LogMgr::Instance().LogWarning("toast " + std::to_string(id) + ": no text for this id");
    return text;
}

void UICenterNotiMgr::EVENT_UI_SHOW_NOTI(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos)
{
    Enqueue(ePos, Text(eNotiType, nullptr));
}

void UICenterNotiMgr::EVENT_UI_SHOW_NOTI_WITH_ARG(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos,
                                                  const Value& _param)
{
    const ValueList args{_param};
    Enqueue(ePos, Text(eNotiType, &args));
}

void UICenterNotiMgr::EVENT_UI_SHOW_NOTI_WITH_ARGS(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos,
                                                   const ValueList& _params)
{
    Enqueue(ePos, Text(eNotiType, &_params));
}

void UICenterNotiMgr::EVENT_UI_SHOW_MSG_LIST(eNOTI_POSITION ePos, const std::vector<std::string>& msgList)
{
    for (const std::string& message : msgList)
        Enqueue(ePos, message);
}

void UICenterNotiMgr::Enqueue(eNOTI_POSITION ePos, std::string text)
{
    // Both halves go in before the routine starts, as it ends at once on an empty queue.
    m_quePos.push_back(ePos);
    m_que.push_back(std::move(text));
    if (!m_bRunning)
        StartRoutine(ShowRoutine(), "ShowRoutine");
}

SceneObject* UICenterNotiMgr::Canvas()
{
    if (SceneObject* canvas = m_canvas.Get())
        return canvas;
    SceneObject* canvas = Runtime::Current().FindObject(kCanvasName);
    m_canvas = canvas;
    return canvas;
}

void UICenterNotiMgr::ShowOne(eNOTI_POSITION ePos, const std::string& text)
{
    // A negative position would wrap to a huge index and end up as a missing template, like one
    // past the end.
    const size_t index = size_t(ePos);
    const std::string path = index < m_arrNotiTemplates.size() ? m_arrNotiTemplates[index] : std::string();
    SceneObject* toast = nullptr;
    if (!path.empty() && Runtime::Current().HasTemplate(path))
        toast = Runtime::Current().Instantiate(path, Canvas());
    if (!toast)
    {
        LogMgr::Instance().LogWarning("toast at position " + std::to_string(int(ePos)) + ": no template");
        return;
    }
    toast->SetActive(true);
    m_scriptAppearCtrl = toast->GetComponentInChildren<UIAppearCtrl>(true);
    m_text = toast->GetComponentInChildren<ui::Text>(true);
    // Set before Appear, so the toast does not start showing with the template's own text.
    if (ui::Text* label = m_text.Get())
        label->SetText(text);
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear(kShowSeconds);
}

Routine UICenterNotiMgr::ShowRoutine()
{
    m_bRunning = true;
    while (!m_que.empty())
    {
        const eNOTI_POSITION ePos = m_quePos.front();
        // Moved out because pop_front destroys the entry. Popping before the wait means a toast
        // cut short by a disable is not repeated.
        const std::string text = std::move(m_que.front());
        m_quePos.pop_front();
        m_que.pop_front();
        ShowOne(ePos, text);
        // Also waited when no toast could be made. Three entries start at 0, 3 and 6 s; the
        // routine ends at 9 s, so a request at 8 s is still taken by it.
        co_await WaitSeconds{kShowSeconds};
    }
    m_bRunning = false;
}
} // namespace zorvo
