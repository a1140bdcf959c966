/*
 * Runs one tool tip and uses the event bus to quiet the others. ActivateToolTip and
 * OnClick_ToolTip both raise the shared event first and then restart the Show routine, which
 * formats the label, appears, waits and disappears. m_show holds the running routine so that the
 * next start or another tool tip's event can stop it, and m_bShowing is kept in step for
 * IsShowing.
 */
#include "game/core/ui/ToolTipCtrl.h"

#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ToolTipCtrl, ZORVO_HANDLER(EVENT_TOOLTIP_CHANNEL_ACTIVATED))

ToolTipCtrl::Hooks ToolTipCtrl::hooks;

void ToolTipCtrl::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ToolTipCtrl::OnEnable()
{
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
}

void ToolTipCtrl::OnDisable()
{
    m_bShowing = false;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->DisableImmediate();
}

void ToolTipCtrl::OnDestroy()
{
    StopAllRoutines();
    WyEventListener::RemoveListener(this);
}

void ToolTipCtrl::ActivateToolTip(const Value& arg, const ValueList* args)
{
    // Must come before RestartShow: this object listens to the event as well, and its handler
    // would stop the routine just started.
    WyEventListener::Broadcast("EVENT_TOOLTIP_CHANNEL_ACTIVATED");
    if (!arg.IsNull())
        m_arg = arg;
    if (args)
        m_args = *args;
    RestartShow();
}

void ToolTipCtrl::OnClick_ToolTip()
{
    WyEventListener::Broadcast("EVENT_TOOLTIP_CHANNEL_ACTIVATED");
    RestartShow();
}

void ToolTipCtrl::EVENT_TOOLTIP_CHANNEL_ACTIVATED()
{
    StopRoutine(m_show);
    m_bShowing = false;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->DisableImmediate();
}

void ToolTipCtrl::RestartShow()
{
    // Ends an earlier showing, whose wait would otherwise run out and hide the new one too soon.
    StopRoutine(m_show);
    m_show = StartRoutine(Show(), "Show");
}

Routine ToolTipCtrl::Show()
{
    if (ui::Text* label = m_textIfNeedParams.Get(); label && hooks.formatLabel)
    {
        if (!m_arg.IsNull())
            hooks.formatLabel(*label, ValueList{m_arg});
        else if (!m_args.empty())
            hooks.formatLabel(*label, m_args);
    }
    m_bShowing = true;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Appear();
    co_await WaitSeconds{m_fToolTipShowTime};
    m_bShowing = false;
    if (UIAppearCtrl* appear = m_scriptAppearCtrl.Get())
        appear->Disappear(true, false);
}
} // namespace zorvo
