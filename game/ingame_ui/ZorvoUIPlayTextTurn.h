#pragma once
// The turn banner: "your turn" (which hides itself after its auto-hide delay) or the rival's turn
// (which stays until deactivated), with both names. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace zorvo
{
class SceneObject;
class WyDeactivateObject;
namespace ui
{
class Text;
}

class ZorvoUIPlayTextTurn : public Component
{
    ZORVO_CLASS(ZorvoUIPlayTextTurn, Component)

public:
    Handle<SceneObject> root;
    Handle<WyDeactivateObject> m_scriptDeactivate; // on root
    Handle<SceneObject> rootTurnYour, rootTurnRival;
    Handle<ui::Text> textNameYour, textNameRival; // optional

    void Activate(bool isActive, bool isTurnYour);
    // Hidden, the pending auto-hide cancelled and the auto-hide switched off.
    void Deactivate();
};
} // namespace zorvo
