#pragma once
// The connection-failed panel of the title scene (not a stacked popup). Hidden when created; shown by
// POPUP_NETWORK_CONNECTION_FAILED, and by EVENT_CONNECT_RESULT(false) (true changes nothing). Retry
// goes back to the title, Quit quits the app. POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED hides the
// panel; it is not registered on the bus. Shown, it takes its title and message from the string table
// (texts 13507 and 13508; the labels keep theirs while no table is loaded). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace zorvo
{
class Popup_NetworkCondition : public Component
{
    ZORVO_CLASS(Popup_NetworkCondition, Component)

public:
    Handle<SceneObject> m_objPopup_NetworkConnectionFailed;
    Handle<ui::Text> m_textTitle;   // may be absent
    Handle<ui::Text> m_textMessage; // may be absent
    static constexpr int kTextTitle = 13507;
    static constexpr int kTextMessage = 13508;

    void POPUP_NETWORK_CONNECTION_FAILED();
    void EVENT_CONNECT_RESULT(bool isSuccess);
    void POPUP_DEACTIVATE_NETWORK_CONNECTION_FAILED();
    void OnClick_Retry();
    void OnClick_Quit();

protected:
    void Awake() override;
    void OnDestroy() override;
};
} // namespace zorvo
