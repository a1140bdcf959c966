/*
 * Writes the event best score from MyGlobals into its label each time the component is enabled.
 */
#include "game/ingame_ui/SpareModeBestScore.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(SpareModeBestScore, )

void SpareModeBestScore::OnEnable()
{
    if (ui::Text* t = m_textCurScore.Get())
        t->SetText(std::to_string(MyGlobals::EventBestScore));
}
} // namespace zorvo
