/*
 * Keeps the settings page and the stored preferences in step. OnEnable loads the widgets from the
 * preferences, and the widget callbacks write changes back and tell the listeners that apply them.
 * Push notifications differ: a tap sends a request, and the preference changes when the server's
 * success event arrives. Widget handles may be empty, in which case the stored values are still
 * handled and just the display is skipped.
 */
#include "game/shell/OptionMgr.h"

#include "game/core/BGMSoundMgr.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(OptionMgr, ZORVO_HANDLER(EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT))

namespace
{
PrefsMgr& Prefs()
{
    return PrefsMgr::Instance();
}
} // namespace

void OptionMgr::Awake()
{
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void OptionMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void OptionMgr::OnEnable()
{
    const int quality = GraphicQualityMgr::GetGraphicQuality();
    if (ui::Dropdown* d = m_dropdownGraphicQuality.Get())
        d->SetValue(quality, false);
    // Sent even though nothing was chosen, so listeners apply the stored quality each time the
    // page shows.
    WyEventListener::Broadcast(GraphicQualityMgr::kChangedEvent, {quality});
    if (ui::Slider* s = m_sliderSoundBG.Get())
        s->SetValue(Prefs().GetVolumnBGM(), false);
    if (ui::Slider* s = m_sliderSoundFX.Get())
        s->SetValue(Prefs().GetVolumnFX(), false);
    ShowSwitch(m_sliderVibration.Get(), m_textVibration_On.Get(), m_textVibration_Off.Get(),
               Prefs().GetInt(PrefsMgr::strVibration, 1));
    m_iPushAlarm = Prefs().GetInt(PrefsMgr::strPushAlarm, 1);
    ShowSwitch(m_sliderPushAlarm.Get(), m_textPushAlarm_On.Get(), m_textPushAlarm_Off.Get(), m_iPushAlarm);
}

// Sets the slider and both labels from one value, so they can't disagree. Exactly 1 means on; any
// other value shows as off. Each widget may be null.
void OptionMgr::ShowSwitch(ui::Slider* slider, ui::Text* on, ui::Text* off, int value)
{
    if (slider)
        slider->SetValue(value == 1 ? 1.0f : 0.0f, false);
    if (on)
        on->GetSceneObject().SetActive(value == 1);
    if (off)
        off->GetSceneObject().SetActive(value != 1);
}

void OptionMgr::OnValueChanged_GraphicQuality(int index)
{
    // Ignores an index outside the known qualities, so it is neither stored nor broadcast. The
    // comparison relies on kHigh being the lowest number and kLow the highest.
    if (index < GraphicQualityMgr::kHigh || index > GraphicQualityMgr::kLow)
        return;
    Prefs().SetInt(PrefsMgr::strGraphicQuality, index);
    WyEventListener::Broadcast(GraphicQualityMgr::kChangedEvent, {index});
}

void OptionMgr::OnValueChanged_SoundBG(float value)
{
    Prefs().SetVolumnBGM(value);
    // Passes on the stored volume rather than the raw slider value, so the player gets what the
    // preferences kept.
    BGMSoundMgr::Instance().OnVolumnChanged(Prefs().GetVolumnBGM());
}

void OptionMgr::StepMusic(float delta)
{
    // Steps from the stored volume, not from the slider's position. The value is read back because
    // the store clamps it: at 0.95 a plus step asks for 1.05, and slider and player both get the
    // clamped result.
    Prefs().SetVolumnBGM(Prefs().GetVolumnBGM() + delta);
    const float stored = Prefs().GetVolumnBGM();
    if (ui::Slider* s = m_sliderSoundBG.Get())
        s->SetValue(stored, false);
    BGMSoundMgr::Instance().OnVolumnChanged(stored);
}

void OptionMgr::OnClick_SoundBGPlus()
{
    StepMusic(kVolumeStep);
}

void OptionMgr::OnClick_SoundBGMinus()
{
    StepMusic(-kVolumeStep);
}

void OptionMgr::OnValueChanged_SoundFX(float value)
{
    Prefs().SetVolumnFX(value);
}

void OptionMgr::StepEffects(float delta)
{
    // Works like StepMusic but tells no player, as effects take their volume when they are played.
    Prefs().SetVolumnFX(Prefs().GetVolumnFX() + delta);
    if (ui::Slider* s = m_sliderSoundFX.Get())
        s->SetValue(Prefs().GetVolumnFX(), false);
}

void OptionMgr::OnClick_SoundFXPlus()
{
    StepEffects(kVolumeStep);
}

void OptionMgr::OnClick_SoundFXMinus()
{
    StepEffects(-kVolumeStep);
}

void OptionMgr::OnClick_Vibration()
{
    // Anything other than 1 counts as off, so a tap then stores 1. A preference never written
    // reads as 1, and its first tap stores 0.
    const int value = Prefs().GetInt(PrefsMgr::strVibration, 1) == 1 ? 0 : 1;
    Prefs().SetInt(PrefsMgr::strVibration, value);
    ShowSwitch(m_sliderVibration.Get(), m_textVibration_On.Get(), m_textVibration_Off.Get(), value);
}

void OptionMgr::OnClick_PushAlarm()
{
    // Flips the stored value, not the last one asked for, so a second tap before the answer
    // repeats the same request. With 1 stored, a tap sets m_iPushAlarm to 0 and sends "0" while
    // the switch still shows on.
    m_iPushAlarm = Prefs().GetInt(PrefsMgr::strPushAlarm, 1) == 1 ? 0 : 1;
    // looked up by name: keep as written (the account's push setting as the server names it)
    WyEventListener::Broadcast("EVENT_NET_CHANGE_ACCOUNT", {std::string(m_iPushAlarm == 1 ? "3" : "0")});
    // Until the server answers, the switch keeps showing the stored value.
    ShowSwitch(m_sliderPushAlarm.Get(), m_textPushAlarm_On.Get(), m_textPushAlarm_Off.Get(),
               Prefs().GetInt(PrefsMgr::strPushAlarm, 1));
}

void OptionMgr::EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT(bool isSuccess)
{
    if (!isSuccess)
    {
        ShowSwitch(m_sliderPushAlarm.Get(), m_textPushAlarm_On.Get(), m_textPushAlarm_Off.Get(),
                   Prefs().GetInt(PrefsMgr::strPushAlarm, 1));
        return;
    }
    // The event carries no setting, just success or failure, so the value to store is the one
    // OnClick_PushAlarm left in m_iPushAlarm.
    Prefs().SetInt(PrefsMgr::strPushAlarm, m_iPushAlarm);
    ShowSwitch(m_sliderPushAlarm.Get(), m_textPushAlarm_On.Get(), m_textPushAlarm_Off.Get(), m_iPushAlarm);
}
} // namespace zorvo
