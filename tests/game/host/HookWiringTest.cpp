/*
 * Checks the wiring report, which names the hooks nobody has filled and the bus events raised with
 * no listener. A hook is a row with a name, an isSet test and a note; MakeReport asks the rows and
 * adds the unheard names, and FormatReport turns the result into lines. The tests use small tables
 * of their own as well as the game's. Notes and hooks are shared by the whole process, so they are
 * cleared or put back around the tests.
 */
#include "game/host/HookWiring.h"
#include "game/net/session/ZorvoNetManager.h"

#include "engine/core/SceneObject.h"
#include "game/core/WiringNotes.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/ToolTipCtrl.h"
#include "game/host/BootScenes.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
// Hears EVENT_WIRING_HEARD, so that name is not reported.
class WiringEar : public Component
{
    ZORVO_CLASS(WiringEar, Component)

public:
    int heard = 0;
    void EVENT_WIRING_HEARD() { ++heard; }

protected:
    // Registers by prefix, so the handler is found by its name, which must match the broadcast
    // name exactly.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace

ZORVO_CLASS_INFO(WiringEar, ZORVO_HANDLER(EVENT_WIRING_HEARD))

namespace
{
// At namespace scope, so the isSet lambdas can read them without capturing anything.
std::function<void()> filledHook;
std::function<int()> emptyHook;

bool Contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

bool AnyStartsWith(const std::vector<std::string>& items, const std::string& prefix)
{
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
}

class HookWiring : public test::RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        wiring::ClearNotes();
    }
    void TearDown() override
    {
        wiring::ClearNotes();
        // The hooks outlive the test object, so one left filled would change what the next test
        // sees.
        filledHook = nullptr;
        emptyHook = nullptr;
        RuntimeTest::TearDown();
    }
};

TEST_F(HookWiring, AHookLeftEmptyIsListedWithItsNoteAndAFilledOneIsNot)
{
    filledHook = [] {};
    const std::vector<wiring::Hook> hooks = {
        {"filledHook", [] { return static_cast<bool>(filledHook); }, "test"},
        {"emptyHook", [] { return static_cast<bool>(emptyHook); }, "not yet built: later screens"},
    };
    wiring::Report report = wiring::MakeReport(hooks);
    EXPECT_EQ(report.emptyHooks, std::vector<std::string>{"emptyHook: not yet built: later screens"});

    emptyHook = [] { return 1; };
    // A report is a snapshot, so it is made again after the hook is filled.
    report = wiring::MakeReport(hooks);
    EXPECT_TRUE(report.emptyHooks.empty()) << "filling the hook takes it off the list";
    EXPECT_TRUE(wiring::FormatReport(report).empty()) << "nothing to say: no lines";
}

TEST_F(HookWiring, TheGamesTableListsWhatTheHostLeavesEmptyAndNotWhatItFills)
{
    const auto savedFormat = ToolTipCtrl::hooks.formatLabel;
    // Emptied by hand first, so the check does not depend on whether an earlier test had filled
    // the hooks.
    ToolTipCtrl::hooks.formatLabel = nullptr;
    EXPECT_TRUE(AnyStartsWith(wiring::MakeReport().emptyHooks, "ToolTipCtrl::hooks.formatLabel:"));

    wiring::FillHooks();
    const wiring::Report report = wiring::MakeReport();
    EXPECT_FALSE(AnyStartsWith(report.emptyHooks, "ToolTipCtrl::hooks.formatLabel:")) << "the host fills it";
    // Checked only while the hook is empty, so filling it later does not break this test.
    if (!ZorvoNetManager::instantRewardCount)
    {
        EXPECT_TRUE(Contains(report.emptyHooks,
                             "ZorvoNetManager::instantRewardCount: not yet built: lobby's instant rewards"));
    }
    // A row whose note is exactly "FillHooks" claims that function sets it. This holds the table
    // to its word.
    for (const wiring::Hook& hook : wiring::AllHooks())
        if (std::string(hook.notes) == "FillHooks")
        {
            EXPECT_TRUE(hook.isSet()) << hook.name << " is listed as filled by FillHooks but is empty";
        }
    ToolTipCtrl::hooks.formatLabel = savedFormat;
}

TEST_F(HookWiring, ABusNameRaisedWithNoListenerIsListedOnceAndAHeardOneIsNot)
{
    WiringEar* ear = SceneObject::Create("Ear")->AddComponent<WiringEar>();
    WyEventListener::Broadcast("EVENT_WIRING_HEARD");
    WyEventListener::Broadcast("EVENT_WIRING_UNHEARD");
    WyEventListener::Broadcast("EVENT_WIRING_UNHEARD");
    EXPECT_EQ(ear->heard, 1);

    // An empty hook table leaves the bus names as the sole content, so the lines can be compared
    // whole. The count is of names, not broadcasts: raised twice, still 1.
    const wiring::Report report = wiring::MakeReport({});
    EXPECT_EQ(report.unheardBusNames, std::vector<std::string>{"EVENT_WIRING_UNHEARD"});
    const std::vector<std::string> lines = wiring::FormatReport(report);
    EXPECT_EQ(lines,
              (std::vector<std::string>{"bus names raised with no listener (1):", "  EVENT_WIRING_UNHEARD"}));
}
} // namespace
} // namespace zorvo
