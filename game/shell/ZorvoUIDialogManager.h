#pragma once
// Shows the full-screen dialogs one at a time, first asked first shown.
//
//   EVENT_UI_DIALOG_ACTIVATE(type)    queues the type.
//   EVENT_UI_DIALOG_DEACTIVATE(type)  closes the shown dialog, whatever type is named (nothing when none
//                                     is shown; queued types stay).
//
// Every frame: with no dialog shown, the first queued type is taken and its dialog's Activate(true) is
// called; with a dialog shown whose root has gone inactive, the slot is cleared, so the next dialog
// follows one frame later. A queued type without a registered dialog is dropped with a log line.
// The dialogs are the ZorvoUIDialogBase components on the active objects below the manager when it is
// created, one per type (a second one of a type is reported and ignored). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/shell/ZorvoUIDialogBase.h"

#include <deque>
#include <map>

namespace zorvo
{
class ZorvoUIDialogManager : public Component
{
    ZORVO_CLASS(ZorvoUIDialogManager, Component)

public:
    std::deque<ZorvoUIDialogBase::Type> listDialogType;
    Handle<ZorvoUIDialogBase> dialogActive;
    std::map<ZorvoUIDialogBase::Type, Handle<ZorvoUIDialogBase>> dicDialog;

    void EVENT_UI_DIALOG_ACTIVATE(ZorvoUIDialogBase::Type inType);
    void EVENT_UI_DIALOG_DEACTIVATE(ZorvoUIDialogBase::Type inType);

    Routine QueueRoutine();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Step();
};
} // namespace zorvo
