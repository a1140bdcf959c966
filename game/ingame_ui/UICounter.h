#pragma once
// A number that counts from one value to another over a time, with an effect object shown while it
// counts (2.2 s). The running totals at the top of the screen are two of them. When a game's board
// is initialised (EVENT_UI_SCOREBOARD_INIT) the counter starts from 0 again and hides its effect; the
// shown text keeps its value until the next count. Listens on the bus from creation. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

class UICounter : public Component
{
    ZORVO_CLASS(UICounter, Component)

public:
    static constexpr float kEffectSeconds = 2.2f;

    Handle<ui::Text> m_text; // unset: the first text among this object's children
    Handle<SceneObject> m_objEffect;
    int m_iNumCur = 0;
    int m_iNumStart = 0, m_iNumTarget = 0;
    float m_fDuration = 0.0f; // s

    // Nothing when iStart equals iTarget; otherwise the effect and the count restart.
    void StartCount(int iStart, int iTarget, float fDuration);
    void StartCount(int iTarget, float fDuration) { StartCount(m_iNumCur, iTarget, fDuration); }

    void EVENT_UI_SCOREBOARD_INIT(const std::string& playerNameTop, const std::string& playerNameBottom,
                                  int iLocalTurn);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(int value);
    Routine Count();
    Routine Effect();
    RoutineHandle m_count, m_effect;
};
} // namespace zorvo
