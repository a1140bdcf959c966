#pragma once
// Queues message boxes and shows them in the one ZorvoUIMsgbox, first raised first shown. The next box
// is shown one frame after the shown one has been answered (or its object switched off), so no answer
// is lost to a later box.
//
//   ZorvoUIMsgboxManager::Messagebox(type, message, caption, isModal, callback)
//     raises EVENT_UI_MASSAGE_BOX(type, message, caption, callback, isModal) (callback before the flag).
//
// Main thread; registers on the bus in Awake and unregisters when destroyed.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ui/ZorvoUIMsgbox.h"

#include <deque>
#include <string>

namespace zorvo
{
class ZorvoUIMsgboxManager : public Component
{
    ZORVO_CLASS(ZorvoUIMsgboxManager, Component)

public:
    struct MsgContent
    {
        ZorvoUIMsgbox::Type type = ZorvoUIMsgbox::Type::OK;
        bool isModal = true;
        std::string textMessage;
        std::string textCaption;
        ZorvoUIMsgbox::Callback delegateFunc;

        static MsgContent Create(ZorvoUIMsgbox::Type type, std::string message, std::string caption,
                                 ZorvoUIMsgbox::Callback callback, bool isModal);
    };

    Handle<ZorvoUIMsgbox> msgBox;
    std::deque<MsgContent> listContent;

    static void Messagebox(ZorvoUIMsgbox::Type inType, const std::string& inMessage,
                           const std::string& inCaption, bool isModal, ZorvoUIMsgbox::Callback inDelegate);

    void EVENT_UI_MASSAGE_BOX(ZorvoUIMsgbox::Type inType, const std::string& inMessage,
                              const std::string& inCaption, const ZorvoUIMsgbox::Callback& inDelegate,
                              bool isModal);

    Routine QueueRoutine();

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
