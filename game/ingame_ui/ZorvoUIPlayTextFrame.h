#pragma once
// The frame banner shown at the start of each frame: the frame's number (the final-frame art for
// the game's last frame when it is the 10th or later), the death-match art, or the start art of the strike
// and spare modes on their first frame. The digit art is drawn text: arrayDigit holds the captions. Main
// thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Text;
}

enum class eFRAME_MODE
{
    NORMAL = 0,
    DEATH_MATCH = 1,
    STRIKE = 2,
    SPARE = 3,
};

class ZorvoUIPlayTextFrame : public Component
{
    ZORVO_CLASS(ZorvoUIPlayTextFrame, Component)

public:
    Handle<SceneObject> root;
    Handle<SceneObject> root0_9, root10;
    Handle<ui::Text> imageDigit0_9, imageDigit10;
    std::vector<std::string> arrayDigit; // entry n - 1 shows frame n; the last one the final frame
    Handle<SceneObject> m_objDrawMatchFrameOne, m_objDrawMatchFrameSinceOne, m_objStrikeModeStart;

    // Frame below 1 leaves the banner empty.
    void Activate(bool isActive, int inFrame, eFRAME_MODE eGameMode);
};
} // namespace zorvo
