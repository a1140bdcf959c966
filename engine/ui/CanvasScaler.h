#pragma once
// How a canvas scales with the screen, and the game's portrait frame in a desktop window.
//
// With ScaleWithScreenSize the canvas keeps about its reference resolution (1080 x 1920, the
// portrait phone frame) whatever the screen: MatchWidthOrHeight blends between fitting the width
// (0) and the height (1) on a log scale; Expand keeps the whole reference area visible (the
// smaller ratio); Shrink fills the screen with it (the larger ratio). ConstantPixelSize uses the
// scale factor as it is. Main thread only.

#include "engine/core/Component.h"
#include "engine/ui/UiGeometry.h"

namespace zorvo::ui
{
enum class ScaleMode
{
    ConstantPixelSize,
    ScaleWithScreenSize,
};

enum class ScreenMatchMode
{
    MatchWidthOrHeight,
    Expand,
    Shrink,
};

// The phone frame the UI is laid out for, and a desktop window that fits on a 1080p screen.
constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};
constexpr int kDefaultWindowWidth = 540;
constexpr int kDefaultWindowHeight = 960;

// The largest rect of the given aspect (width / height) centred in a window, in window pixels;
// the bars left over stay empty (letterbox or pillarbox).
Rect LetterboxRect(glm::vec2 windowSize, float aspect = kReferenceResolution.x / kReferenceResolution.y);

class CanvasScaler : public Component
{
    ZORVO_CLASS(CanvasScaler, Component)
public:
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution = kReferenceResolution;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f; // 0 width, 1 height
    float scaleFactor = 1.0f;        // ConstantPixelSize only

    // Canvas units to screen pixels for a screen rect of this size.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
};
} // namespace zorvo::ui
