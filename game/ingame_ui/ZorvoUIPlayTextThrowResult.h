#pragma once
// The throw-result banner: what a roll came to, shown for 1.5 s over the lane (3 s for a perfect
// game): a gutter, the pin count, a spare, the strike art by the length of the strike chain (strike,
// double, turkey, 4 to 6 in a row, 7, 8 to 11, the perfect game), the counters of the strike and
// spare modes, the crowd's reaction, a vibration for spares and strikes while the "Vibration"
// preference is 1, and the roll's points handed to the flying score text (ThrowScoreCtrl): a strike
// 30 (10 in a death match), a spare 10, a gutter 0, an open count its pins. The strike and spare
// modes count their successes instead (no points, and no vibration for strikes).
//
// The digit art is drawn text: the "sprite" fields hold the captions their images (text labels)
// show. A pin count outside the digit list leaves the digit as it was. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
class ThrowScoreCtrl;
class UIAppearCtrl;
namespace ui
{
class Text;
}

class ZorvoUIPlayTextThrowResult : public Component
{
    ZORVO_CLASS(ZorvoUIPlayTextThrowResult, Component)

public:
    static constexpr float kShowSeconds = 1.5f;
    static constexpr float kPerfectSeconds = 3.0f;
    static constexpr float kPointsDelay = 1.5f;

    Handle<SceneObject> root;
    Handle<UIAppearCtrl> m_scriptAppear;
    // Open count.
    Handle<SceneObject> root0_9;
    Handle<ui::Text> imageDigitPin;
    std::vector<std::string> arrayDigitPin; // entry n shows n pins
    Handle<SceneObject> m_objTextPins, m_objTextPin;
    Handle<SceneObject> rootGutter, rootSpare;
    // Strike art by chain.
    Handle<SceneObject> rootStrike1, rootStrike2, rootStrike3, rootStrike4_6, rootStrike7, rootStrike8_11;
    Handle<ui::Text> imageDigitStrike4_6, imageDigitStrike8_11;
    std::string spriteStrikeDigit4, spriteStrikeDigit5, spriteStrikeDigit6;
    std::string spriteStrikeDigit8, spriteStrikeDigit9, spriteStrikeDigit10, spriteStrikeDigit11;
    Handle<SceneObject> rootStrike12, m_objParticlePerfact;
    // Event modes.
    Handle<ui::Text> m_textStrikeCount, m_textSpareCount;
    Handle<SceneObject> m_objStrikeFailed, m_objSpareFailed;
    Handle<ThrowScoreCtrl> m_scriptThrowScore; // optional

    void Activate(bool isGutter, bool isSpare, bool isStrike, int inPin, int strikeAccum, bool bLocal);
    void StrikeModeResult(bool bIsGutter, bool bIsStrike, int iCount);
    void SpareModeResult(bool bIsGutter, bool bIsSpare, int iCount);
    // UNBELIEVABLE from 8, TURKY 3 to 7, DOUBLE 2, STRIKE 1, nothing below.
    static void PlayStrikeSound(int iStrikeCount);
    void ThrowPointToTopScoreBoard(bool bIsStrike, bool bIsSpare, int iPoint, float fDelayAppear,
                                   bool bLocal);

protected:
    void OnDisable() override;

private:
    void ShowStrikeArt(int chain);
    static void VibrateIfWanted();
};
} // namespace zorvo
