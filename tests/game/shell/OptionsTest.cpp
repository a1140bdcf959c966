// The options page and the graphics quality: what each control stores, what the server must
// confirm, what a restart finds, and what each quality level switches in an alley.

#include "engine/core/Runtime.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GraphicQualityMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/shell/OptionMgr.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvo
{
namespace
{
// Records the options' events.
class OptionEvents : public Component
{
    ZORVO_CLASS(OptionEvents, Component)

public:
    std::vector<std::string> log;
    // The event's value becomes part of the logged text, such as "quality 2" or "push 0", so a
    // test can check the kind, the value and the order of events through one list.
    void EVENT_GRAPHIC_OPTION_CHANGED(int q) { log.push_back("quality " + std::to_string(q)); }
    void EVENT_NET_CHANGE_ACCOUNT(const std::string& s) { log.push_back("push " + s); }
};

// Stands for a planar reflection.
class Reflection : public Component
{
    ZORVO_CLASS(Reflection, Component)
};
} // namespace
// Both handlers are named here so that AddListener, given this class and the prefix "EVENT_", can
// find them. Reflection takes no events and lists none.
ZORVO_CLASS_INFO(OptionEvents,
                 ZORVO_HANDLER(EVENT_GRAPHIC_OPTION_CHANGED) ZORVO_HANDLER(EVENT_NET_CHANGE_ACCOUNT))
ZORVO_CLASS_INFO(Reflection)

namespace
{
class Options : public test::RuntimeTest
{
protected:
    // The base set-up comes first because the recorder's scene object is created in its runtime.
    // The null store leaves no stored values, so a test starts from the defaults, and the recorder
    // listens before a page exists, so it also hears what showing the page raises.
    void SetUp() override
    {
        test::RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        events = SceneObject::Create("Events")->AddComponent<OptionEvents>();
        WyEventListener::AddListener(OptionEvents::StaticClass(), events, "EVENT_");
    }
    // The preferences outlive a single test. Putting the null store back here keeps a file store
    // from reaching the next test.
    void TearDown() override
    {
        PrefsMgr::UseStore(nullptr);
        test::RuntimeTest::TearDown();
    }
    // The page with its controls, shown now.
    OptionMgr* MakePage()
    {
        SceneObject* o = SceneObject::Create("Options");
        // The object stays inactive while its fields are filled. The page reads the preferences
        // into its controls when it is switched on below, so a control assigned after that would
        // miss its starting value.
        o->SetActive(false);
        auto* page = o->AddComponent<OptionMgr>();
        auto* quality = SceneObject::Create("Quality", o)->AddComponent<ui::Dropdown>();
        // The position in this list is the stored quality: 0 is High, 1 is Middle and 2 is Low.
        // Reordering the entries would change what a stored number means.
        quality->AddOptions({"High", "Middle", "Low"});
        page->m_dropdownGraphicQuality = quality;
        page->m_sliderSoundBG = SceneObject::Create("Music", o)->AddComponent<ui::Slider>();
        page->m_sliderSoundFX = SceneObject::Create("Effects", o)->AddComponent<ui::Slider>();
        page->m_sliderVibration = SceneObject::Create("Vibration", o)->AddComponent<ui::Slider>();
        page->m_textVibration_On = SceneObject::Create("VibOn", o)->AddComponent<ui::Text>();
        page->m_textVibration_Off = SceneObject::Create("VibOff", o)->AddComponent<ui::Text>();
        page->m_sliderPushAlarm = SceneObject::Create("Push", o)->AddComponent<ui::Slider>();
        page->m_textPushAlarm_On = SceneObject::Create("PushOn", o)->AddComponent<ui::Text>();
        page->m_textPushAlarm_Off = SceneObject::Create("PushOff", o)->AddComponent<ui::Text>();
        o->SetActive(true);
        return page;
    }
    static PrefsMgr& Prefs() { return PrefsMgr::Instance(); }

    // Belongs to its scene object, not to the fixture; SetUp creates a new one for each test.
    OptionEvents* events = nullptr;
};

TEST_F(Options, AFreshInstallShowsLowQualityFullVolumesAndBothSwitchesOn)
{
    OptionMgr* page = MakePage();
    EXPECT_EQ(page->m_dropdownGraphicQuality->GetValue(), 2);
    EXPECT_FLOAT_EQ(page->m_sliderSoundBG->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(page->m_sliderSoundFX->GetValue(), 1.0f);
    EXPECT_FLOAT_EQ(page->m_sliderVibration->GetValue(), 1.0f);
    EXPECT_TRUE(page->m_textVibration_On->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(page->m_textPushAlarm_Off->GetSceneObject().ActiveSelf());
    EXPECT_EQ(events->log, std::vector<std::string>{"quality 2"}) << "showing the page announces the quality";
}

TEST_F(Options, QualityAndVolumeControlsStoreTheirValuesClamped)
{
    OptionMgr* page = MakePage();
    page->m_dropdownGraphicQuality->SetValue(0); // bound as the popup binds it
    page->OnValueChanged_GraphicQuality(page->m_dropdownGraphicQuality->GetValue());
    EXPECT_EQ(GraphicQualityMgr::GetGraphicQuality(), 0);
    EXPECT_EQ(events->log.back(), "quality 0");

    page->OnClick_SoundBGPlus(); // at 1 already
    EXPECT_FLOAT_EQ(Prefs().GetVolumnBGM(), 1.0f);
    EXPECT_FLOAT_EQ(page->m_sliderSoundBG->GetValue(), 1.0f);
    // A click moves the volume by 0.1, so twelve clicks from 1.0 would reach -0.2 without the
    // clamp. The stored value and the slider both stop at 0.
    for (int i = 0; i < 12; ++i)
        page->OnClick_SoundFXMinus();
    EXPECT_FLOAT_EQ(Prefs().GetVolumnFX(), 0.0f);
    EXPECT_FLOAT_EQ(page->m_sliderSoundFX->GetValue(), 0.0f);
    page->OnClick_SoundFXPlus();
    EXPECT_NEAR(Prefs().GetVolumnFX(), 0.1f, 1e-6f);
    // The handler is called directly with the new value. The minus button then steps from the
    // stored 0.35 to 0.25 and moves the slider to match.
    page->OnValueChanged_SoundBG(0.35f);
    EXPECT_FLOAT_EQ(Prefs().GetVolumnBGM(), 0.35f);
    page->OnClick_SoundBGMinus();
    EXPECT_NEAR(Prefs().GetVolumnBGM(), 0.25f, 1e-6f);
    EXPECT_NEAR(page->m_sliderSoundBG->GetValue(), 0.25f, 1e-6f);

    page->OnClick_Vibration();
    // The fallback is 1, so reading 0 proves that the click wrote the preference.
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strVibration, 1), 0);
    EXPECT_TRUE(page->m_textVibration_Off->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(page->m_textVibration_On->GetSceneObject().ActiveSelf());
    page->OnClick_Vibration();
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strVibration, 1), 1);
}

TEST_F(Options, ThePushSwitchChangesOnlyWhenTheServerConfirms)
{
    OptionMgr* page = MakePage();
    // The click sends the wanted value and leaves the preference at 1. The answer event decides
    // the rest: false drops the request, true stores it and moves the label and slider.
    page->OnClick_PushAlarm();
    EXPECT_EQ(events->log.back(), "push 0");
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strPushAlarm, 1), 1) << "not before the answer";
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT", {false});
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strPushAlarm, 1), 1);
    EXPECT_TRUE(page->m_textPushAlarm_On->GetSceneObject().ActiveSelf()) << "a refusal keeps the switch on";

    page->OnClick_PushAlarm();
    WyEventListener::Broadcast("EVENT_NET_RECEIVE_LOBBY_CHANGE_ACCOUNT", {true});
    EXPECT_EQ(Prefs().GetInt(PrefsMgr::strPushAlarm, 1), 0);
    EXPECT_TRUE(page->m_textPushAlarm_Off->GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(page->m_sliderPushAlarm->GetValue(), 0.0f);
    // Switching on asks with 3, where switching off asked with 0, so the value sent is not simply
    // the 0 or 1 kept for a switch.
    page->OnClick_PushAlarm();
    EXPECT_EQ(events->log.back(), "push 3");
}

TEST_F(Options, TheSettingsOutliveARestart)
{
    const std::filesystem::path file = test::FreshTestFolder("zorvo-options") / "options.json";
    PrefsMgr::UseStore(std::make_unique<platform::PreferencesStore>(file));
    OptionMgr* page = MakePage();
    page->OnValueChanged_GraphicQuality(1);
    page->OnValueChanged_SoundBG(0.4f);
    page->OnClick_Vibration();
    // The values must be in the file before the store is replaced, because the second store starts
    // from what the file holds.
    PrefsMgr::Instance().Flush();
    PrefsMgr::UseStore(std::make_unique<platform::PreferencesStore>(file)); // the next run
    OptionMgr* again = MakePage();
    EXPECT_EQ(again->m_dropdownGraphicQuality->GetValue(), 1);
    EXPECT_FLOAT_EQ(again->m_sliderSoundBG->GetValue(), 0.4f);
    EXPECT_FLOAT_EQ(again->m_sliderVibration->GetValue(), 0.0f);
    // The store is let go before its file is removed, so the path is no longer in use.
    PrefsMgr::UseStore(nullptr);
    std::filesystem::remove(file);
}

TEST_F(Options, EachQualitySwitchesItsObjectSetsAndFreezesTheReflectionsBelowHigh)
{
    struct Case
    {
        int quality;
        bool middleOn, lowOn, reflectionLiveAfterHalfASecond;
    };
    // The sets add up as quality falls: High keeps both on, Middle switches off the first, and Low
    // switches off both.
    for (const Case c :
         {Case{0, true, true, true}, Case{1, false, true, false}, Case{2, false, false, false}})
    {
        SCOPED_TRACE(c.quality);
        // Stored before the manager is switched on, because it applies the quality at that moment.
        Prefs().SetInt(PrefsMgr::strGraphicQuality, c.quality);
        SceneObject* middle = SceneObject::Create("Middle");
        SceneObject* low = SceneObject::Create("Low");
        auto* reflection = SceneObject::Create("Mirror")->AddComponent<Reflection>();
        SceneObject* o = SceneObject::Create("GraphicQualityMgr");
        o->SetActive(false);
        auto* mgr = o->AddComponent<GraphicQualityMgr>();
        mgr->m_arrObject_OffWhenMiddle = {middle};
        mgr->m_arrObject_OffWhenLow = {low};
        mgr->m_arrScriptPlanarReflection = {reflection};
        o->SetActive(true);
        EXPECT_EQ(middle->ActiveSelf(), c.middleOn);
        EXPECT_EQ(low->ActiveSelf(), c.lowOn);
        // A step is 0.02 s. Twenty give 0.4 s and six more give 0.52 s, just past the half second
        // after which the reflection freezes below High.
        Step(20); // 0.4 s
        EXPECT_TRUE(reflection->IsEnabled()) << "live for the first half second";
        Step(6);
        EXPECT_EQ(reflection->IsEnabled(), c.reflectionLiveAfterHalfASecond);

        runtime->SendApplicationPause(true);
        runtime->SendApplicationPause(false); // back from the background: live again, then frozen
        EXPECT_TRUE(reflection->IsEnabled());
        // The pause restarts the whole half second, so it again takes 26 steps, or 0.52 s, to get
        // past it.
        Step(26);
        EXPECT_EQ(reflection->IsEnabled(), c.reflectionLiveAfterHalfASecond);
        // The objects go and a frame runs before the next pass, which creates new ones with the
        // same names and its own manager.
        for (SceneObject* x : {middle, low, &reflection->GetSceneObject(), o})
            SceneObject::Destroy(x);
        Step(1);
    }
}

TEST_F(Options, AStoredQualityOutOfRangeReadsAsLow)
{
    // 7 lies outside 0 to 2 and is read as 2. A smaller number is a higher quality, so 1 counts as
    // above Low and 2 does not.
    Prefs().SetInt(PrefsMgr::strGraphicQuality, 7);
    EXPECT_EQ(GraphicQualityMgr::GetGraphicQuality(), 2);
    EXPECT_FALSE(GraphicQualityMgr::IsAboveLow());
    Prefs().SetInt(PrefsMgr::strGraphicQuality, 1);
    EXPECT_TRUE(GraphicQualityMgr::IsAboveLow());
}
} // namespace
} // namespace zorvo
