/*
 * Copies a shared best score into a label on enable only, so a score that arrives while the label
 * stays enabled shows after the next enable.
 */
#include "game/ingame_ui/StrikeModeBestScore.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/MyGlobals.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(StrikeModeBestScore, )

void StrikeModeBestScore::OnEnable()
{
    if (ui::Text* t = m_textCurScore.Get())
        t->SetText(std::to_string(MyGlobals::EventBestScore));
}
} // namespace zorvo
