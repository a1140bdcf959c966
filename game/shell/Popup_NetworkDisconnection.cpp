#include "game/shell/Popup_NetworkDisconnection.h"

#include "engine/core/Runtime.h"
#include "game/core/WyEventListener.h"
#include "game/net/client/ConnectionManager.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/Transition.h"

#include <cmath>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(Popup_NetworkDisconnection,
                 ZORVO_HANDLER(EVENT_SERVER_LINK_OFF) ZORVO_HANDLER(EVENT_POPUP_CLOSE))

namespace
{
std::string Text(int id)
{
    return PopupCtrl::TableText(id);
}

// The connection watchdog as the popup's link.
class WatchdogLink final : public Popup_NetworkDisconnection::Link
{
public:
    float DurationWaitPong() const override
    {
        const auto* watchdog = ZorvoSocket::ConnectionManager::Existing();
        return watchdog ? watchdog->GetDurationWaitPong() : 10.0f;
    }
    bool IsIngame() const override
    {
        const auto* watchdog = ZorvoSocket::ConnectionManager::Existing();
        return watchdog && watchdog->GetIsIngame();
    }
    void UserWantToRetry() override
    {
        if (auto* watchdog = ZorvoSocket::ConnectionManager::Existing())
            watchdog->UserWantToRetryConnection();
    }
};

Popup_NetworkDisconnection::Link& TheLink()
{
    static WatchdogLink watchdog;
    return Popup_NetworkDisconnection::link ? *Popup_NetworkDisconnection::link : watchdog;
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
    m_fRemainTime = TheLink().DurationWaitPong();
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
    const bool ingame = TheLink().IsIngame();
    if (SceneObject* o = m_ObjBtnExitOnly.Get())
        o->SetActive(ingame);
    Show(m_arrObjBtn, !ingame);
}

void Popup_NetworkDisconnection::OnClick_Retry()
{
    TheLink().UserWantToRetry();
    Show(m_arrObjBtn, false);
    Show(m_arrObjFirstTry, false);
    Show(m_arrObjContinuousTry, true);
    RestartCountdown();
}

void Popup_NetworkDisconnection::OnClick_Exit()
{
    Transition::GoBackToTitle();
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
