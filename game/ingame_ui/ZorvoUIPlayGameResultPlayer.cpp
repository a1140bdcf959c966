/*
 * Fills one result card and plays it as a chain of routines. SetGameResult copies the outcome,
 * profile and amounts into members, resets the decorations and starts CardSequence, which awaits
 * the count, the pin bonus and the bag in turn. The tap handler just raises m_bUserInput; the
 * timed step that next looks at it clears it, so one tap ends one step and not the whole sequence.
 * A card can be filled again, since the routines of the last fill are stopped first.
 */
#include "game/ingame_ui/ZorvoUIPlayGameResultPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/data/ZorvoNetData.h"
#include "game/data/ZorvoTableManager.h"
#include "game/ingame_ui/DialogSupport.h"
#include "game/ingame_ui/PlayerPictures.h"
#include "game/ingame_ui/ZorvoUIDialogGameResult.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zorvo
{
// Handlers found by name: keep as written.
ZORVO_CLASS_INFO(ZorvoUIPlayGameResultPlayer, ZORVO_HANDLER(EVENT_ON_CLICK_PREVENT_INPUT))

namespace
{
using GR = ZorvoUIPlayGameResultPlayer::GameResult;

void SetOn(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

float FrameTime()
{
    return Runtime::Current().GetClock().DeltaTime();
}

// value clamped to the range between a and b, whichever is the lower.
int64_t Between(int64_t value, int64_t a, int64_t b)
{
    // std::clamp needs its lower bound first, and callers may pass a negative amount as either
    // end.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

// The caption comes from the string table with the bonus filled in; without a table or an entry it
// is built from the fallback, so "WIN BONUS +" and 20 give "WIN BONUS +20%".
std::string BonusCaption(int id, int bonus, const char* fallback)
{
    std::string text;
    if (ZorvoTableManager::Static != nullptr)
        text = ZorvoTableManager::Static->GetString(id, Value(bonus));
    if (text.empty())
        text = fallback + std::to_string(bonus) + "%";
    // The table writes its line breaks as "/n".
    for (size_t at = text.find("/n"); at != std::string::npos; at = text.find("/n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}
} // namespace

void ZorvoUIPlayGameResultPlayer::OnDestroy()
{
    WyEventListener::RemoveListener(this);
}

void ZorvoUIPlayGameResultPlayer::EVENT_ON_CLICK_PREVENT_INPUT()
{
    m_bUserInput = true;
}

void ZorvoUIPlayGameResultPlayer::SetPicture(const ZorvoSprite& sprite)
{
    if (ui::Image* picture = imagePicture.Get())
        picture->SetTexture(sprite.image);
}

void ZorvoUIPlayGameResultPlayer::SetFlag(const ZorvoSprite& sprite)
{
    if (ui::Image* flag = imageFlag.Get())
    {
        // A sprite without an image hides the flag's object instead of leaving an empty picture on
        // show.
        flag->GetSceneObject().SetActive(sprite.image != nullptr);
        flag->SetTexture(sprite.image);
    }
}

void ZorvoUIPlayGameResultPlayer::SetGameResult(
    ZorvoUIDialogGameResult* parent, GameResult gameResult, const netdata::Profile& userProfile,
    const std::optional<ZorvoSocket::GamePlayResult>& inPlayResult, int gamePoint, bool bIsMine)
{
    // Registered on the first fill, and only once, however often the card is filled.
    if (!m_bRegistered)
    {
        WyEventListener::AddListener(StaticClass(), this, "EVENT_");
        m_bRegistered = true;
    }
    SetPicture(ZorvoResourceManager::GetDefaultPicture());
    PlayerPictures::SetPlayerPicture(bIsMine);
    m_parent = parent;
    m_eGameResult = gameResult;
    m_strName = userProfile.name;
    m_iPinID = userProfile.invenPin.GetEquipedPinID();
    m_bIsMine = bIsMine;
    // A tap left over from before this fill would otherwise cut the first wait short.
    m_bUserInput = false;

    for (const Handle<SceneObject>* o : {&imageEffect, &imageWinner, &imageDraw, &m_objWin, &m_objGold,
                                         &m_objBox, &m_objPinEffectParticle, &m_objPinEffect})
        SetOn(*o, false);
    // Only my card switches m_objDraw, off here and on for a draw below; the rival's card leaves
    // it as it stands.
    if (bIsMine)
        SetOn(m_objDraw, false);
    if (ui::Text* t = textGamePoint.Get())
    {
        t->GetSceneObject().SetActive(true);
        t->SetText(std::to_string(gamePoint));
    }
    if (gameResult == GR::WIN)
    {
        SetOn(imageEffect, true);
        SetOn(imageWinner, true);
        SetOn(m_objWin, true);
    }
    else if (gameResult == GR::DRAW && bIsMine)
        SetOn(m_objDraw, true);
    SetOn(m_objGold, true);

    m_iCoinAddByPinEffect_Win = m_iCoinAddByPinEffect_Lose = 0;
    // The tutorial takes its amounts from the stage table and ignores inPlayResult: my card gets
    // the win trophies and twice the bet (a bet of 100 shows 200), the other card the loss
    // trophies and no coins, whatever gameResult says.
    if (MyGlobals::IsQemTutorial())
    {
        if (bIsMine)
        {
            m_iStarAdd = static_cast<int>(dialogs::StageNumber(kTutorialStage, eALLEY_DATA::WIN_TROPHY));
            m_iStarBefore = static_cast<int>(userProfile.star());
            m_iCoinAdd = 2 * dialogs::StageNumber(kTutorialStage, eALLEY_DATA::BET_MONEY);
        }
        else
        {
            m_strName = MyGlobals::TutorialAIName;
            m_iStarAdd = static_cast<int>(dialogs::StageNumber(kTutorialStage, eALLEY_DATA::LOSE_TROPHY));
            m_iStarBefore = 10;
            m_iCoinAdd = 0;
        }
        m_iChestRare = bIsMine ? 0 : -1; // AMATEUR for me
    }
    else
    {
        const ZorvoSocket::GamePlayResult r = inPlayResult.value_or(ZorvoSocket::GamePlayResult{});
        m_iStarAdd = r.star_add;
        m_iStarBefore = static_cast<int>(r.star_before);
        // The whole change: a balance near the cap differs by more than a 32-bit integer holds.
        m_iCoinAdd = r.coin_after - r.coin_before;
        m_iCoinAddByPinEffect_Win = r.bonus_win_coin;
        m_iCoinAddByPinEffect_Lose = r.bonus_lose_coin;
        // Without a result the grade is set to -1 directly, so ShowBag keeps the bag hidden.
        m_iChestRare = inPlayResult ? r.chest_rare : -1;
    }
    if (ui::Text* t = textName.Get())
        t->SetText(m_strName.empty() ? "Guest" : m_strName); // as the lobby calls a player without a name
    if (ui::Text* t = textStarCurrent.Get())
        t->SetText("0");
    if (ui::Text* t = textRewardCoin.Get())
        t->SetText(dialogs::Grouped(0));

    // Both must stop before the new sequence: an old one would write to the same texts, and a
    // pending exit would hide the bag of this fill.
    StopRoutine(m_exit);
    StopRoutine(m_sequence);
    m_sequence = StartRoutine(CardSequence(), "CardSequence");
}

Routine ZorvoUIPlayGameResultPlayer::SkippableWait(float seconds)
{
    // The frame's time is added and the flag tested before yielding, so a tap already waiting ends
    // the step at once. At 0.125 s a frame, 0.5 s takes four ticks.
    for (float elapsed = 0.0f; elapsed < seconds;)
    {
        elapsed += FrameTime();
        if (m_bUserInput)
        {
            m_bUserInput = false;
            co_return;
        }
        co_await NextTick{};
    }
}

// The steps run strictly one after another. Without taps they take about 3.8 s, or 5.3 s when the
// pin bonus is counted, before my card asks the dialog for its exit button.
Routine ZorvoUIPlayGameResultPlayer::CardSequence()
{
    co_await SkippableWait(0.5f);
    co_await StarCoinCount();
    co_await SkippableWait(0.3f);
    co_await PinBonus();
    co_await SkippableWait(0.5f);
    ShowBag();
    co_await SkippableWait(0.5f);
    if (m_bIsMine)
        if (ZorvoUIDialogGameResult* parent = m_parent.Get())
            parent->ShowExitButton();
}

Routine ZorvoUIPlayGameResultPlayer::StarCoinCount()
{
    EffectSoundMgr::Instance().PlaySound(eEFFECT_SOUND::RESULT_REWARD_COIN, false);
    // A draw counts as a gain here, while PinBonus puts it on the losing side.
    const bool isWin = m_eGameResult == GR::WIN || m_eGameResult == GR::DRAW;
    const double starRate = m_iStarAdd;                          // per second: all in 1 s
    // Divided as a double so that an odd amount keeps its half: 25 coins run at 12.5 a second.
    const double coinRate = static_cast<double>(m_iCoinAdd) / 2; // all in 2 s
    double starNow = 0.0, coinNow = 0.0;
    ui::Text* stars = textStarCurrent.Get();
    ui::Text* coins = textRewardCoin.Get();
    for (float elapsed = 0.0f;;)
    {
        const float dt = FrameTime();
        starNow += dt * starRate;
        coinNow += dt * coinRate;
        // floor rounds a negative value away from zero, -12.5 to -13, so the limits below are what
        // stop a loss at its amount: -10 stars reach -12 after 1.2 s and still show -10.
        const auto a = static_cast<int64_t>(std::floor(starNow));
        const auto b = static_cast<int64_t>(std::floor(coinNow));
        // A gain counts up from 0 to the amount; a loss down from 0 to it.
        const int64_t starShown =
            isWin ? Between(a, 0, m_iStarAdd) : Between(std::max<int64_t>(a, m_iStarAdd), m_iStarAdd, 0);
        const int64_t coinShown =
            isWin ? Between(b, 0, m_iCoinAdd) : Between(std::max(b, m_iCoinAdd), m_iCoinAdd, 0);
        if (stars)
            stars->SetText(dialogs::Signed(starShown));
        if (coins)
            coins->SetText(dialogs::Signed(coinShown));
        elapsed += dt;
        // Tested after the texts are set, so at least one frame of the count is drawn. The exact
        // amounts are then written, since the last counted value may fall short of them.
        if (elapsed > kCountSeconds || m_bUserInput)
        {
            m_bUserInput = false;
            // When the loss is larger than the stars held, 0 is shown in place of the change: 3
            // before and -10 gives "0", while 20 before and -10 shows the -10.
            if (stars)
                stars->SetText(m_iStarBefore + m_iStarAdd < 0 ? dialogs::Grouped(0)
                                                              : dialogs::Signed(m_iStarAdd));
            if (coins)
                coins->SetText(dialogs::Signed(m_iCoinAdd));
            co_return;
        }
        co_await NextTick{};
    }
}

// Returns whether the panel stays up. The default pin set has no panel; another set's panel is
// switched on first and hidden again if its bonus belongs to the other outcome. A win bonus is
// tested first, so a set with both kinds is treated as a win set, and a set with neither shows an
// empty caption.
bool ZorvoUIPlayGameResultPlayer::SetupPinPanel(bool bWin)
{
    SceneObject* panel = m_objPinEffect.Get();
    if (m_iPinID == kDefaultPinID)
    {
        SetOn(m_objPinEffect, false);
        return false;
    }
    if (panel)
    {
        if (UIAppearCtrl* appear = m_pinEffectAppear.Get())
            appear->Appear();
        else
            panel->SetActive(true);
    }
    const int winBonus = ZorvoNetData::Static ? ZorvoNetData::PINSHOP_INFO().GetWinBonus(m_iPinID) : 0;
    const int loseBonus = ZorvoNetData::Static ? ZorvoNetData::PINSHOP_INFO().GetLoseBonus(m_iPinID) : 0;
    std::string caption;
    if (winBonus > 0)
    {
        if (!bWin)
        {
            SetOn(m_objPinEffect, false);
            return false;
        }
        caption = BonusCaption(kTextWinBonus, winBonus, "WIN BONUS +");
    }
    else if (loseBonus > 0)
    {
        if (bWin)
        {
            SetOn(m_objPinEffect, false);
            return false;
        }
        caption = BonusCaption(kTextLoseBonus, loseBonus, "LOSS BONUS +");
    }
    if (ui::Text* t = m_textPinEffect.Get())
        t->SetText(caption);
    return true;
}

Routine ZorvoUIPlayGameResultPlayer::PinBonus()
{
    SetupPinPanel(m_eGameResult == GR::WIN);
    ZorvoUIDialogGameResult* parent = m_parent.Get();
    // The dialog decides whether the timed part runs, not this card's own bonus, so a card with a
    // bonus of 0 can go through it with its coin figure unchanged.
    if (parent == nullptr || !parent->CheckSomeOneHasPinEffect())
        co_return;
    const int64_t bonus = m_eGameResult == GR::WIN ? m_iCoinAddByPinEffect_Win : m_iCoinAddByPinEffect_Lose;
    // Twice the bonus per second fills kBonusSeconds exactly, so the two must change together.
    // With 500 coins and a bonus of 120, the text reads 560 after 0.25 s and 620 at the end.
    const double rate = 2.0 * static_cast<double>(bonus);
    SetOn(m_objPinEffectParticle, true);
    co_await SkippableWait(kBonusHold);
    ui::Text* coins = textRewardCoin.Get();
    double bonusNow = 0.0;
    for (float elapsed = 0.0f; elapsed < kBonusSeconds;)
    {
        const float dt = FrameTime();
        elapsed += dt;
        // Leaves the loop but not the routine, so the full total is still written and the
        // particles are still switched off.
        if (m_bUserInput)
        {
            m_bUserInput = false;
            break;
        }
        bonusNow += dt * rate;
        if (coins)
            coins->SetText(
                dialogs::Signed(m_iCoinAdd + std::min(static_cast<int64_t>(std::floor(bonusNow)), bonus)));
        co_await NextTick{};
    }
    if (coins)
        coins->SetText(dialogs::Signed(m_iCoinAdd + bonus));
    // One more tick keeps the particles on while the final total is first shown.
    co_await NextTick{};
    SetOn(m_objPinEffectParticle, false); // the sparkle is spent
}

void ZorvoUIPlayGameResultPlayer::ShowBag()
{
    const ZorvoSprite icon = dialogs::BagIcon(m_iChestRare);
    // -1 (no bag) or any grade without a bag leaves it hidden.
    const bool shown = dialogs::BagIconName(m_iChestRare).has_value();
    SetOn(m_objBox, shown);
    if (ui::Image* image = m_imgBox.Get(); image && shown)
        image->SetTexture(icon.image);
}

void ZorvoUIPlayGameResultPlayer::Exit()
{
    // Restarts only the exit; m_sequence is left alone.
    StopRoutine(m_exit);
    m_exit = StartRoutine(ExitSteps(), "ExitSteps");
}

Routine ZorvoUIPlayGameResultPlayer::ExitSteps()
{
    if (UIAppearCtrl* appear = m_pinEffectAppear.Get())
        appear->Disappear(false, false);
    // A plain wait, which the tap flag does not shorten.
    co_await WaitSeconds{0.3f};
    SetOn(m_objBox, false);
}
} // namespace zorvo
