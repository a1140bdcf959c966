#pragma once
// The strike challenge's best-score label in its waiting room: each time it is shown it reads the
// best score of the latest rank answer (MyGlobals::EventBestScore). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace ui
{
class Text;
}

class StrikeModeBestScore : public Component
{
    ZORVO_CLASS(StrikeModeBestScore, Component)

public:
    Handle<ui::Text> m_textCurScore;

protected:
    void OnEnable() override;
};
} // namespace zorvo
