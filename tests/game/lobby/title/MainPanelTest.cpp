// The main panel's flag and completion toasts: a country code reaches a resource path only as two
// letters, and the server's completion lists become one top toast list, one message per entry.

#include "engine/core/SceneObject.h"
#include "game/core/MyGlobals.h"
#include "game/core/eCENTER_NOTI.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/data/ZorvoTableManager.h"
#include "game/lobby/title/ZorvoUIMain.h"
#include "tests/support/RuntimeFixture.h"

#include <string>
#include <vector>

namespace zorvo::test
{
// Listens in place of the toast manager and keeps each message list it is sent, so the tests can
// see what the main panel broadcasts. A completion event from the server goes to the panel, which
// looks up names in the loaded tables and sends one list on to this listener. The country code
// rule is a static function and is tested without a scene.
class MsgListEar : public Component
{
    ZORVO_CLASS(MsgListEar, Component)
public:
    std::vector<std::vector<std::string>> lists;
    void EVENT_UI_SHOW_MSG_LIST(eNOTI_POSITION pos, const std::vector<std::string>& list)
    {
        EXPECT_EQ(pos, eNOTI_POSITION::TOP);
        lists.push_back(list);
    }

protected:
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
ZORVO_CLASS_INFO(MsgListEar, ZORVO_HANDLER(EVENT_UI_SHOW_MSG_LIST))

namespace
{
TEST(MainPanelRules, OnlyTwoLettersNameAFlag)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Length alone is not enough: the last input is the two UTF-8 bytes of one accented letter,
    // and neither byte is a plain letter. Lower case is accepted and raised, so "de" gives "DE".
    const Case cases[] = {{"KR", "KR"},  {"de", "DE"}, {"", "US"},   {"USA", "US"},
                          {"../", "US"}, {"1A", "US"}, {"A/", "US"}, {"\xC3\xA9", "US"}};
    for (const Case& c : cases)
        EXPECT_EQ(ZorvoUIMain::CountryCodeOrDefault(c.in), c.out) << c.in;
}

class MainPanelTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        ear = SceneObject::Create("Ear")->AddComponent<MsgListEar>();
        // No frame is stepped after this, so the panel has to hear events as soon as it is added.
        SceneObject::Create("Main")->AddComponent<ZorvoUIMain>();
    }
    MsgListEar* ear = nullptr;
};

TEST_F(MainPanelTest, ACompletionListIsOneTopToastListOfItsEntries)
{
    // The third id has no entry in the tables. Its name comes out empty, but the message is still
    // sent, so the list keeps one message per entry.
    const std::vector<ZorvoSocket::UserAchievement> done = {
        {1001, 0, 1, 1, 1, 0}, {1002, 0, 5, 5, 1, 0}, {999999, 0, 0, 0, 0, 0}};
    WyEventListener::Broadcast("EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST", {done});
    ASSERT_EQ(ear->lists.size(), 1u);
    EXPECT_EQ(ear->lists[0],
              (std::vector<std::string>{"First Victory complete!", "Win 5 Matches complete!", " complete!"}));
    const std::vector<ZorvoSocket::UserMission> missions = {{1, 0, 3, 3, 1, 0}};
    WyEventListener::Broadcast("EVENT_NET_USER_MISSION_COMPLETE_LIST", {missions});
    // The listener keeps adding up, so the mission list is the second entry, and the achievement
    // list was not sent again.
    ASSERT_EQ(ear->lists.size(), 2u);
    EXPECT_EQ(ear->lists[1], (std::vector<std::string>{"Play for 20 minutes complete!"}));
}
} // namespace
} // namespace zorvo::test
