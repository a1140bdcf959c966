#pragma once
// The root of a widget tree: maps canvas units to the screen and orders trees against each other.
//
// A root canvas (one with no canvas above it) covers its screen rect: the portrait frame, which the
// UI system hands to every root canvas. Its scale factor comes
// from a CanvasScaler on the same object (1 without one), and its size in canvas units is the
// screen rect's size divided by that factor. Canvases draw in ascending sorting order (ties: the
// order they were enabled), so the highest one is on top and receives the pointer first. A canvas
// below another canvas is part of that tree and only groups its children. Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

#include <optional>
#include <vector>

namespace zorvo::ui
{
class Canvas : public Component
{
    ZORVO_CLASS(Canvas, Component)
public:
    // A canvas placed among the cameras: drawn after the cameras of that depth or below and
    // before those above (a background canvas behind a 3D model, with the menus over it); without
    // one it draws over every camera. Only UiSystem::Draw(RenderFrame&) places it so.
    void SetCameraDepth(std::optional<float> depth) { m_cameraDepth = depth; }
    std::optional<float> GetCameraDepth() const { return m_cameraDepth; }
    int GetSortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    bool IsRootCanvas() const;
    // Screen pixels (of the frame: origin its bottom left, y up) that this canvas covers.
    const Rect& GetScreenRect() const { return m_screenRect; }
    // Sets the covered screen rect and updates the scale factor from the scaler, if any.
    void SetScreenRect(const Rect& screen);
    float GetScaleFactor() const { return m_scaleFactor; }
    // Size of the canvas in canvas units.
    glm::vec2 GetCanvasSize() const;

    glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return (screen - m_screenRect.min) / m_scaleFactor; }
    glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * m_scaleFactor + m_screenRect.min; }

    // Enabled root canvases in drawing order (lowest first).
    static std::vector<Canvas*> GetDrawOrder();
    uint64_t GetEnableSerial() const { return m_enableSerial; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_sortingOrder = 0;
    std::optional<float> m_cameraDepth;
    Rect m_screenRect{glm::vec2(0.0f), glm::vec2(1080.0f, 1920.0f)};
    float m_scaleFactor = 1.0f;
    uint64_t m_enableSerial = 0;
};
} // namespace zorvo::ui
