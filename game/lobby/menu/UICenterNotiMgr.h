#pragma once
// Toasts: short messages that confirm or refuse something without asking for a tap. Any component
// asks for one over the bus; the manager looks the text up at once, queues it with its position
// and shows the queue one toast after another, each for kShowSeconds, at the centre or the top:
//
//   EVENT_UI_SHOW_NOTI(kind, position)                the string-table text of id `kind`
//   EVENT_UI_SHOW_NOTI_WITH_ARG(kind, position, arg)  that text formatted with {0}
//   EVENT_UI_SHOW_NOTI_WITH_ARGS(kind, position, [args])
//   EVENT_UI_SHOW_MSG_LIST(position, [texts])         ready-made texts, in list order
//
// The showing routine makes the template of the toast's position under the toast canvas, sets its
// text and Appear(kShowSeconds) on its appear control (it appears, and starts to disappear that
// long after), waits kShowSeconds and takes the next: the next toast starts as the previous one
// starts to leave. The queue is never cleared; requests during the routine only append.
//
// A text id without a text shows an empty toast for its time (the queue keeps its pace) and logs;
// arguments that do not fit the text's format show the text unformatted and log (the table's
// formatting never throws). A position without a template, or a template that cannot be made,
// shows nothing for that toast and logs; the queue goes on. Switched off, the manager's routine
// stops with its object; switched on again it goes on with what is still queued. The manager registers on the
// bus when it starts, not when it is made, so a request raised before its first frame is not heard. Game
// time. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "game/core/eCENTER_NOTI.h"

#include <deque>
#include <string>
#include <vector>

namespace zorvo
{
class UIAppearCtrl;
namespace ui
{
class Text;
}

class UICenterNotiMgr : public Component
{
    ZORVO_CLASS(UICenterNotiMgr, Component)

public:
    static constexpr const char* kCanvasName = "080.canvas_Noti"; // looked up by name: keep as written
    static constexpr float kShowSeconds = 3.0f;

    eCENTER_NOTI m_eNotiType = eCENTER_NOTI::VICTORY_PACKAGE_CONDITION; // kind of the last request
    Handle<SceneObject> m_canvas;                                       // unset: the object named kCanvasName
    std::vector<std::string> m_arrNotiTemplates; // template paths, indexed by eNOTI_POSITION
    Handle<UIAppearCtrl> m_scriptAppearCtrl;     // the toast being shown
    Handle<ui::Text> m_text;
    std::deque<eNOTI_POSITION> m_quePos;
    std::deque<std::string> m_que; // in step with m_quePos

    // looked up by name: keep as written
    void EVENT_UI_SHOW_NOTI(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos);
    void EVENT_UI_SHOW_NOTI_WITH_ARG(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos, const Value& _param);
    void EVENT_UI_SHOW_NOTI_WITH_ARGS(eCENTER_NOTI eNotiType, eNOTI_POSITION ePos, const ValueList& _params);
    void EVENT_UI_SHOW_MSG_LIST(eNOTI_POSITION ePos, const std::vector<std::string>& msgList);

    // Appends a ready text and starts the routine unless it runs.
    void Enqueue(eNOTI_POSITION ePos, std::string text);
    bool IsRunning() const { return m_bRunning; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::string Text(eCENTER_NOTI eNotiType, const ValueList* args);
    SceneObject* Canvas();
    void ShowOne(eNOTI_POSITION ePos, const std::string& text);
    Routine ShowRoutine();
    bool m_bRunning = false;
};
} // namespace zorvo
