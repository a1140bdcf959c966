#pragma once
// Base of the widgets the player operates (buttons, toggles, sliders, input fields): tracks
// hover and press, and tints its target graphic by state: normal, highlighted (pointer over),
// pressed, disabled. A selectable is interactable when its own flag and every canvas group above
// allow it; a disabled one ignores the pointer but still blocks it (its graphic is hit). The tint
// cross-fades in fadeDuration seconds of real time. Main thread only.

#include "engine/core/Component.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/PointerEvents.h"

namespace zorvo::ui
{
class Graphic;

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Disabled,
};

struct ColorBlock
{
    render::Color normal{1.0f};
    render::Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    render::Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    render::Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f; // seconds
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler
{
    ZORVO_CLASS(Selectable, Component)
public:
    bool GetInteractable() const { return m_interactable; }
    void SetInteractable(bool on);
    // Own flag, canvas groups, and active and enabled.
    bool IsInteractable() const;

    // The graphic that is tinted; the first graphic on the same object when not set.
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    ColorBlock colors;

    SelectionState GetState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool IsPressed() const { return m_pressed; }
    // Applies the tint of the current state (instantly when asked).
    void Refresh(bool instant = false);

private:
    bool m_interactable = true;
    bool m_hovered = false;
    bool m_pressed = false;
    Handle<Graphic> m_targetGraphic;
    SelectionState m_shownState = SelectionState::Normal;
};
} // namespace zorvo::ui
