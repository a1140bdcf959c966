#pragma once
// The spare-mode bonus-time notice: the seconds the player just won, shown as a whole number (the
// HUD rounds them). Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
namespace ui
{
class Text;
}

class UINotiBonusTime : public Component
{
    ZORVO_CLASS(UINotiBonusTime, Component)

public:
    Handle<ui::Text> m_textTime;

    void SetTime(int iTime);
};
} // namespace zorvo
