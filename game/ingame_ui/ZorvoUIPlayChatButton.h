#pragma once
// The buttons of the chat panel. ZorvoUIPlayChatButton sends an emoticon (ids below 10001),
// ZorvoUIPlayChatButtonText a phrase of the string table (its id, 10001 and above), whose text it
// puts on the label among its children. A press raises EVENT_NET_SEND_CHAT with the id (the network
// session sends it to the game room) and then EVENT_CLOSE_CHAT_BOX (the panel slides out). An id
// the scene never set sends -1. Each binds the button on its own object when created. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"

namespace zorvo
{
class ZorvoUIPlayChatButton : public Component
{
    ZORVO_CLASS(ZorvoUIPlayChatButton, Component)

public:
    int emotion = -1; // emoticon id; scene data

    void OnClick();

protected:
    void Awake() override;
};

class ZorvoUIPlayChatButtonText : public Component
{
    ZORVO_CLASS(ZorvoUIPlayChatButtonText, Component)

public:
    int stringId = -1; // string-table id of the phrase; scene data

    void OnClick();

protected:
    void Awake() override;
};

namespace chat
{
// Raises the send and the close of the panel for one message id.
void Send(int msgID);
} // namespace chat
} // namespace zorvo
