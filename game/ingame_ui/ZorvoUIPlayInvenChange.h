#pragma once
// The older drawer-style ball list of the heads-up display: shows the owned balls (locked ones with
// the number still to unlock), marks the ball of the coming roll and slides open and shut. Its slots
// raise EVENT_CHANGE_BOWL, which nothing handles: it never changes the ball. The display switches it
// on while the lane waits for the local player's aim. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <glm/vec2.hpp>
#include <vector>

namespace zorvo
{
class SceneObject;
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

// One slot of the drawer.
class ZorvoUIPlayInvenBowlSlot : public Component
{
    ZORVO_CLASS(ZorvoUIPlayInvenBowlSlot, Component)

public:
    int id = -1; // the ball shown; -1 when empty
    Handle<SceneObject> rootEquip;
    Handle<ui::Button> buttonSelect;
    Handle<ui::Image> imageIcon;
    Handle<SceneObject> rootUnlock;
    Handle<ui::Text> textLockNumber;

    void Clear();
    // Shows the ball; a locked one (remainToUnlock above 0) shows the count and cannot be pressed.
    void Fill(int iBowlID, int remainToUnlock);
    void OnClick_Select();
};

class ZorvoUIPlayInvenChange : public Component
{
    ZORVO_CLASS(ZorvoUIPlayInvenChange, Component)

public:
    static constexpr float kSlideSeconds = 0.1f;

    Handle<SceneObject> root; // the drawer that slides
    std::vector<Handle<ZorvoUIPlayInvenBowlSlot>> listSlot;
    Handle<SceneObject> rootOpenButton;
    Handle<ui::Button> buttonOpen, buttonClose;
    Handle<ui::Image> imageBowlIcon;
    glm::vec2 positontweenClose{0.0f}, positontweenOpen{0.0f}; // anchored positions of root

    // Shown or hidden by the display.
    void Activate(bool bActivate);
    void Refresh();
    void Open();
    void Close();

protected:
    void OnEnable() override;

private:
    Routine Slide(glm::vec2 to);
    RoutineHandle m_slide;
};
} // namespace zorvo
