/*
 * Turns a press on a chat button into two broadcasts, the message id and the closing of the panel.
 * Both button classes go through the same helper to hook their own button and through chat::Send
 * to raise the events; they differ in the id they pass and in the label that the text button sets
 * up first.
 */
#include "game/ingame_ui/ZorvoUIPlayChatButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/WyEventListener.h"
#include "game/data/TableTextComponents.h"

namespace zorvo
{
namespace
{
// Works for a class C with an OnClick it can reach. An object without a button stays unbound, and
// a second call would add a second listener, sending the message twice.
template <class C> void BindOwnButton(C* self)
{
    ui::Button* button = self->GetSceneObject().template GetComponent<ui::Button>();
    if (button == nullptr)
        return;
    Handle<C> h(self);
    button->onClick.AddListener(
        [h]
        {
            if (C* c = h.Get())
                c->OnClick();
        });
}

} // namespace

ZORVO_CLASS_INFO(ZorvoUIPlayChatButton, )
ZORVO_CLASS_INFO(ZorvoUIPlayChatButtonText, )

void chat::Send(int msgID)
{
    WyEventListener::Broadcast("EVENT_NET_SEND_CHAT", {msgID});
    WyEventListener::Broadcast("EVENT_CLOSE_CHAT_BOX");
}

void ZorvoUIPlayChatButton::Awake()
{
    BindOwnButton(this);
}

void ZorvoUIPlayChatButton::OnClick()
{
    chat::Send(emotion);
}

void ZorvoUIPlayChatButtonText::Awake()
{
    // The phrase on the button: the label's text comes from the table (kept when the table has none).
    if (ui::Text* label = GetSceneObject().GetComponentInChildren<ui::Text>(true))
    {
        SceneObject& holder = label->GetSceneObject();
        ZorvoTextFromTable* text = holder.GetComponent<ZorvoTextFromTable>();
        if (text == nullptr)
            text = holder.AddComponent<ZorvoTextFromTable>();
        text->tableId = stringId;
        Handle<ui::Text> target(label);
        text->SetLabel(
            [target](const std::string& s)
            {
                if (ui::Text* t = target.Get(); t && !s.empty())
                    t->SetText(s);
            });
    }
    // Outside the label's branch, so a button without a label still sends its phrase.
    BindOwnButton(this);
}

void ZorvoUIPlayChatButtonText::OnClick()
{
    chat::Send(stringId);
}
} // namespace zorvo
