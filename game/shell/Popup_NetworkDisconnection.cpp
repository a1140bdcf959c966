#include "game/shell/Popup_NetworkDisconnection.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"
#include "game/shell/PopupCtrl.h"

#include <cmath>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_NetworkDisconnection,
                 ZORVO_HANDLER(EVENT_SERVER_LINK_OFF) ZORVO_HANDLER(EVENT_POPUP_CLOSE))

Popup_NetworkDisconnection::Hooks Popup_NetworkDisconnection::hooks;

namespace
{
std::string Text(int id)
{
    return PopupCtrl::hooks.textById ? PopupCtrl::hooks.textById(id) : std::string();
}
} // namespace

std::string Popup_NetworkDisconnection::RemainText(int seconds)
{
    std::string text = Text(kTextRemainTime);
    const std::string number = std::to_string(seconds);
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, number);
    else if (text.empty())
        text = number;
    return text;
}

void Popup_NetworkDisconnection::Show(const std::vector<Handle<SceneObject>>& objects, bool on)
{
    for (const Handle<SceneObject>& h : objects)
        if (SceneObject* o = h.Get())
            o->SetActive(on);
}

void Popup_NetworkDisconnection::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void Popup_NetworkDisconnection::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void Popup_NetworkDisconnection::OnEnable()
{
    Show(m_arrObjBtn, false);
    Show(m_arrObjFirstTry, true);
    Show(m_arrObjContinuousTry, false);
    if (SceneObject* o = m_ObjBtnExitOnly.Get())
        o->SetActive(false);
    RestartCountdown();
}

void Popup_NetworkDisconnection::RestartCountdown()
{
    StopRoutine(m_countdown);
    m_countdown = StartRoutine(Countdown(), "Countdown");
}

Routine Popup_NetworkDisconnection::Countdown()
{
    m_fRemainTime = hooks.durationWaitPong ? hooks.durationWaitPong() : 10.0f;
    m_iRemainTime = static_cast<int>(std::nearbyint(m_fRemainTime));
    if (ui::Text* t = m_textRemainTime.Get())
    {
        t->GetSceneObject().SetActive(true);
        t->SetText(RemainText(m_iRemainTime));
    }
    while (m_fRemainTime > 0.0f)
    {
        co_await NextTick{};
        // Real time: the rival-left popup pauses the game, and this count must not stop with it.
        m_fRemainTime -= Runtime::Current().GetClock().UnscaledDeltaTime();
        m_iRemainTime = std::max(0, static_cast<int>(std::nearbyint(m_fRemainTime))); // halves to even
        if (ui::Text* t = m_textRemainTime.Get())
            t->SetText(RemainText(m_iRemainTime));
    }
    m_iRemainTime = 0;
    const bool ingame = hooks.isIngame && hooks.isIngame();
    if (SceneObject* o = m_ObjBtnExitOnly.Get())
        o->SetActive(ingame);
    Show(m_arrObjBtn, !ingame);
}

void Popup_NetworkDisconnection::OnClick_Retry()
{
    if (hooks.userWantToRetry)
        hooks.userWantToRetry();
    Show(m_arrObjBtn, false);
    Show(m_arrObjFirstTry, false);
    Show(m_arrObjContinuousTry, true);
    RestartCountdown();
}

void Popup_NetworkDisconnection::OnClick_Exit()
{
    if (hooks.goBackToTitle)
        hooks.goBackToTitle();
}

void Popup_NetworkDisconnection::EVENT_SERVER_LINK_OFF()
{
    StopRoutine(m_countdown);
    Show(m_arrObjBtn, true);
    if (ui::Text* t = m_textRemainTime.Get())
        t->SetText(Text(kTextServerOff));
}

void Popup_NetworkDisconnection::EVENT_POPUP_CLOSE(ePOPUP eType)
{
    if (eType != ePOPUP::NETWORK_DISCONNECTION)
        return;
    if (PopupCtrl* ctrl = GetSceneObject().GetComponent<PopupCtrl>())
        ctrl->Close();
}
} // namespace zorvo
