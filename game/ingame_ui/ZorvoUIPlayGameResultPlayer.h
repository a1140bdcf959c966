#pragma once
// One result card of the game-result dialog (mine on the left, the rival's on the right): the
// outcome's decoration, name, picture, flag and score, then a timed sequence that counts the stars and
// coins won or lost, adds the equipped pin set's bonus, shows the reward bag and, on my card, hands the
// dialog its exit button. A tap on the input blocker (EVENT_ON_CLICK_PREVENT_INPUT) ends the running
// timed step at its final values. Coin figures are 64-bit. Optional parts may stay unset. Main thread
// only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ZorvoProfile.h"
#include "game/data/ZorvoSocketMessages.h"
#include "game/match/ZorvoLaneMaster.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
class ZorvoUIDialogGameResult;
namespace ui
{
class Image;
class Text;
} // namespace ui

class ZorvoUIPlayGameResultPlayer : public Component
{
    ZORVO_CLASS(ZorvoUIPlayGameResultPlayer, Component)

public:
    using GameResult = ZorvoLaneMaster::GameResult;
    // Pin bonus captions. looked up by the string table: keep as written
    static constexpr int kTextWinBonus = 10136, kTextLoseBonus = 10137;
    static constexpr int kDefaultPinID = 30001;
    static constexpr int kTutorialStage = 10000;
    static constexpr float kCountSeconds = 2.0f; // stars and coins
    static constexpr float kBonusHold = 1.0f;    // the pin panel before its count
    static constexpr float kBonusSeconds = 0.5f; // the pin bonus count

    Handle<SceneObject> imageEffect, imageWinner, imageDraw; // optional
    Handle<SceneObject> m_objWin, m_objDraw, m_objGold;      // optional
    Handle<ui::Image> imageFlag, imagePicture;
    Handle<ui::Text> textName;
    Handle<ui::Text> textStarCurrent, textRewardCoin; // optional
    Handle<ui::Text> textGamePoint;
    Handle<SceneObject> m_objBox;
    Handle<ui::Image> m_imgBox;
    Handle<SceneObject> m_objPinEffect;
    Handle<UIAppearCtrl> m_pinEffectAppear; // the pin panel's "Appear" and "DisAppear"
    Handle<SceneObject> m_objPinEffectParticle;
    Handle<ui::Text> m_textPinEffect;

    int m_iStarAdd = 0, m_iStarBefore = 0;
    int64_t m_iCoinAdd = 0;
    int64_t m_iCoinAddByPinEffect_Win = 0, m_iCoinAddByPinEffect_Lose = 0;
    Handle<ZorvoUIDialogGameResult> m_parent;
    GameResult m_eGameResult = GameResult::END;
    std::string m_strName;        // the profile shown
    int m_iPinID = kDefaultPinID; // its equipped pin set
    bool m_bIsMine = true;
    bool m_bUserInput = false; // tap flag of the card's own steps
    int m_iChestRare = -1;     // the reward bag's grade; -1 none

    // Fills the card and starts its sequence.
    void SetGameResult(ZorvoUIDialogGameResult* parent, GameResult gameResult,
                       const netdata::Profile& userProfile,
                       const std::optional<ZorvoSocket::GamePlayResult>& inPlayResult, int gamePoint,
                       bool bIsMine);
    void SetPicture(const ZorvoSprite& sprite);
    void SetFlag(const ZorvoSprite& sprite);
    // The pin panel leaves; 0.3 s later the bag icon goes.
    void Exit();
    bool IsSequenceRunning() const { return IsRoutineRunning(m_sequence); }

    // Handler. looked up by name: keep as written
    void EVENT_ON_CLICK_PREVENT_INPUT();

    // Steps, exposed for the dialog's waits. A skippable wait ends early (clearing it) on the tap flag.
    Routine SkippableWait(float seconds);
    Routine CardSequence();
    Routine StarCoinCount();
    Routine PinBonus();

protected:
    void OnDestroy() override;

private:
    bool SetupPinPanel(bool bWin);
    void ShowBag();
    Routine ExitSteps();
    RoutineHandle m_sequence, m_exit;
    bool m_bRegistered = false;
};
} // namespace zorvo
