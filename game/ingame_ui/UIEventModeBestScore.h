#pragma once
// The best-score box of the training and event modes. In training it shows the tour's best training
// score (clamped to 0..300); in the strike and spare modes it shows the event's best score from the
// latest rank answer each time the box becomes active. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

class UIEventModeBestScore : public Component
{
    ZORVO_CLASS(UIEventModeBestScore, Component)

public:
    Handle<ui::Text> m_textCurScore;
    Handle<SceneObject> m_objStringForStrike, m_objStringForSpare;

    // Registers on the bus; the labels of the mode; the training best score in training.
    void Initialize();

protected:
    void OnEnable() override;
    void OnDestroy() override;
};
} // namespace zorvo
