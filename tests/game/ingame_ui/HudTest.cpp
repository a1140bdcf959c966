// The heads-up display driven by the lane's events: the turn clocks and the hurry-up notice, turns,
// frames, chat, the throw and game results and the slide of the display during a roll.

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/ingame_ui/UICurScore.h"
#include "game/ingame_ui/UILocalPointMgr.h"
#include "game/ingame_ui/ZorvoUIPlayTextThrowResult.h"
#include "game/ingame_ui/ZorvoUIPlayUser.h"
#include "game/ingame_ui/ZorvoUIScoreBoard.h"
#include "game/match/ThrowScoreCtrl.h"
#include "tests/game/ingame_ui/HudFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvo
{
namespace
{
using LM = ZorvoLaneMaster;
using R = ZorvoFrameResult;

// Hears the death match being asked for.
class DeathMatchEar : public Component
{
    ZORVO_CLASS(DeathMatchEar, Component)
public:
    // Runs on over the whole test and is not reset between cases, so a case must compare it with
    // the value it read beforehand.
    int heard = 0;
    void EVENT_DEATH_MATCH_SCENE_LOAD_START() { ++heard; }

protected:
    // Registers for events whose names begin with EVENT_; the handler above bears the full name of
    // the event it counts.
    void Awake() override { WyEventListener::AddListener(StaticClass(), this, "EVENT_"); }
};
} // namespace
ZORVO_CLASS_INFO(DeathMatchEar, ZORVO_HANDLER(EVENT_DEATH_MATCH_SCENE_LOAD_START))

namespace
{
class Hud : public test::HudTest
{
protected:
    // Gives null both when the path leads nowhere and when the object there has no Text, so a
    // caller must check before reading it.
    ui::Text* TextAt(const char* path) const
    {
        SceneObject* o = Canvas().Find(path);
        return o ? o->GetComponent<ui::Text>() : nullptr;
    }
    std::string Said(const char* path) const
    {
        const ui::Text* t = TextAt(path);
        return t ? t->GetText() : "<none>";
    }
    // Follows two links without a null check, so it needs a display built with its result display
    // and throw score in place.
    ThrowScoreCtrl& Points() const { return *hud->resultDisplay.Get()->m_scriptThrowScore.Get(); }
    // The list of pins is the same three whatever the throw, even for a strike; the count the
    // cases vary is the separate pins argument. The local flag stays true unless a test says
    // otherwise.
    void Throw(R result, int chain, int pins, bool local = true)
    {
        Raise("EVENT_THROW_RESULT", {result, chain, Value(std::vector<int>{1, 2, 3}), pins, local});
    }
};

TEST_F(Hud, HidingTheDisplayStopsTheHurryUpTickTock)
{
    Raise("EVENT_TIME_CHECK_START", {0});
    Raise("EVENT_TIME_CHECK_UPDATE", {4.4f, 0});
    // The notice and its sound are looked at after one frame, so the audio system has had an
    // update.
    Step();
    ASSERT_TRUE(Shown("HurryUp"));
    ASSERT_TRUE(TickTockPlays());
    Raise("EVENT_UI_HIDE"); // the frame end of a 1-vs-1 match, with the notice up
    // Sixty frames of 0.02 s, enough for the notice to finish disappearing.
    Run(1.2f);
    EXPECT_FALSE(Shown("HurryUp"));
    EXPECT_FALSE(TickTockPlays()) << "the looping tick-tock must not outlive its notice";
}

TEST_F(Hud, TheTurnClockShowsRoundedSecondsAndHurriesAtTheThreshold)
{
    struct Case
    {
        LM::Mode mode;
        const char* event;
        float remain;
        LM::State laneState;
        const char* seconds;
        // Kept apart because the red digits and the notice do not follow the same rule.
        bool red, hurry;
    };
    // The training rows show the whole part plus one, held at zero: 4.4 gives 5, 1.0 gives 2 and
    // -3.0 gives 0. The other two clocks show 2.0 as 2 and 10.2 as 10. Red and notice part ways
    // twice: a 1-vs-1 clock at 2.0 during a roll is red without the notice, and the spare clock at
    // 10.0 brings the notice while its digits are not yet red.
    const Case cases[] = {
        {LM::Mode::TRAIN, "EVENT_TIME_CHECK_UPDATE", 4.4f, LM::State::CONTROL_MOVE, "5", true, true},
        {LM::Mode::TRAIN, "EVENT_TIME_CHECK_UPDATE", 7.6f, LM::State::CONTROL_MOVE, "8", false, false},
        {LM::Mode::TRAIN, "EVENT_TIME_CHECK_UPDATE", 1.0f, LM::State::CONTROL_MOVE, "2", true, true},
        {LM::Mode::TRAIN, "EVENT_TIME_CHECK_UPDATE", -3.0f, LM::State::CONTROL_MOVE, "0", true, true},
        {LM::Mode::PVP, "EVENT_TIME_CHECK_UPDATE_PVP", 2.0f, LM::State::ROLL, "2", true, false},
        {LM::Mode::PVP, "EVENT_TIME_CHECK_UPDATE_PVP", 2.0f, LM::State::CONTROL_SPIN, "2", true, true},
        {LM::Mode::SPARE, "EVENT_TIME_CHECK_UPDATE_SPARE", 10.0f, LM::State::CONTROL_MOVE, "10", false, true},
        {LM::Mode::SPARE, "EVENT_TIME_CHECK_UPDATE_SPARE", 10.2f, LM::State::CONTROL_MOVE, "10", false,
         false},
    };
    for (const Case& c : cases)
    {
        Play(c.mode, 10);
        // Must come before the update is raised: the two 1-vs-1 rows differ in nothing but this
        // state, and it decides whether the notice appears.
        lane->SetState(c.laneState);
        Raise("EVENT_TIME_CHECK_START", {0});
        const std::string event = c.event;
        // Each clock's event has its own argument list: the spare one carries the time alone, the
        // 1-vs-1 one adds a bool, and the training one adds an integer.
        if (event == "EVENT_TIME_CHECK_UPDATE_SPARE")
            Raise(event, {c.remain});
        else if (event == "EVENT_TIME_CHECK_UPDATE_PVP")
            Raise(event, {c.remain, true});
        else
            Raise(event, {c.remain, 0});
        const ui::Text* time = TextAt("TopLeft/PlayerL/Time");
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->GetText(), c.seconds) << c.event << " " << c.remain;
        // Red is recognised by a low green channel, so the test does not depend on the exact
        // shade.
        EXPECT_EQ(time->GetColor().g < 0.5f, c.red) << c.event << " " << c.remain;
        EXPECT_EQ(Shown("HurryUp"), c.hurry) << c.event << " " << c.remain;
        if (c.hurry)
        {
            EXPECT_EQ(Said("HurryUp/Seconds"), c.seconds);
            // The label is right as soon as the event returns, but the sound is checked only after
            // a frame.
            Step();
            EXPECT_TRUE(TickTockPlays());
        }
        // Takes the notice down and waits out its disappearance, so the next case starts hidden
        // and silent. Without this, a row expecting no notice could see the one left by the row
        // before.
        hud->ShowHurryupNoti(false);
        Run(1.2f);
        EXPECT_FALSE(TickTockPlays());
        EXPECT_FALSE(Shown("HurryUp"));
    }
}

TEST_F(Hud, ATimeOverHidesTheTimersAtOnceAndTheNoticeHalfASecondLater)
{
    Raise("EVENT_TIME_CHECK_START", {0});
    Raise("EVENT_TIME_CHECK_UPDATE", {3.0f, 0});
    // False is an ordinary end of the clock and true, further down, is a time over. Both come
    // after the same countdown, so the flag alone decides what happens to the notice.
    Raise("EVENT_TIME_CHECK_END", {false});
    EXPECT_FALSE(Shown("TopLeft/PlayerL/Time"));
    Run(1.0f);
    EXPECT_TRUE(Shown("HurryUp")) << "an ordinary end leaves the notice";
    Raise("EVENT_TIME_CHECK_END", {true});
    // The two waits straddle the half second: after 0.4 s the sound still plays, after 0.6 s in
    // all it has stopped. The notice itself is given another 1.2 s to disappear.
    Run(0.4f);
    EXPECT_TRUE(TickTockPlays());
    Run(0.2f);
    EXPECT_FALSE(TickTockPlays());
    Run(1.2f);
    EXPECT_FALSE(Shown("HurryUp"));
}

TEST_F(Hud, TurnsMarkTheCardOfThePlayerToRollExceptInTheEventModes)
{
    Play(LM::Mode::SINGLE, 10);
    // The argument is a player's index: 0 is the left card and 1 the right one, the rival's.
    Raise("EVENT_TURN_ACTIVE", {1});
    EXPECT_TRUE(Shown("TopRight/PlayerR/TurnMark"));
    EXPECT_FALSE(Shown("TopLeft/PlayerL/TurnMark"));
    EXPECT_TRUE(Shown("RivalTurnNoti"));
    EXPECT_TRUE(Shown("RivalCam"));
    EXPECT_FALSE(hud->isLocalTurn);
    Raise("EVENT_TURN_ACTIVE", {0});
    EXPECT_TRUE(Shown("TopLeft/PlayerL/TurnMark"));
    EXPECT_FALSE(Shown("RivalCam"));

    // The display is not rebuilt for the new mode, so the left card still bears the mark from the
    // turn just before. That is what the next checks find unchanged.
    Play(LM::Mode::SPARE, 10);
    Raise("EVENT_TURN_ACTIVE", {1});
    EXPECT_TRUE(Shown("TopLeft/PlayerL/TurnMark")) << "ignored in the spare mode";
    // This event carries whether the turn is local, not an index, so false here means the rival's
    // turn.
    Raise("EVENT_TURN_ACTIVE_PVP", {false});
    EXPECT_FALSE(hud->isLocalTurn);
    EXPECT_TRUE(Shown("TopLeft/PlayerL/TurnMark")) << "only whose turn it is was kept";
}

TEST_F(Hud, TheFrameBannerShowsTheFrameOrTheModesArt)
{
    struct Case
    {
        const char* event;
        int frame;
        const char* shown; // null: the banner is empty
        const char* digit;
    };
    // With ten frames in the game, frame 12 is held to the final art and its 10, and frame 0 turns
    // the banner on with no art in it. The strike mode has art for its first frame only.
    const Case cases[] = {
        {"EVENT_FRAME_DISPLAY", 3, "FrameBanner/Frame0_9", "3"},
        {"EVENT_FRAME_DISPLAY", 10, "FrameBanner/Frame10", "10"},
        {"EVENT_FRAME_DISPLAY", 12, "FrameBanner/Frame10", "10"},
        {"EVENT_FRAME_DISPLAY", 0, nullptr, nullptr},
        {"EVENT_FRAME_DISPLAY_STRIKE_MODE", 1, "FrameBanner/ChallengeStart", nullptr},
        {"EVENT_FRAME_DISPLAY_STRIKE_MODE", 2, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        Raise(c.event, {c.frame});
        EXPECT_TRUE(Shown("FrameBanner"));
        // Going through all five pieces proves that the art of the case before was switched off,
        // not just that the new one came on. The null test must stay first in the comparison,
        // because a string cannot be compared with a null pointer.
        for (const char* part : {"FrameBanner/Frame0_9", "FrameBanner/Frame10", "FrameBanner/ChallengeStart",
                                 "FrameBanner/DeathMatch", "FrameBanner/SuddenDeath"})
            EXPECT_EQ(Shown(part), c.shown && std::string(part) == c.shown)
                << c.event << " " << c.frame << " " << part;
        if (c.digit)
        {
            EXPECT_EQ(Said((std::string(c.shown) + "/Digit").c_str()), c.digit);
        }
    }
    // A longer game (the practice game's 1000 frames) keeps the final-frame art for its last frame.
    Play(LM::Mode::SINGLE, 1000);
    // The event field is left empty because this loop raises one fixed event. With 1000 frames, 10
    // and 11 are ordinary frames with their own numbers, while frame 1000 gets the final art,
    // whose digit still reads 10.
    for (const Case& c :
         {Case{"", 10, "FrameBanner/Frame0_9", "10"}, Case{"", 11, "FrameBanner/Frame0_9", "11"},
          Case{"", 1000, "FrameBanner/Frame10", "10"}})
    {
        Raise("EVENT_FRAME_DISPLAY", {c.frame});
        EXPECT_TRUE(Shown(c.shown)) << c.frame;
        EXPECT_EQ(Shown("FrameBanner/Frame10"), std::string(c.shown) == "FrameBanner/Frame10") << c.frame;
        EXPECT_EQ(Said((std::string(c.shown) + "/Digit").c_str()), c.digit);
    }
    // With the flag true, the number picks the art instead of being shown: 1 is the death match
    // and 2 the sudden death.
    Raise("EVENT_FRAME_DISPLAY_PVP", {1, true});
    EXPECT_TRUE(Shown("FrameBanner/DeathMatch"));
    Raise("EVENT_FRAME_DISPLAY_PVP", {2, true});
    EXPECT_TRUE(Shown("FrameBanner/SuddenDeath"));
    Raise("EVENT_TURN_DISPLAY", {ZorvoPlayer::Type::AI});
    EXPECT_FALSE(Shown("FrameBanner"));
    EXPECT_TRUE(Shown("TurnBanner/Rival"));
    // Longer than the 2 s after which the player's own banner is gone below, so the rival's banner
    // is shown not to be merely slower.
    Run(3.0f);
    EXPECT_TRUE(Shown("TurnBanner")) << "the rival's banner stays";
    Raise("EVENT_TURN_DISPLAY", {ZorvoPlayer::Type::LOCAL});
    EXPECT_TRUE(Shown("TurnBanner/Your"));
    EXPECT_EQ(Said("TurnBanner/Your/Name"), "Ana");
    Run(2.0f);
    EXPECT_FALSE(Shown("TurnBanner")) << "mine hides itself";
}

TEST_F(Hud, ChatBubblesShowAnEmoticonOrAPhraseForTwoSeconds)
{
    // False puts the bubble on the rival's card. Of the two codes used here, 10000 brings an
    // emoticon and 10001 a phrase.
    Raise("EVENT_NET_RECEIVE_CHAT", {false, 10000});
    EXPECT_TRUE(Shown("TopRight/PlayerR/ChatEmoticon"));
    EXPECT_FALSE(Shown("TopRight/PlayerR/ChatText"));
    Run(1.0f);
    Raise("EVENT_NET_RECEIVE_CHAT", {false, 10001});
    EXPECT_FALSE(Shown("TopRight/PlayerR/ChatEmoticon")) << "a second message replaces the first";
    EXPECT_TRUE(Shown("TopRight/PlayerR/ChatText"));
    // Counted from the second message, just past its two seconds.
    Run(2.1f);
    EXPECT_FALSE(Shown("TopRight/PlayerR/ChatText"));
    EXPECT_FALSE(Shown("TopLeft/PlayerL/ChatText"));
}

TEST_F(Hud, ScoresReachTheClassicBoardButMarksDoNotWhileTheGaugeBoardIsLive)
{
    Raise("EVENT_GAME_UPDATE_SCORE", {0, 2, 17});
    // Names the same player, frame and score as the event before, so a mark that is ignored must
    // leave the frame at 17 with an empty first mark and no predicted score.
    Raise("EVENT_GAME_UPDATE_SCORE_MARK", {0, 2, 0, std::string("X"), 17});
    const ZorvoUIScoreBoard::Score& top = hud->scoreBoard.Get()->GetScoreTop();
    // Stops the test here if the frame is missing, since the next lines dereference it.
    ASSERT_NE(top.Find(2), nullptr);
    EXPECT_EQ(top.Find(2)->scoreFrame, 17);
    EXPECT_EQ(top.Find(2)->mark0, "");
    EXPECT_EQ(top.m_iPredictScore, 0);
}

TEST_F(Hud, EachThrowShowsItsArtAndHandsItsPointsOn)
{
    struct Case
    {
        LM::Mode mode;
        int frames;
        bool deathMatch;
        R result;
        int chain, pins;
        const char* art;
        const char* digit; // of the art, when it has one
        const char* points;
        int vibrations;
    };
    // A strike hands on 30 points, or 10 in a death match; a spare hands on 10 even with 3 pins;
    // any other throw hands on its pins. A chain of 10 in a ten-frame game gets the Strike12 art
    // in training and 1-vs-1 but Strike8_11 in a single game, while 11 in training goes back to
    // Strike8_11. Zero pins use the singular art, as one pin does.
    const Case cases[] = {
        {LM::Mode::TRAIN, 10, false, R::STRIKE, 1, 10, "ThrowResult/Strike1", nullptr, "+30", 1},
        {LM::Mode::TRAIN, 10, false, R::STRIKE, 5, 10, "ThrowResult/Strike4_6", "5", "+30", 1},
        {LM::Mode::TRAIN, 10, false, R::STRIKE, 10, 10, "ThrowResult/Strike12", nullptr, "+30", 1},
        {LM::Mode::TRAIN, 10, false, R::STRIKE, 11, 10, "ThrowResult/Strike8_11", "11", "+30", 1},
        {LM::Mode::TRAIN, 10, false, R::STRIKE, 12, 10, "ThrowResult/Strike12", nullptr, "+30", 1},
        {LM::Mode::PVP, 10, false, R::STRIKE, 10, 10, "ThrowResult/Strike12", nullptr, "+30", 1},
        {LM::Mode::SINGLE, 10, false, R::STRIKE, 10, 10, "ThrowResult/Strike8_11", "10", "+30", 1},
        {LM::Mode::SINGLE, 10, false, R::STRIKE, 13, 10, "ThrowResult/Strike12", nullptr, "+30", 1},
        {LM::Mode::PVP, 10, true, R::STRIKE, 1, 10, "ThrowResult/Strike1", nullptr, "+10", 1},
        {LM::Mode::TRAIN, 10, false, R::SPARE, 0, 3, "ThrowResult/Spare", nullptr, "+10", 1},
        {LM::Mode::TRAIN, 10, false, R::GUTTER, 0, 0, "ThrowResult/Gutter", nullptr, "+0", 0},
        {LM::Mode::TRAIN, 10, false, R::NONE, 0, 1, "ThrowResult/Pins/Singular", nullptr, "+1", 0},
        {LM::Mode::TRAIN, 10, false, R::NONE, 0, 0, "ThrowResult/Pins/Singular", nullptr, "+0", 0},
        {LM::Mode::TRAIN, 10, false, R::NONE, 0, 7, "ThrowResult/Pins/Plural", nullptr, "+7", 0},
    };
    for (const Case& c : cases)
    {
        Play(c.mode, c.frames, c.deathMatch);
        // The counter is static and keeps rising from case to case, so only the difference belongs
        // to this throw.
        const int before = PhoneVibration::count;
        Throw(c.result, c.chain, c.pins);
        EXPECT_TRUE(Shown(c.art)) << c.art << " chain " << c.chain;
        if (c.digit)
        {
            EXPECT_EQ(Said((std::string(c.art) + "/Digit").c_str()), c.digit);
        }
        EXPECT_EQ(Points().m_strScore, c.points) << c.art << " chain " << c.chain;
        EXPECT_EQ(PhoneVibration::count - before, c.vibrations) << c.art;
        // The pin count stands beside the singular and plural art, not inside it, so the digit
        // check above cannot cover it.
        if (c.result == R::NONE)
        {
            EXPECT_EQ(Said("ThrowResult/Pins/Digit"), std::to_string(c.pins));
        }
    }
    PrefsMgr::Instance().SetInt(PrefsMgr::strVibration, 0);
    const int before = PhoneVibration::count;
    Throw(R::STRIKE, 1, 10);
    EXPECT_EQ(PhoneVibration::count, before) << "vibration switched off";
}

TEST_F(Hud, TheBannerStaysLongerForAPerfectGame)
{
    Throw(R::STRIKE, 1, 10);
    Run(2.7f); // 1.5 s and the 1 s disappearance
    EXPECT_FALSE(Shown("ThrowResult"));
    Throw(R::STRIKE, 12, 10);
    EXPECT_TRUE(Shown("ThrowResult/Sparkle"));
    // Falls inside the disappearance, which runs from 3 s to 4 s; the next 0.7 s brings the total
    // to 4.2 s, past its end.
    Run(3.5f);
    EXPECT_TRUE(Shown("ThrowResult")) << "3 s and the disappearance";
    Run(0.7f);
    EXPECT_FALSE(Shown("ThrowResult"));
}

TEST_F(Hud, TheEventModesCountTheirSuccessesAndHandNoPointsOn)
{
    Play(LM::Mode::STRIKE, 10);
    Raise("EVENT_UI_SCOREBOARD_INIT",
          {std::string("Ana"), std::string(), 0}); // shows the challenge's widgets
    EXPECT_TRUE(Shown("StrikeReward/LocalPoint/Strike"));
    EXPECT_EQ(UILocalPointMgr::m_iCount, 0) << "reset when it comes on";
    const std::string before = Points().m_strScore;
    const int vibrations = PhoneVibration::count;
    // A chain of 3 still gets the first strike's art here, with the 3 in a separate counter,
    // whereas the success count rises by one to 1.
    Throw(R::STRIKE, 3, 10);
    EXPECT_TRUE(Shown("ThrowResult/Strike1"));
    EXPECT_EQ(Said("ThrowResult/StrikeCount"), "3");
    EXPECT_EQ(UILocalPointMgr::m_iCount, 1);
    EXPECT_EQ(PhoneVibration::count, vibrations) << "no vibration for a strike-mode strike";
    // A failed throw must leave the points text as it was before the strike, which shows that
    // neither throw handed any on.
    Throw(R::NONE, 0, 4);
    EXPECT_TRUE(Shown("ThrowResult/StrikeFailed"));
    EXPECT_EQ(Points().m_strScore, before);

    // The success count is not reset by the change of mode, so the spare takes it from 1 to 2.
    // Unlike the strike, the spare does vibrate.
    Play(LM::Mode::SPARE, 10);
    Throw(R::SPARE, 2, 3);
    EXPECT_TRUE(Shown("ThrowResult/Spare"));
    EXPECT_EQ(Said("ThrowResult/SpareCount"), "2");
    EXPECT_EQ(UILocalPointMgr::m_iCount, 2);
    EXPECT_EQ(PhoneVibration::count, vibrations + 1);
}

TEST_F(Hud, OfflineThePointsGoToThePlayerWhoseTurnItWas)
{
    Play(LM::Mode::SINGLE, 10);
    Raise("EVENT_UI_PLAY_INIT", {LM::Mode::SINGLE});
    Raise("EVENT_TURN_ACTIVE", {1});
    Throw(R::NONE, 0, 7); // the lane reports every offline roll as local
    // The throw was raised as local, so this can only be false because the display went by the
    // turn set just before.
    EXPECT_FALSE(Points().m_bLocal);
    Raise("EVENT_TURN_ACTIVE", {0});
    Throw(R::NONE, 0, 4);
    EXPECT_TRUE(Points().m_bLocal);
    // The totals in the data model are right as soon as the throws are raised; the labels on the
    // cards follow once the points have landed.
    EXPECT_EQ(data->scoreRival, 7);
    EXPECT_EQ(data->scoreMine, 4);
    Run(5.0f); // the points land and the counters count
    EXPECT_EQ(Said("TopRight/PlayerR/Point/Value"), "7");
    EXPECT_EQ(Said("TopLeft/PlayerL/Point/Value"), "4");
}

TEST_F(Hud, TheGameResultCountsUpToTheExactTotals)
{
    // Set before the event, because the banner takes its totals from the data model.
    data->scoreMine = 123;
    data->scoreRival = 77;
    Raise("EVENT_DISPLAY_GAMEOVER", {LM::GameResult::WIN});
    EXPECT_TRUE(Shown("GameResult/You"));
    EXPECT_TRUE(Shown("GameResult/Win"));
    EXPECT_EQ(Said("GameResult/Mine/Name"), "Ana");
    Run(0.5f);
    // Half a second in, the count is still on its way; 1.1 s in, it must stand on the exact total.
    // The label has to hold a number here, since stoi throws on anything else.
    EXPECT_LT(std::stoi(Said("GameResult/Mine/Point")), 123);
    Run(0.6f);
    EXPECT_EQ(Said("GameResult/Mine/Point"), "123");
    EXPECT_EQ(Said("GameResult/Rival/Point"), "77");
    // Brings the total to 5.1 s: the 4 s the banner stands and the time it takes to disappear.
    Run(4.0f);
    EXPECT_FALSE(Shown("GameResult")) << "it goes after 4 s";
}

TEST_F(Hud, ADrawStartsTheDeathMatchOnlyPastTheTutorialInAOneVersusOneTheServerCarriesOn)
{
    auto* ear = SceneObject::Create("Ear")->AddComponent<DeathMatchEar>();
    struct Case
    {
        int step;
        LM::Mode mode;
        bool announced;    // the server's result named a next game
        bool announceLate; // it came while the banner stood
        bool starts;
    };
    // A start needs all three: a tutorial step of 2, the 1-vs-1 mode and an announcement, either
    // beforehand or while the banner stands. The rows that start nothing each lack at least one of
    // them.
    const Case cases[] = {
        {0, LM::Mode::PVP, true, false, false},    {1, LM::Mode::PVP, true, false, false},
        {2, LM::Mode::PVP, true, false, true},     {2, LM::Mode::PVP, false, false, false},
        {2, LM::Mode::PVP, false, true, true},     {2, LM::Mode::SINGLE, true, false, false},
        {2, LM::Mode::TRAIN, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::string(EnumName(c.mode)) + " " +
                     std::to_string(c.announced) + std::to_string(c.announceLate));
        PrefsMgr::Instance().SetInt(PrefsMgr::strTutorialStep, c.step);
        // The third argument sets the lane's death match flag, which is how the server's
        // announcement reaches the display in this test.
        Play(c.mode, 3, c.announced);
        const int before = ear->heard;
        Raise("EVENT_DISPLAY_GAMEOVER", {LM::GameResult::DRAW});
        EXPECT_TRUE(Shown("GameResult/Draw"));
        EXPECT_EQ(ear->heard, before) << "not before the next frame";
        // The request is made from a frame update and not inside the event, so frames must pass
        // before it can be counted.
        Step(2);
        if (c.announceLate)
        {
            // Two frames have gone by with the draw showing, so the display is waiting for the
            // flag and has not given up.
            EXPECT_EQ(ear->heard, before) << "not before the announcement";
            lane->IsDeathMatchMode = true;
            Step(2);
        }
        EXPECT_EQ(ear->heard - before, c.starts ? 1 : 0);
        EXPECT_EQ(Shown("GameResult/LoadDraw"), c.starts);
        Run(4.5f); // the banner goes; a later announcement starts nothing
        lane->IsDeathMatchMode = true;
        Step(2);
        // Proves both limits: a case that has started does not ask a second time, and one that has
        // not can no longer start once the banner is gone.
        EXPECT_EQ(ear->heard - before, c.starts ? 1 : 0);
        lane->IsDeathMatchMode = false;
    }
}

TEST_F(Hud, TheBottomPanelDropsDuringARollAndComesBackAfterIt)
{
    SceneObject* bottom = hud->rootBottom.Get();
    // Read before the roll, so the test holds wherever the layout puts the panel.
    const float resting = bottom->GetTransform().GetLocalPosition().y;
    Raise("EVENT_GM_STATE_ENTER", {LM::State::ROLL});
    Run(0.6f);
    // The panel slides 200 units down; the wait outlasts the slide and the tolerance allows for
    // rounding in the motion.
    EXPECT_NEAR(bottom->GetTransform().GetLocalPosition().y, resting - 200.0f, 0.5f);
    Raise("EVENT_GM_STATE_ENTER", {LM::State::END_ROLL});
    Run(0.6f);
    EXPECT_NEAR(bottom->GetTransform().GetLocalPosition().y, resting, 0.5f);
    // The player's card at the top is still on show after the roll.
    EXPECT_TRUE(Shown("TopLeft/PlayerL"));
}
} // namespace
} // namespace zorvo
