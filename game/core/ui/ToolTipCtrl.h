#pragma once
// A tool tip: a short text shown for m_fToolTipShowTime seconds (3) through its appear control, one
// at a time on the screen. ActivateToolTip first raises EVENT_TOOLTIP_CHANNEL_ACTIVATED, which every
// tool tip (this one included) answers by stopping its showing and hiding at once; then it keeps the
// format arguments it was given (a value not given keeps the earlier one) and shows: the label's
// string-table text formatted with m_arg when set, else with m_args when set, Appear, the wait in
// game time, Disappear(true, false). OnClick_ToolTip shows it again with the kept arguments.
// Enabled: hidden through the appear control; disabled: hidden at once. The label's string-table
// text lives in the data layer: `hooks.formatLabel`. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "engine/ui/Text.h"

#include <functional>

namespace zorvo
{
class UIAppearCtrl;

class ToolTipCtrl : public Component
{
    ZORVO_CLASS(ToolTipCtrl, Component)

public:
    struct Hooks
    {
        // Formats the label's own string-table text with the arguments.
        std::function<void(ui::Text& label, const ValueList& args)> formatLabel;
    };
    static Hooks hooks;

    Handle<UIAppearCtrl> m_scriptAppearCtrl;
    Handle<ui::Text> m_textIfNeedParams; // may be absent
    float m_fToolTipShowTime = 3.0f;
    Value m_arg;      // null: none
    ValueList m_args; // empty: none

    // arg null and args null: keep the earlier ones.
    void ActivateToolTip(const Value& arg = {}, const ValueList* args = nullptr);
    void OnClick_ToolTip();
    void EVENT_TOOLTIP_CHANNEL_ACTIVATED();
    bool IsShowing() const { return m_bShowing; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RestartShow();
    Routine Show();
    RoutineHandle m_show;
    bool m_bShowing = false;
};
} // namespace zorvo
