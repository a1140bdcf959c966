#pragma once
// The settings page of the options popup: graphics quality, music and effects volumes, vibration and
// push notifications, all kept in the preferences (they last across restarts).
//
// Each time the page shows: the drop-down shows the stored quality (default 2) and
// EVENT_GRAPHIC_OPTION_CHANGED goes out with it; the sliders show the stored volumes; the switches
// their stored values (default 1).
//   quality chosen     stored as "GraphicQuality", EVENT_GRAPHIC_OPTION_CHANGED(int)
//   music slider       SetVolumnBGM, the music player told (BGMSoundMgr.OnVolumnChanged); the plus
//                      and minus buttons step the stored volume by 0.1 (clamped) and move the slider
//   effects slider     SetVolumnFX; plus and minus the same (the next effect played takes it)
//   vibration switch   flips "Vibration" between 1 and 0; the "on" label shows at 1
//   push switch        asks the server (EVENT_NET_CHANGE_ACCOUNT with "3" to switch on, "0" to
//                      switch off) and keeps the asked value in m_iPushAlarm; only
//                      EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT(true) stores and shows it, a refusal
//                      changes nothing
// The switches are two-position sliders (0 off, 1 on) that a tap flips. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace zorvo
{
class OptionMgr : public Component
{
    ZORVO_CLASS(OptionMgr, Component)

public:
    static constexpr float kVolumeStep = 0.1f;

    Handle<ui::Dropdown> m_dropdownGraphicQuality; // entries high, middle, low as 0, 1, 2
    Handle<ui::Slider> m_sliderSoundBG;
    Handle<ui::Slider> m_sliderSoundFX;
    Handle<ui::Slider> m_sliderVibration;
    Handle<ui::Text> m_textVibration_On;
    Handle<ui::Text> m_textVibration_Off;
    Handle<ui::Slider> m_sliderPushAlarm;
    Handle<ui::Text> m_textPushAlarm_On;
    Handle<ui::Text> m_textPushAlarm_Off;
    int m_iPushAlarm = 1; // the push setting waiting for the server's confirmation

    // Bound to the page's widgets.
    void OnValueChanged_GraphicQuality(int index);
    void OnValueChanged_SoundBG(float value);
    void OnClick_SoundBGPlus();
    void OnClick_SoundBGMinus();
    void OnValueChanged_SoundFX(float value);
    void OnClick_SoundFXPlus();
    void OnClick_SoundFXMinus();
    void OnClick_Vibration();
    void OnClick_PushAlarm();

    void EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT(bool isSuccess);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void StepMusic(float delta);
    void StepEffects(float delta);
    static void ShowSwitch(ui::Slider* slider, ui::Text* on, ui::Text* off, int value);
};
} // namespace zorvo
