#pragma once
// The one plain message box: a message, a caption and either a centred OK (type OK) or OK and Cancel
// (type OK_CANCEL). Answering hides the box's object and then calls the stored callback with OK or
// CANCEL. The buttons are hooked when the box is created (Awake); any of them may be absent.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Enum.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace zorvo
{
ZORVO_ENUM(ZorvoUIMsgbox_Type, OK, OK_CANCEL)
ZORVO_ENUM(ZorvoUIMsgbox_Param, OK, CANCEL)

class ZorvoUIMsgbox : public Component
{
    ZORVO_CLASS(ZorvoUIMsgbox, Component)

public:
    using Type = ZorvoUIMsgbox_Type;
    using Param = ZorvoUIMsgbox_Param;
    using Callback = std::function<void(Param)>;

    Handle<SceneObject> rootMessagebox; // not used by the code
    Handle<ui::Text> textMessage;
    Handle<ui::Text> textCaption;
    Handle<ui::Button> buttonOK;
    Handle<ui::Button> buttonCancel;
    Handle<ui::Button> buttonOK_Center;
    bool isModal = true;
    Callback delegateResult;

    // Shows the box's object with the buttons of inType and the texts, and stores the callback.
    void Activate(Type inType, const std::string& inMessage, const std::string& inCaption,
                  Callback inDelegate, bool modal);
    // True from Activate until the box is answered (or its object is switched off by someone else).
    bool IsWaitingForAnswer() const;
    // What the buttons do; also the way to answer from code.
    void Answer(Param answer);

protected:
    void Awake() override;

private:
    bool m_waiting = false;
};
} // namespace zorvo
