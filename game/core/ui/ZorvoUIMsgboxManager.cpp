/*
 * Passes message requests over the event bus into a queue and feeds them one by one to the box in
 * msgBox. Messagebox is static and only broadcasts, the handler appends to listContent, and
 * QueueRoutine, started in Awake, takes from the front whenever the box is free. A request
 * therefore does not open the box itself; it waits for a pass of the routine.
 */
#include "game/core/ui/ZorvoUIMsgboxManager.h"

#include "game/core/WyEventListener.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIMsgboxManager, ZORVO_HANDLER(EVENT_UI_MASSAGE_BOX) ZORVO_ROUTINE(QueueRoutine))

ZorvoUIMsgboxManager::MsgContent
ZorvoUIMsgboxManager::MsgContent::Create(ZorvoUIMsgbox::Type type, std::string message, std::string caption,
                                         ZorvoUIMsgbox::Callback callback, bool isModal)
{
    MsgContent c;
    c.type = type;
    c.isModal = isModal;
    c.textMessage = std::move(message);
    c.textCaption = std::move(caption);
    c.delegateFunc = std::move(callback);
    return c;
}

void ZorvoUIMsgboxManager::Messagebox(ZorvoUIMsgbox::Type inType, const std::string& inMessage,
                                      const std::string& inCaption, bool isModal,
                                      ZorvoUIMsgbox::Callback inDelegate)
{
    // These values must stay in the order of the handler's parameters, which differs from the
    // order of this method's own.
    WyEventListener::Broadcast("EVENT_UI_MASSAGE_BOX",
                               {inType, inMessage, inCaption, Value(std::move(inDelegate)), isModal});
}

void ZorvoUIMsgboxManager::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
    StartRoutine(QueueRoutine(), "QueueRoutine");
}

void ZorvoUIMsgboxManager::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIMsgboxManager::EVENT_UI_MASSAGE_BOX(ZorvoUIMsgbox::Type inType, const std::string& inMessage,
                                                const std::string& inCaption,
                                                const ZorvoUIMsgbox::Callback& inDelegate, bool isModal)
{
    listContent.push_back(MsgContent::Create(inType, inMessage, inCaption, inDelegate, isModal));
}

Routine ZorvoUIMsgboxManager::QueueRoutine()
{
    while (true)
    {
        ZorvoUIMsgbox* box = msgBox.Get();
        // Checked afresh on each pass; with no box set, entries stay queued. If A and B are raised
        // together, A is shown and B stays in the list until the box stops waiting on A.
        if (listContent.empty() || !box || box->IsWaitingForAnswer())
        {
            co_await NextTick{};
            continue;
        }
        // Moved out first because pop_front destroys the entry.
        MsgContent next = std::move(listContent.front());
        listContent.pop_front();
        box->Activate(next.type, next.textMessage, next.textCaption, std::move(next.delegateFunc),
                      next.isModal);
        co_await NextTick{};
    }
}
} // namespace zorvo
