/*
 * Shows one message at a time and reports its answer once. Awake ties the buttons to Answer,
 * Activate fills the box and arms it through m_waiting, and the first Answer disarms it, hides the
 * object and runs the callback. After that, taps do nothing until the next Activate.
 */
#include "game/core/ui/ZorvoUIMsgbox.h"

#include "engine/core/SceneObject.h"

namespace zorvo
{
ZORVO_CLASS_INFO(ZorvoUIMsgbox)

void ZorvoUIMsgbox::Awake()
{
    // The listeners hold handles rather than this, so a click that finds the box gone does
    // nothing.
    Handle<ZorvoUIMsgbox> self(this);
    auto hook = [self](const Handle<ui::Button>& button, Param answer)
    {
        if (ui::Button* b = button.Get())
            b->onClick.AddListener(
                [self, answer]
                {
                    if (ZorvoUIMsgbox* box = self.Get())
                        box->Answer(answer);
                });
    };
    hook(buttonOK_Center, Param::OK);
    hook(buttonOK, Param::OK);
    hook(buttonCancel, Param::CANCEL);
}

// Call this only when no answer is pending: it overwrites delegateResult, so an earlier callback
// still waiting there would not run.
void ZorvoUIMsgbox::Activate(Type inType, const std::string& inMessage, const std::string& inCaption,
                             Callback inDelegate, bool modal)
{
    GetSceneObject().SetActive(true);
    delegateResult = std::move(inDelegate);
    for (const Handle<ui::Button>* b : {&buttonOK, &buttonCancel, &buttonOK_Center})
        if (ui::Button* button = b->Get())
            button->GetSceneObject().SetActive(false);
    auto show = [](const Handle<ui::Button>& b)
    {
        if (ui::Button* button = b.Get())
            button->GetSceneObject().SetActive(true);
    };
    if (inType == Type::OK_CANCEL)
    {
        show(buttonOK);
        show(buttonCancel);
    }
    else
        show(buttonOK_Center);
    if (ui::Text* t = textMessage.Get())
        t->SetText(inMessage);
    if (ui::Text* t = textCaption.Get())
        t->SetText(inCaption);
    isModal = modal;
    m_waiting = true;
}

bool ZorvoUIMsgbox::IsWaitingForAnswer() const
{
    return m_waiting && GetSceneObject().ActiveSelf();
}

void ZorvoUIMsgbox::Answer(Param answer)
{
    if (!m_waiting)
        return; // a second tap on a box already answered
    m_waiting = false;
    GetSceneObject().SetActive(false);
    // The callback is moved out and the state cleared before the call, so it may call Activate on
    // this same box without its new callback being wiped afterwards.
    Callback callback = std::move(delegateResult);
    delegateResult = nullptr;
    if (callback)
        callback(answer);
}
} // namespace zorvo
