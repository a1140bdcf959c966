/*
 * Fills the end-of-game banner. Activate clears the old art, asks for the pictures, writes the
 * names and picks art and sound by the result, then leaves the rest to routines: one counts the
 * totals up, and after a draw another may wait for the next game. Pictures and flags are set by
 * the bus handlers, apart from Activate.
 */
#include "game/ingame_ui/ZorvoUIPlayTextGameResult.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/PlayerPictures.h"

#include <algorithm>
#include <string>

namespace zorvo
{
namespace
{
void Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

void SetText(const Handle<ui::Text>& h, const std::string& text)
{
    if (ui::Text* t = h.Get())
        t->SetText(text);
}

void SetPicture(const Handle<ui::Image>& h, const ZorvoSprite& sprite)
{
    if (ui::Image* image = h.Get())
        image->SetTexture(sprite.image);
}
} // namespace

// clang-format off
ZORVO_CLASS_INFO(ZorvoUIPlayTextGameResult,
    ZORVO_HANDLER(EVENT_UI_PLAY_INIT)
    ZORVO_HANDLER(EVENT_UI_SET_PLAYER_PICTURE)
    ZORVO_HANDLER(EVENT_UI_SET_RIVAL_PICTURE)
)
// clang-format on

void ZorvoUIPlayTextGameResult::Awake()
{
    // Registered here and released in OnDestroy, not on disabling, so pictures sent while the
    // banner is hidden are still taken.
    WyEventListener::AddListener(StaticClass(), this, "EVENT_");
}

void ZorvoUIPlayTextGameResult::OnDestroy()
{
    WyEventListener::RemoveListener(this);
    StopAllRoutines();
}

void ZorvoUIPlayTextGameResult::EVENT_UI_PLAY_INIT(ZorvoLaneMaster::Mode)
{
    for (const Handle<SceneObject>* part :
         {&root, &imageYou, &imageWin, &imageLose, &imageDraw, &m_objLoadDraw})
        Show(*part, false);
}

void ZorvoUIPlayTextGameResult::EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite)
{
    // The event carries the picture only; the flag is fetched separately, with true for the local
    // player and false for the rival.
    SetPicture(m_imgPictureMine, sprite);
    SetPicture(m_imgFlagMine, PlayerPictures::GetPlayerFlag(true));
}

void ZorvoUIPlayTextGameResult::EVENT_UI_SET_RIVAL_PICTURE(const ZorvoSprite& sprite)
{
    SetPicture(m_imgPictureRival, sprite);
    SetPicture(m_imgFlagRival, PlayerPictures::GetPlayerFlag(false));
}

void ZorvoUIPlayTextGameResult::Activate(bool isActive, ZorvoLaneMaster::GameResult inResult)
{
    Show(root, isActive);
    if (isActive)
        if (UIAppearCtrl* appear = m_scriptAppear.Get())
            appear->Appear(kShowSeconds);
    // Cleared on hiding as well as on showing, so the art of an earlier result cannot appear
    // beside the new one.
    for (const Handle<SceneObject>* part : {&imageWin, &imageLose, &imageDraw, &imageYou, &m_objLoadDraw})
        Show(*part, false);
    if (!isActive)
        return;
    PlayerPictures::SetPlayerPicture(true);
    PlayerPictures::SetPlayerPicture(false);
    if (ZorvoNetData::Static != nullptr)
    {
        SetText(m_textNameLocal, ZorvoNetData::PROFILE().name);
        SetText(m_textNameRival, ZorvoNetData::PROFILE_RIVAL().name);
    }
    using GR = ZorvoLaneMaster::GameResult;
    // Read after the root was switched, since that can change whether this object is active and so
    // able to run routines.
    const bool canRun = GetSceneObject().ActiveInHierarchy();
    if (inResult == GR::WIN)
    {
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_WIN, false);
        Show(imageYou, true);
        Show(imageWin, true);
    }
    else if (inResult == GR::LOSE)
    {
        EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_LOSE, false);
        Show(imageYou, true);
        Show(imageLose, true);
    }
    else
    {
        // Any result other than WIN or LOSE counts as a draw, and no result sound is played for it
        // here.
        Show(imageDraw, true);
        // The death match follows a 1-vs-1 draw only when the server announced its next game.
        const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
        // An unset tutorial step reads as 0, so a new player's draw never starts the wait.
        if (PrefsMgr::Instance().GetInt(PrefsMgr::strTutorialStep, 0) >= 2 && lane != nullptr &&
            lane->modeGame == ZorvoLaneMaster::Mode::PVP && canRun)
            StartRoutine(StartDeathMatch());
    }
    if (canRun)
        StartRoutine(CountUp());
}

Routine ZorvoUIPlayTextGameResult::StartDeathMatch()
{
    co_await NextTick{};
    // The game's result (which announces the next game) follows its end at once; it is looked for
    // while the banner stands.
    for (float waited = 0.0f; waited < kShowSeconds; waited += Runtime::Current().GetClock().DeltaTime())
    {
        // The lane is looked up anew each frame because it may change or vanish between ticks. A
        // missing lane only prolongs the wait, which ends after kShowSeconds.
        const ZorvoLaneMaster* lane = ZorvoLaneMaster::Static;
        if (lane != nullptr && lane->IsDeathMatchMode)
        {
            Show(m_objLoadDraw, true);
            WyEventListener::Broadcast("EVENT_DEATH_MATCH_SCENE_LOAD_START");
            // Leaving at once keeps the broadcast to one per draw.
            co_return;
        }
        co_await NextTick{};
    }
}

Routine ZorvoUIPlayTextGameResult::CountUp()
{
    // Both totals are read once, so a score that changes during the count is not picked up;
    // without the data model they count as 0.
    const int mine = ZorvoNetData::Static ? ZorvoNetData::Static->scoreMine : 0;
    const int rival = ZorvoNetData::Static ? ZorvoNetData::Static->scoreRival : 0;
    float elapsed = 0.0f;
    while (elapsed < kCountSeconds)
    {
        elapsed += Runtime::Current().GetClock().DeltaTime();
        const float t = std::min(elapsed / kCountSeconds, 1.0f);
        // The cast drops the fraction: a total of 187 shows 93 at half time. The cap on t keeps a
        // long last frame from overshooting.
        SetText(m_textPointLocal, std::to_string(static_cast<int>(mine * t)));
        SetText(m_textPointRival, std::to_string(static_cast<int>(rival * t)));
        co_await NextTick{};
    }
    // Writes the whole numbers themselves, so the final figures do not depend on float rounding.
    SetText(m_textPointLocal, std::to_string(mine));
    SetText(m_textPointRival, std::to_string(rival));
}
} // namespace zorvo
