/*
 * Checks the game's shared helpers: the object registry, objects kept across scene loads, timed
 * turning, delayed calls by name, object list helpers, configuration lookup, number formatting,
 * the single global object and its constants. Apart from the last, the tests run on a runtime that
 * moves only when Step is called. Destruction is completed by a Step, so tests step before they
 * look at handles or child counts. Several helpers keep static state that outlives a test, which
 * is why the registry is cleared and the device id put back.
 */
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DeviceId.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyKeepAcrossScenes.h"
#include "game/core/WyShareObject.h"
#include "game/core/WyUtil.h"
#include "game/core/ZorvoConfig.h"
#include "game/core/ZorvoGlobal.h"
#include "game/core/rotations.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cmath>
#include <string>
#include <vector>

using namespace zorvo;

namespace
{
// Two empty component types that differ only in their type, for lookups that ask for the wrong
// one.
class Manager : public Component
{
};
class OtherManager : public Component
{
};

// Counts calls of its by-name operation "Ping".
class Pinger : public Component
{
    ZORVO_CLASS(Pinger, Component)

public:
    void Ping() { ++pings; }
    // Registered below like Ping, so Invoke refuses it for its parameter and not for an unknown
    // name.
    void Twice(int) {}
    int pings = 0;
};
ZORVO_CLASS_INFO(Pinger, ZORVO_HANDLER(Ping) ZORVO_HANDLER(Twice))

using CoreComponents = test::RuntimeTest;
} // namespace

TEST_F(CoreComponents, RegistryHoldsComponentsWeaklyAndValuesByCopy)
{
    // The registry is static: entries left by another test would still be here.
    WyShareObject::Clear();
    SceneObject* o = SceneObject::Create("Managers");
    Manager* m = o->AddComponent<Manager>();
    WyShareObject::Set("RES_MANAGER", m);
    EXPECT_EQ(WyShareObject::Get<Manager>("RES_MANAGER"), m);
    EXPECT_EQ(WyShareObject::Get<OtherManager>("RES_MANAGER"), nullptr) << "an entry of another type";
    EXPECT_EQ(WyShareObject::Get<Manager>("NET_MANAGER"), nullptr) << "an absent key";

    // The rightmost character is bit 0, so "00000101" sets bits 0 and 2, and the later "00000010"
    // sets only bit 1.
    WyShareObject::Set("gm_roll_info", std::bitset<8>("00000101"));
    ASSERT_TRUE(WyShareObject::Get<std::bitset<8>>("gm_roll_info"));
    EXPECT_TRUE(WyShareObject::Get<std::bitset<8>>("gm_roll_info")->test(2));
    // A value asked for as another type comes back empty instead of being converted.
    EXPECT_FALSE(WyShareObject::Get<int>("gm_roll_info"));
    WyShareObject::Set("gm_roll_info", std::bitset<8>("00000010")); // replaced each roll
    EXPECT_FALSE(WyShareObject::Get<std::bitset<8>>("gm_roll_info")->test(2));

    // The owner goes away without removing its key: the entry reports nothing, never a dangling one.
    SceneObject::Destroy(o);
    Step();
    // Has looks at the key alone, so it can be true while Get returns null. Callers must check the
    // result of Get.
    EXPECT_TRUE(WyShareObject::Has("RES_MANAGER"));
    EXPECT_EQ(WyShareObject::Get<Manager>("RES_MANAGER"), nullptr);
    WyShareObject::Remove("RES_MANAGER");
    // Removing an absent key does nothing.
    WyShareObject::Remove("RES_MANAGER");
    EXPECT_FALSE(WyShareObject::Has("RES_MANAGER"));
    WyShareObject::Clear();
}

TEST_F(CoreComponents, KeptObjectsSurviveLoadsAndGoAtTitleOnlyWhenAsked)
{
    runtime->RegisterScene("01.title", [](Scene& s) { (void)s; });
    runtime->RegisterScene("02.main new", [](Scene&) {});
    runtime->LoadScene("01.title", LoadSceneMode::Single);
    SceneObject* stays = SceneObject::Create("Stays");
    stays->AddComponent<WyKeepAcrossScenes>();
    SceneObject* goes = SceneObject::Create("Goes");
    goes->AddComponent<WyKeepAcrossScenes>()->m_bDestroyWhenGoBackToTitle = true;
    // Handles instead of the raw pointers, because these can be asked after the object is gone.
    const Handle<SceneObject> hStays(stays), hGoes(goes);

    runtime->LoadScene("02.main new", LoadSceneMode::Single);
    Step();
    ASSERT_TRUE(hStays);
    ASSERT_TRUE(hGoes);
    // Being kept means being moved to the persistent scene, which a Single load does not unload.
    EXPECT_EQ(hStays->GetScene(), &runtime->GetPersistentScene());

    // Both objects hear the event, but only the one with m_bDestroyWhenGoBackToTitle set goes.
    WyEventListener::Broadcast("EVENT_GO_BACK_TO_TITLE");
    Step();
    EXPECT_TRUE(hStays);
    EXPECT_FALSE(hGoes);
}

TEST_F(CoreComponents, RotationsTurnEveryIntervalAndStopWhenDisabled)
{
    SceneObject* o = SceneObject::Create("Spinner");
    rotations* r = o->AddComponent<rotations>();
    r->yRotation = 2.0f;
    Step(1, 0.02); // Start
    EXPECT_TRUE(r->IsTurning());
    // Each frame is slightly longer than the interval, so that rounding does not leave it short
    // and each frame gives one turn.
    Step(10, rotations::kInterval + 0.0001);
    const float turned = o->GetTransform().GetLocalEulerAngles().y;
    // Ten turns of 2 degrees are 20; the tolerance allows for one turn more or less.
    EXPECT_NEAR(turned, 20.0f, 2.1f);

    r->SetEnabled(false);
    EXPECT_FALSE(r->IsTurning());
    Step(10, rotations::kInterval + 0.0001);
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalEulerAngles().y, turned);
    // Disabling ended the turning for good. Only clickOn starts it again.
    r->SetEnabled(true);
    Step(5, rotations::kInterval + 0.0001);
    EXPECT_FLOAT_EQ(o->GetTransform().GetLocalEulerAngles().y, turned) << "enabling alone does not restart";
    r->clickOn();
    Step(5, rotations::kInterval + 0.0001);
    EXPECT_GT(o->GetTransform().GetLocalEulerAngles().y, turned);
    r->clickOff();
    EXPECT_FALSE(r->IsTurning());
}

TEST_F(CoreComponents, InvokeRunsTheNamedOperationOnceInGameTime)
{
    SceneObject* o = SceneObject::Create("Pinger");
    Pinger* p = o->AddComponent<Pinger>();
    EXPECT_TRUE(WyUtil::Invoke(p, 1.0f, "Ping"));
    EXPECT_FALSE(WyUtil::Invoke(p, 1.0f, "NoSuchOperation"));
    EXPECT_FALSE(WyUtil::Invoke(p, 1.0f, "Twice")) << "an operation with parameters cannot be invoked";
    runtime->GetClock().SetTimeScale(0.5f);
    // The delay is 1 s of game time, and at half speed these frames bring 0.5 s. The next 60 add
    // 0.6 s, which makes 1.1 s, so the call happens there.
    Step(50, 0.02); // 1 s of real time, 0.5 s of game time
    EXPECT_EQ(p->pings, 0);
    Step(60, 0.02);
    EXPECT_EQ(p->pings, 1);
    Step(200, 0.02);
    EXPECT_EQ(p->pings, 1) << "once";

    // The time scale is still 0.5, so the 100 frames below are 1 s of game time, well past this
    // delay.
    WyUtil::Invoke(p, 0.5f, "Ping");
    SceneObject::Destroy(o);
    Step(100, 0.02); // gone before its time: nothing runs, nothing crashes
}

TEST_F(CoreComponents, InvokeReportsFalseWhenItCannotRun)
{
    SceneObject* o = SceneObject::Create("Pinger");
    Pinger* p = o->AddComponent<Pinger>();
    o->SetActive(false);
    EXPECT_FALSE(WyUtil::Invoke(p, 0.1f, "Ping")) << "an inactive object runs no routine";
    o->SetActive(true);
    // Only the component is destroyed, and no Step follows before the call, so Invoke meets it
    // while its removal is pending.
    SceneObject::Destroy(p);
    EXPECT_FALSE(WyUtil::Invoke(p, 0.1f, "Ping")) << "a component on its way out";
    EXPECT_FALSE(WyUtil::Invoke(nullptr, 0.1f, "Ping"));
    Step(20, 0.02);
}

TEST_F(CoreComponents, ObjectListHelpersSkipGoneEntries)
{
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* a1 = SceneObject::Create("A1", a);
    SceneObject* b = SceneObject::Create("B", root);
    Pinger* pa = a->AddComponent<Pinger>();
    Pinger* pb = b->AddComponent<Pinger>();

    std::vector<SceneObject*> all;
    WyUtil::CollectChildrenRecursively(root, all);
    // The root itself is not in the list. A1 comes before its parent A, and B, which has no
    // children, comes last.
    EXPECT_EQ(all, (std::vector<SceneObject*>{a1, a, b})) << "descendants first, then the child";

    SceneObject* gone = SceneObject::Create("Gone");
    // One live entry, one that is destroyed before use and one that was empty from the start; the
    // helper must pass over the last two.
    const std::vector<Handle<SceneObject>> objects{Handle<SceneObject>(a), Handle<SceneObject>(gone), {}};
    SceneObject::Destroy(gone);
    Step();
    WyUtil::ActivateObjects(objects, false);
    EXPECT_FALSE(a->ActiveSelf());
    // Given components, ActivateObjects switches the objects that own them, here A.
    // ActivateComponent below switches only the component itself.
    WyUtil::ActivateObjects(std::vector<Handle<Component>>{Handle<Component>(pa)}, true);
    EXPECT_TRUE(a->ActiveSelf());
    WyUtil::ActivateComponent({Handle<Component>(pb)}, false);
    EXPECT_FALSE(pb->IsEnabled());

    WyUtil::SetLayerReculsively(root, 9);
    // A1 is a grandchild of the root, so the layer reaches more than the direct children.
    EXPECT_EQ(a1->GetLayer(), 9);

    std::vector<Handle<Component>> slots{Handle<Component>(pb), {}};
    WyUtil::DestroyObject(slots);
    // The list is passed as a variable because its handles are emptied, and that happens at once,
    // before the Step.
    EXPECT_TRUE(slots[0].IsEmpty());
    WyUtil::DestroyObject(nullptr);
    WyUtil::DestroyObject(b); // already being destroyed: ignored
    Step();
    // Only A is left under the root.
    EXPECT_EQ(root->GetChildCount(), 1u);
}

TEST_F(CoreComponents, DragPowerColours)
{
    // No ZorvoConfig component exists yet, so this refers to the shipped asset.
    const ZorvoSOGameConfig& g = ZorvoConfig::GAME();
    EXPECT_EQ(ZorvoConfig::GetColorFromDragPower(0.0f), g.colorDragPowerMin);
    // Just below 0.33 the colour is still exactly the minimum; blending towards the middle colour
    // starts at 0.33.
    EXPECT_EQ(ZorvoConfig::GetColorFromDragPower(0.3299f), g.colorDragPowerMin);
    const glm::vec4 half = ZorvoConfig::GetColorFromDragPower(0.5f);
    const float t = (0.5f - 0.33f) / 0.33f; // about 0.515
    EXPECT_NEAR(t, 0.515f, 0.001f);
    // All four channels, alpha included, are blended with the same t.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(half[i], g.colorDragPowerMin[i] + (g.colorDragPowerMid[i] - g.colorDragPowerMin[i]) * t,
                    1e-5f);
    EXPECT_EQ(ZorvoConfig::GetColorFromDragPower(0.66f), g.colorDragPowerMid);
    // The maximum is reached at 0.99 already and holds up to 1.
    EXPECT_EQ(ZorvoConfig::GetColorFromDragPower(0.99f), g.colorDragPowerMax);
    EXPECT_EQ(ZorvoConfig::GetColorFromDragPower(1.0f), g.colorDragPowerMax);

    // A scene-assigned asset wins over the shipped one while its component lives.
    auto custom = std::make_shared<ZorvoSOGameConfig>();
    custom->hurryupTime = 9;
    ZorvoConfig* config = SceneObject::Create("Config")->AddComponent<ZorvoConfig>();
    EXPECT_EQ(ZorvoConfig::Static(), config);
    // The custom asset exists but is not assigned until the next line.
    EXPECT_EQ(ZorvoConfig::GAME().PinWeights(5) != nullptr, true) << "unassigned: the shipped asset";
    config->gameValue = custom;
    EXPECT_EQ(ZorvoConfig::GAME().hurryupTime, 9);
    // Each asset falls back on its own: with only gameValue assigned, the camera values are still
    // the shipped ones.
    EXPECT_FLOAT_EQ(ZorvoConfig::CAMERA().followDistance, 2.0f);
    SceneObject::Destroy(&config->GetSceneObject());
    Step();
    EXPECT_EQ(ZorvoConfig::Static(), nullptr);
    // With the component gone the shipped value 5 is back, although the test still holds the
    // custom asset with 9.
    EXPECT_EQ(ZorvoConfig::GAME().hurryupTime, 5);
}

TEST_F(CoreComponents, ThousandsSeparators)
{
    struct Case
    {
        long long in;
        const char* out;
    };
    // 1050 and 1000001 check that zeros inside a group are kept: "1,050", not "1,50". 9999999999
    // does not fit in 32 bits. Negative numbers come out without separators.
    const std::vector<Case> cases = {{0, "0"},        {999, "999"},           {1000, "1,000"},
                                     {1050, "1,050"}, {1000001, "1,000,001"}, {9999999999LL, "9,999,999,999"},
                                     {-5, "-5"},      {-123456, "-123456"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZorvoGlobal::SeperateText3UnitByComma(c.in), c.out) << c.in;
}

TEST_F(CoreComponents, ASecondGlobalRemovesItself)
{
    SceneObject* first = SceneObject::Create("Global");
    ZorvoGlobal* g = first->AddComponent<ZorvoGlobal>();
    EXPECT_EQ(ZorvoGlobal::Static(), g);
    EXPECT_EQ(first->GetScene(), &runtime->GetPersistentScene());
    EXPECT_EQ(g->defaultBowlEquiped, 10001);
    SceneObject* second = SceneObject::Create("Global again");
    // The second object is destroyed during the Step, so its raw pointer must not be used
    // afterwards.
    const Handle<SceneObject> hSecond(second);
    second->AddComponent<ZorvoGlobal>();
    Step();
    EXPECT_FALSE(hSecond);
    // The first instance stays the registered one; the newcomer neither replaces nor clears it.
    EXPECT_EQ(ZorvoGlobal::Static(), g);
}

TEST(MyGlobalsValues, ConstantsAndSwitches)
{
    // The values are written out as literals, so changing a constant also means changing it here.
    EXPECT_EQ(MyGlobals::LayerBall, 9);
    EXPECT_EQ(MyGlobals::LayerDot, 15);
    EXPECT_EQ(MyGlobals::LayerPinSim, 18);
    EXPECT_EQ(MyGlobals::LayerBallSim, 24);
    EXPECT_EQ(MyGlobals::LayerOilZone, 25);
    EXPECT_EQ(MyGlobals::TutorialStageID, 10000);
    EXPECT_EQ(MyGlobals::TutorialBowlID, 10502);
    EXPECT_EQ(MyGlobals::DefaultPinID, 30001);
    EXPECT_EQ(MyGlobals::StrikeModeStageID, 10201);
    EXPECT_EQ(MyGlobals::SpareModeStageID, 10302);
    EXPECT_EQ(MyGlobals::MaxCoin, 9999999999LL);
    EXPECT_EQ(MyGlobals::MaxGold, 50000000u);
    EXPECT_EQ(MyGlobals::MaxCard, 5000u);
    EXPECT_EQ(MyGlobals::ITEM_BOX_ID, 11);
    EXPECT_TRUE(MyGlobals::UseSmoothGuide);
    EXPECT_FALSE(MyGlobals::UseLaneFriction);
    EXPECT_FALSE(MyGlobals::ForceOpenSpareMode);
    EXPECT_EQ(MyGlobals::ArrTimeParams_Spare.size(), 3u);
    EXPECT_EQ(MyGlobals::NicNameMaxLength, 12);
    EXPECT_EQ(MyGlobals::FlagFolder, "080.flag/");
    EXPECT_EQ(MyGlobals::SsnCode, "1047");
    EXPECT_EQ(MyGlobals::TutorialAIName, "Pinvale");
    EXPECT_FALSE(MyGlobals::IsClassicTutorial());

    EXPECT_FALSE(MyGlobals::IsQemTutorial()) << "no lane, no tutorial";
    bool tutorial = true;
    // The query holds a reference to the local variable, so it has to be cleared before the test
    // returns.
    MyGlobals::SetGameModeTutorialQuery([&] { return tutorial; });
    EXPECT_TRUE(MyGlobals::IsQemTutorial());
    MyGlobals::SetGameModeTutorialQuery({});

    platform::DeviceId::SetFile({}); // keep the test's id in memory, out of the user's folders
    // DeviceID is static, so the value found here is put back at the end for the tests that
    // follow.
    const std::string saved = MyGlobals::DeviceID;
    MyGlobals::SetDeviceID("user-1");
    EXPECT_EQ(MyGlobals::GetDeviceID(), "user-1");
    MyGlobals::SetDeviceID("");
    // An empty id means none was set, and the getter then falls back to the platform's 32
    // characters.
    EXPECT_EQ(MyGlobals::GetDeviceID().size(), 32u) << "the platform identifier";
    MyGlobals::DeviceID = saved;
}
