/*
 * Writes the given seconds to the text as they are, without a unit.
 */
#include "game/ingame_ui/UINotiBonusTime.h"

#include "engine/ui/Text.h"

#include <string>

namespace zorvo
{
ZORVO_CLASS_INFO(UINotiBonusTime, )

void UINotiBonusTime::SetTime(int iTime)
{
    if (ui::Text* t = m_textTime.Get())
        t->SetText(std::to_string(iTime));
}
} // namespace zorvo
