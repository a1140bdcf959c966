/*
 * Presents the outcome of one roll. Activate clears the art of the roll before, then chooses art,
 * sound and vibration, and last passes the points to the throw-score control. Strike and spare
 * modes branch off early into their own methods, which show a running count or a failure,
 * broadcast a success and send no points. In the other modes a gutter outranks a spare and a spare
 * a strike for the art, while the points test the strike first.
 */
#include "game/ingame_ui/ZorvoUIPlayTextThrowResult.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/core/ui/appear/UIAppearCtrl.h"
#include "game/ingame_ui/HudSupport.h"
#include "game/match/ThrowScoreCtrl.h"
#include "game/match/ZorvoLaneMaster.h"

namespace zorvo
{
namespace
{
void Show(const Handle<SceneObject>& h, bool on)
{
    if (SceneObject* o = h.Get())
        o->SetActive(on);
}

void ShowText(const Handle<ui::Text>& h, bool on)
{
    if (ui::Text* t = h.Get())
        t->GetSceneObject().SetActive(on);
}

void Ambience(eSOUND_ENVIRONMENT sound)
{
    EnvironmentSoundMgr::Instance().PlaySound(sound, false);
}

void SetDigit(const Handle<ui::Text>& image, const std::string& sprite)
{
    if (ui::Text* t = image.Get())
        t->SetText(sprite);
}

// The modes in which a strike count equal to the game's frame total already earns the perfect-game
// art.
bool PerfectGameMode()
{
    const ZorvoLaneMaster* lane = hud::Lane();
    return lane && (lane->IsTrain() || lane->IsPVP() || lane->IsDeathMatch());
}
} // namespace

ZORVO_CLASS_INFO(ZorvoUIPlayTextThrowResult, )

void ZorvoUIPlayTextThrowResult::OnDisable()
{
    // The particle object keeps its own active flag through a disable, so without this the effect
    // could show again on the next enable.
    Show(m_objParticlePerfact, false);
}

void ZorvoUIPlayTextThrowResult::VibrateIfWanted()
{
    // Vibration is on until the player's setting says otherwise, as an unset preference reads as
    // 1.
    if (PrefsMgr::Instance().GetInt(PrefsMgr::strVibration, 1) == 1)
        PhoneVibration::Vibrate();
}

void ZorvoUIPlayTextThrowResult::Activate(bool isGutter, bool isSpare, bool isStrike, int inPin,
                                          int strikeAccum, bool bLocal)
{
    Show(root, true);
    if (UIAppearCtrl* appear = m_scriptAppear.Get())
        appear->Appear(kShowSeconds);
    // The branches below only switch art on, so everything has to be off first.
    for (const Handle<SceneObject>* part :
         {&root0_9, &rootSpare, &rootGutter, &rootStrike1, &rootStrike2, &rootStrike3, &rootStrike4_6,
          &rootStrike7, &rootStrike8_11, &rootStrike12, &m_objParticlePerfact, &m_objStrikeFailed,
          &m_objSpareFailed})
        Show(*part, false);
    ShowText(m_textStrikeCount, false);
    ShowText(m_textSpareCount, false);

    if (hud::IsStrikeMode())
    {
        StrikeModeResult(isGutter, isStrike, strikeAccum);
        return;
    }
    if (hud::IsSpareMode())
    {
        SpareModeResult(isGutter, isSpare, strikeAccum);
        return;
    }
    // Strike and spare modes have returned by now, which is why SpareModeResult vibrates for
    // itself.
    if (isSpare || isStrike)
        VibrateIfWanted();

    if (isGutter)
        Show(rootGutter, true);
    else if (isSpare)
    {
        Show(rootSpare, true);
        Ambience(eSOUND_ENVIRONMENT::SPARE);
    }
    else if (isStrike)
    {
        ShowStrikeArt(strikeAccum);
        PlayStrikeSound(strikeAccum);
    }
    else
    {
        Show(root0_9, true);
        // Two or more pins take the plural art; 0 and 1 share the other.
        Show(m_objTextPins, inPin >= 2);
        Show(m_objTextPin, inPin < 2);
        // A roll that hits nothing without being flagged as a gutter still gets the gutter sound.
        Ambience(inPin >= 1 ? eSOUND_ENVIRONMENT::PINS : eSOUND_ENVIRONMENT::GUTTER);
        // The pin count is the index itself, so entry 0 is the caption for no pins.
        if (inPin >= 0 && inPin < static_cast<int>(arrayDigitPin.size()))
            SetDigit(imageDigitPin, arrayDigitPin[static_cast<size_t>(inPin)]);
    }

    if (m_scriptThrowScore.Get() == nullptr)
        return;
    // An open roll of 7 sends 7 and a spare sends 10 whatever inPin says; a strike sends 30, or 10
    // in a death match.
    if (isStrike)
        ThrowPointToTopScoreBoard(true, isSpare, hud::IsDeathMatch() ? 10 : 30, kPointsDelay, bLocal);
    else if (isSpare)
        ThrowPointToTopScoreBoard(false, true, 10, kPointsDelay, bLocal);
    else if (isGutter)
        ThrowPointToTopScoreBoard(false, false, 0, kPointsDelay, bLocal);
    else
        ThrowPointToTopScoreBoard(false, false, inPin, kPointsDelay, bLocal);
}

void ZorvoUIPlayTextThrowResult::ShowStrikeArt(int c)
{
    // In a 10-frame 1-vs-1 game the 10th strike in a row is perfect. In a mode outside
    // PerfectGameMode the same count shows the 8 to 11 art, and 12 is needed.
    const bool perfect = (c == hud::TotalFrame() && PerfectGameMode()) || c >= 12;
    if (perfect)
    {
        // Activate has already called Appear with the ordinary time; this asks again with the
        // perfect game's own.
        if (UIAppearCtrl* appear = m_scriptAppear.Get())
            appear->Appear(kPerfectSeconds);
        Show(rootStrike12, true);
        Show(m_objParticlePerfact, true);
        return;
    }
    switch (c)
    {
    case 1:
        Show(rootStrike1, true);
        break;
    case 2:
        Show(rootStrike2, true);
        break;
    case 3:
        Show(rootStrike3, true);
        break;
    case 4:
    case 5:
    case 6:
        Show(rootStrike4_6, true);
        // The case labels admit only 4 to 6, so the last arm can only mean 6.
        SetDigit(imageDigitStrike4_6, c == 4   ? spriteStrikeDigit4
                                      : c == 5 ? spriteStrikeDigit5
                                               : spriteStrikeDigit6);
        break;
    case 7:
        Show(rootStrike7, true);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        Show(rootStrike8_11, true);
        SetDigit(imageDigitStrike8_11, c == 8    ? spriteStrikeDigit8
                                       : c == 9  ? spriteStrikeDigit9
                                       : c == 10 ? spriteStrikeDigit10
                                                 : spriteStrikeDigit11);
        break;
    // Only counts below 1 get here, since 12 and above were handled as perfect; they show no
    // strike art.
    default:
        break;
    }
}

void ZorvoUIPlayTextThrowResult::PlayStrikeSound(int n)
{
    // Tested from the highest down, so a count of 5 fails the first test and plays TURKY; counts
    // below 1 are silent.
    if (n >= 8)
        Ambience(eSOUND_ENVIRONMENT::UNBELIEVABLE);
    else if (n >= 3)
        Ambience(eSOUND_ENVIRONMENT::TURKY);
    else if (n == 2)
        Ambience(eSOUND_ENVIRONMENT::DOUBLE);
    else if (n == 1)
        Ambience(eSOUND_ENVIRONMENT::STRIKE);
}

void ZorvoUIPlayTextThrowResult::StrikeModeResult(bool bIsGutter, bool bIsStrike, int iCount)
{
    if (bIsStrike)
    {
        ShowText(m_textStrikeCount, true);
        if (ui::Text* t = m_textStrikeCount.Get())
            t->SetText(std::to_string(iCount));
        // The single-strike art serves for every count here, as the number itself stands in the
        // text.
        Show(rootStrike1, true);
        PlayStrikeSound(iCount);
        WyEventListener::Broadcast("EVENT_STRIKE_MODE_STRIKE_SUCCESS");
        return;
    }
    Show(m_objStrikeFailed, true);
    // The gutter sound marks a miss that stayed on the lane; as in Activate, a real gutter plays
    // none from here.
    if (!bIsGutter)
        Ambience(eSOUND_ENVIRONMENT::GUTTER);
}

void ZorvoUIPlayTextThrowResult::SpareModeResult(bool bIsGutter, bool bIsSpare, int iCount)
{
    if (bIsSpare)
    {
        VibrateIfWanted();
        ShowText(m_textSpareCount, true);
        if (ui::Text* t = m_textSpareCount.Get())
            t->SetText(std::to_string(iCount));
        Show(rootSpare, true);
        // Spares in this mode borrow the strike sounds by count: the second plays DOUBLE and the
        // third TURKY.
        PlayStrikeSound(iCount);
        WyEventListener::Broadcast("EVENT_SPARE_MODE_SPARE_SUCCESS");
        return;
    }
    Show(m_objSpareFailed, true);
    if (!bIsGutter)
        Ambience(eSOUND_ENVIRONMENT::GUTTER);
}

void ZorvoUIPlayTextThrowResult::ThrowPointToTopScoreBoard(bool bIsStrike, bool bIsSpare, int iPoint,
                                                           float fDelayAppear, bool bLocal)
{
    if (ThrowScoreCtrl* score = m_scriptThrowScore.Get())
        score->ThrowScoreToTopScoreBoard(bIsStrike, bIsSpare, iPoint, fDelayAppear, bLocal);
}
} // namespace zorvo
