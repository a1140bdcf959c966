/*
 * Queues requested dialog types and shows their dialogs one after another. The event handlers only
 * append to the queue or ask the shown dialog to disappear. A routine begun in Awake calls Step
 * once a tick, and Step fills and clears the active slot.
 */
#include "game/shell/ZorvoUIDialogManager.h"

#include "game/core/LogMgr.h"
#include "game/core/WyEventListener.h"

#include <vector>

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIDialogManager,
                 ZORVO_HANDLER(EVENT_UI_DIALOG_ACTIVATE) ZORVO_HANDLER(EVENT_UI_DIALOG_DEACTIVATE)
                     ZORVO_ROUTINE(QueueRoutine))

void ZorvoUIDialogManager::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    dicDialog.clear();
    listDialogType.clear();
    std::vector<ZorvoUIDialogBase*> found;
    GetSceneObject().GetComponentsInChildren(found);
    for (ZorvoUIDialogBase* d : found)
    {
        if (dicDialog.contains(d->typeDialog))
        {
            LogMgr::Instance().LogWarningFormat("ZorvoUIDialogManager: a second dialog of type {} is ignored",
                                                EnumName(d->typeDialog));
            continue;
        }
        dicDialog[d->typeDialog] = d;
    }
    StartRoutine(QueueRoutine(), "QueueRoutine");
}

void ZorvoUIDialogManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIDialogManager::EVENT_UI_DIALOG_ACTIVATE(ZorvoUIDialogBase::Type inType)
{
    listDialogType.push_back(inType);
}

void ZorvoUIDialogManager::EVENT_UI_DIALOG_DEACTIVATE(ZorvoUIDialogBase::Type /*inType*/)
{
    // The slot is kept here, so a dialog that plays a hiding animation can finish before Step
    // moves on.
    if (ZorvoUIDialogBase* d = dialogActive.Get())
        d->Disappear();
}

void ZorvoUIDialogManager::Step()
{
    // A dialog destroyed while shown leaves a handle that is no longer alive, which counts as a
    // free slot too.
    if (dialogActive.IsEmpty() || !dialogActive.IsAlive())
    {
        dialogActive.Reset();
        // Types without a live dialog are dropped within the same step, so they do not delay the
        // next usable one.
        while (!listDialogType.empty())
        {
            const ZorvoUIDialogBase::Type type = listDialogType.front();
            listDialogType.pop_front();
            auto it = dicDialog.find(type);
            ZorvoUIDialogBase* d = it == dicDialog.end() ? nullptr : it->second.Get();
            if (!d)
            {
                LogMgr::Instance().LogWarningFormat("ZorvoUIDialogManager: no dialog of type {}; dropped",
                                                    EnumName(type));
                continue;
            }
            dialogActive = d;
            // Activate has to leave the root active by the next step, or the check below takes the
            // dialog as closed.
            d->Activate(true);
            break;
        }
        return;
    }
    SceneObject* r = dialogActive->root.Get();
    if (!r || !r->ActiveSelf())
        dialogActive.Reset();
}

Routine ZorvoUIDialogManager::QueueRoutine()
{
    while (true)
    {
        Step();
        co_await NextTick{};
    }
}
} // namespace zorvo
