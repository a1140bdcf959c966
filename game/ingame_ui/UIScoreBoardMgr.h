#pragma once
// The gauge frame board of a 1-vs-1 match: two gauge rows (UIScoreBoardCtrl) that sum up both
// players' totals at the end of each frame. Activate(true) shows it through its appear control for
// 3.5 s and updates the top row, then the bottom row one second later. Mine is always blue, the
// rival always red; iLocalTurn non-zero puts me in the bottom row. The two pictures are handed in
// by the heads-up display and taken at initialisation (a later picture counts from the next game).
// Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ZorvoResourceManager.h"

#include <string>

namespace zorvo
{
class SceneObject;
class UIAppearCtrl;
class UIScoreBoardCtrl;

class UIScoreBoardMgr : public Component
{
    ZORVO_CLASS(UIScoreBoardMgr, Component)

public:
    static constexpr float kShowSeconds = 3.5f;
    static constexpr float kBottomRowDelay = 1.0f;

    Handle<SceneObject> m_objRoot;
    Handle<UIAppearCtrl> m_scriptAppearCtrl;
    Handle<UIScoreBoardCtrl> m_scriptBoard_Top, m_scriptBoard_Bottom;
    ZorvoSprite m_sprPicture_Mine, m_sprPicture_Rival;

    void Initialize(const std::string& nameTop, const std::string& nameBottom, int iLocalTurn);
    void SetPlayerPicture(const ZorvoSprite& sprPicture) { m_sprPicture_Mine = sprPicture; }
    void SetRivalPicture(const ZorvoSprite& sprPicture) { m_sprPicture_Rival = sprPicture; }
    // The root follows inActive; true also appears for 3.5 s and restarts the update.
    void Activate(bool inActive);

private:
    Routine UpdateRows();
    RoutineHandle m_update;
};
} // namespace zorvo
