#pragma once
// The result dialog of the offline ten-frame training game (dialog type TRAIN_RESULT), opened
// through the dialog queue when a training game has ended. It counts the game's total up, plays a
// crowd cheer chosen by the score, compares the total with the best training score stored on this
// machine for the selected stage's tour, counts the best up to the new record when it was beaten and
// stores it, and offers OK, which ends the training game and goes back to the lobby.
//
// Times are frame time. Counting style (iScoreCountVersion, a scene value): 1 = both counts together
// last 2 s and run at one speed; any other value = 300 points per second for each count. A total
// equal to the stored best is not a record. The total is the training display's
// (UICurScore::TrainTotalScore); it is cleared when this dialog's object is deactivated.
//
// Listens on the bus from creation. Main thread only.

#include "game/core/EnvironmentSoundMgr.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/shell/ZorvoUIDialogBase.h"

namespace zorvo
{
class UIAppearCtrl;
namespace ui
{
class Image;
class Text;
} // namespace ui

class TrainModeResultMgr : public ZorvoUIDialogBase
{
    ZORVO_CLASS(TrainModeResultMgr, ZorvoUIDialogBase)

public:
    static constexpr float kPointsPerSecond = 300.0f;
    static constexpr float kStyleOneSeconds = 2.0f;
    static constexpr float kFirstWait = 0.5f, kExitWait = 1.0f;

    Handle<ui::Image> m_imgPictureMine, m_imgFlagMine;
    Handle<ui::Text> m_textNameLocal;
    Handle<SceneObject> m_objPoint, m_objBestRecord, m_objNewRecord, m_objButton;
    Handle<ui::Text> m_textPoint, m_textBestRecord;
    Handle<UIAppearCtrl> m_appear; // optional
    int iScoreCountVersion = 0;

    // The cheer for a total; a new record always cheers UNBELIEVABLE.
    static eSOUND_ENVIRONMENT CheerFor(int total, bool newRecord);
    // Seconds of the score count and of the record count for a total over a stored best.
    static float ScoreCountSeconds(int style, int total, int best);
    static float RecordCountSeconds(int style, int total, int best);

    void Activate(bool isActive) override;
    void OnClick_OK();
    void EVENT_UI_SET_PLAYER_PICTURE(const ZorvoSprite& sprite);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Show();
    Routine Exit();
    RoutineHandle m_show, m_exit;
};
} // namespace zorvo
