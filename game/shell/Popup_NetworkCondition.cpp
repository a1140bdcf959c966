#include "game/shell/Popup_NetworkCondition.h"

#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/Transition.h"

namespace zorvo
{
// looked up by name: keep as written
// clang-format off
ZORVO_CLASS_INFO(Popup_NetworkCondition,
                 ZORVO_HANDLER(POPUP_NETWORK_CONNECTION_FAILED)
                 ZORVO_HANDLER(EVENT_CONNECT_RESULT)
                 ZORVO_HANDLER(POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED))
// clang-format on

void Popup_NetworkCondition::Awake()
{
    if (SceneObject* panel = m_objPopup_NetworkConnectionFailed.Get())
        panel->SetActive(false);
    WyEventListener::AddListener("POPUP_NETWORK_CONNECTION_FAILED", this);
    WyEventListener::AddListener("EVENT_CONNECT_RESULT", this);
}

void Popup_NetworkCondition::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void Popup_NetworkCondition::POPUP_NETWORK_CONNECTION_FAILED()
{
    SceneObject* panel = m_objPopup_NetworkConnectionFailed.Get();
    if (!panel || panel->ActiveSelf())
        return;
    const auto fill = [](const Handle<ui::Text>& label, int id)
    {
        ui::Text* t = label.Get();
        if (t && ZorvoTableManager::Static)
            if (std::string text = ZorvoTableManager::Static->GetString(id); !text.empty())
                t->SetText(text);
    };
    fill(m_textTitle, kTextTitle);
    fill(m_textMessage, kTextMessage);
    panel->SetActive(true);
}

void Popup_NetworkCondition::EVENT_CONNECT_RESULT(bool isSuccess)
{
    if (!isSuccess)
        POPUP_NETWORK_CONNECTION_FAILED();
}

void Popup_NetworkCondition::POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED()
{
    if (SceneObject* panel = m_objPopup_NetworkConnectionFailed.Get())
        panel->SetActive(false);
}

void Popup_NetworkCondition::OnClick_Retry()
{
    Transition::GoBackToTitle();
}

void Popup_NetworkCondition::OnClick_Quit()
{
    MyGlobals::Quit();
}
} // namespace zorvo
