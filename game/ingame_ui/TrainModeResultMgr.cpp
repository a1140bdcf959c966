/*
 * Plays the end of a training game as two routines. Activate starts Show, which picks the cheer,
 * counts the score up and, on a new record, counts the best up and stores it, and only then offers
 * the OK button. That button starts Exit, which hides the parts, waits and sends the game back to
 * the lobby. The static functions work out the cheer and the count lengths from the total and the
 * old best alone.
 */
#include "game/ingame_ui/TrainModeResultMgr.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/EventModeRewards.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/UICurScore.h"

#include <algorithm>
#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(TrainModeResultMgr, ZORVO_HANDLER(EVENT_UI_SET_PLAYER_PICTURE))

namespace
{
void SetActive(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}
void SetNumber(const Handle<ui::Text>& h, int value)
{
    if (ui::Text* t = h.Get())
        t->SetText(std::to_string(value));
}
int Lerp(int from, int to, float fraction)
{
    // The last frame of a count overshoots as a rule: 2.03 s of 2 s gives 1.015, which is held at
    // 1. The cast below cuts the fraction off, so 0 to 200 at 0.333 shows 66.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * f);
}
float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}
} // namespace

// The bands are tested from the top, so each test needs only its lower bound: 181 gives DOUBLE,
// 180 falls through to STRIKE, and 60 reaches GUTTER.
eSOUND_ENVIRONMENT TrainModeResultMgr::CheerFor(int total, bool newRecord)
{
    if (newRecord || total == 300)
        return eSOUND_ENVIRONMENT::UNBELIEVABLE;
    if (total >= 241)
        return eSOUND_ENVIRONMENT::TURKY;
    if (total >= 181)
        return eSOUND_ENVIRONMENT::DOUBLE;
    if (total >= 121)
        return eSOUND_ENVIRONMENT::STRIKE;
    if (total >= 61)
        return eSOUND_ENVIRONMENT::SPARE;
    return eSOUND_ENVIRONMENT::GUTTER;
}

float TrainModeResultMgr::ScoreCountSeconds(int style, int total, int best)
{
    // The best plays no part here: a total of 150 takes 0.5 s.
    if (style != 1)
        return static_cast<float>(total) / kPointsPerSecond;
    // The points to run through are total for the score plus total - best for the record, hence 2
    // * total - best. A total of 200 over a best of 100 gives 2 * 200 / 300, about 1.33 s, and
    // leaves about 0.67 s for the record. With a total of 0 or more the divisor stays above zero
    // in this branch.
    if (best < total) // the two counts share 2 s at one speed
        return kStyleOneSeconds * static_cast<float>(total) / static_cast<float>(2 * total - best);
    return kStyleOneSeconds;
}

float TrainModeResultMgr::RecordCountSeconds(int style, int total, int best)
{
    // The exact reverse of newRecord in Show; the two tests must change together.
    if (best >= total)
        return 0.0f;
    if (style == 1)
        return kStyleOneSeconds - ScoreCountSeconds(style, total, best);
    // For example, 200 over a best of 140 leaves 60 points, which take 0.2 s.
    return static_cast<float>(total - best) / kPointsPerSecond;
}

void TrainModeResultMgr::Awake()
{
    // Listening has to start before OnEnable, because the picture asked for there may be answered
    // at once.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void TrainModeResultMgr::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void TrainModeResultMgr::OnEnable()
{
    // The picture manager answers with EVENT_UI_SET_PLAYER_PICTURE (at once, without profile pictures).
    PlayerPictures::SetPlayerPicture(true);
}

void TrainModeResultMgr::OnDisable()
{
    // Show works on its own copy of the total; a value left here would be counted again by a later
    // showing without a new game.
    UICurScore::TrainTotalScore = 0;
    StopAllRoutines();
}

void TrainModeResultMgr::EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite)
{
    if (ui::Image* picture = m_imgPictureMine.Get())
        picture->SetTexture(sprite.image);
    if (ui::Image* flag = m_imgFlagMine.Get())
        flag->GetSceneObject().SetActive(false);
}

void TrainModeResultMgr::Activate(bool isActive)
{
    SetActive(root, isActive);
    if (!isActive)
    {
        // Stops Exit as well as Show, so closing during the exit wait also drops the lobby
        // broadcasts.
        StopAllRoutines();
        return;
    }
    // Without this, a second Activate(true) would leave two counts writing to the same texts.
    StopRoutine(m_show);
    m_show = StartRoutine(Show());
}

void TrainModeResultMgr::OnClick_OK()
{
    // Another click during the wait starts it anew, so the broadcasts go out once, after the last
    // click.
    StopRoutine(m_exit);
    m_exit = StartRoutine(Exit());
}

Routine TrainModeResultMgr::Show()
{
    const int total = UICurScore::TrainTotalScore;
    if (ui::Text* t = m_textNameLocal.Get())
        t->SetText(
            PlayerPictures::ShownName(ZorvoNetData::Static ? ZorvoNetData::PROFILE().name : std::string()));
    for (const Handle<SceneObject>* o : {&m_objNewRecord, &m_objPoint, &m_objBestRecord, &m_objButton})
        SetActive(*o, false);
    co_await WaitSeconds{kFirstWait};

    SetActive(m_objPoint, true);
    SetActive(m_objBestRecord, true);
    // Read before the save below, so the record test and both counts work from the old best.
    const int best = PrefsMgr::Instance().GetsTourBestScore();
    SetNumber(m_textBestRecord, best);
    const bool newRecord = best < total;
    EnvironmentSoundMgr::Instance().PlaySound(CheerFor(total, newRecord), false);

    const float d1 = ScoreCountSeconds(iScoreCountVersion, total, best);
    // With a total of 0 and a style other than 1, d1 is 0: the loop is skipped, nothing is divided
    // by it, and the line after the loop alone writes the number.
    for (float elapsed = 0.0f; elapsed < d1;)
    {
        elapsed += FrameTime();
        SetNumber(m_textPoint, Lerp(0, total, elapsed / d1));
        co_await NextTick{};
    }
    SetNumber(m_textPoint, total);
    if (!newRecord)
    {
        SetActive(m_objButton, true);
        co_return;
    }
    SetActive(m_objNewRecord, true);
    const float d2 = RecordCountSeconds(iScoreCountVersion, total, best);
    for (float elapsed = 0.0f; elapsed < d2;)
    {
        elapsed += FrameTime();
        SetNumber(m_textBestRecord, Lerp(best, total, elapsed / d2));
        co_await NextTick{};
    }
    SetNumber(m_textBestRecord, total);
    // Stored only after the record count; a routine stopped earlier leaves the old best in place.
    // The button comes after the save, so OK is not on offer before the record is kept.
    PrefsMgr::Instance().SaveEachTourBestScore(total);
    SetActive(m_objButton, true);
}

Routine TrainModeResultMgr::Exit()
{
    for (const Handle<SceneObject>* o : {&m_objNewRecord, &m_objBestRecord, &m_objPoint})
        SetActive(*o, false);
    if (UIAppearCtrl* appear = m_appear.Get())
        appear->Disappear(true, false);
    // Gives the disappear call time to play before the game is ended.
    co_await WaitSeconds{kExitWait};
    WyEventListener::Broadcast("EVENT_FORCE_GAME_END");
    WyEventListener::Broadcast("EVENT_NET_FORCE_GOTO_LOBBY");
    eventmode::LobbyHooks::ForceActivateLoadDialogue(true);
    SetActive(root, false);
}
} // namespace zorvo
