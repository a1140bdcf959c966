#pragma once
// The desktop ad network's "video": a modal overlay over everything (its own canvas) with a
// playing-video panel, a countdown of whole seconds with its progress bar, and a close button. The
// countdown runs on unscaled time and waits while the network is paused; at zero it reports the end
// and says the reward is earned. Closing reports the close at any time (before the end the network
// then grants nothing).
//
//   AdVideoOverlay::Show(request, answers);   // platform::AdVideoPresenter
//
// Widgets: "AdVideoOverlay" (the canvas) with ".../Screen/Countdown", ".../Screen/Status", the bar
// ".../Screen/Track/Fill" and the button "Close". Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/RewardedAds.h"

namespace zorvo
{
namespace ui
{
class Image;
class Text;
} // namespace ui

class AdVideoOverlay : public Component
{
    ZORVO_CLASS(AdVideoOverlay, Component)

public:
    static constexpr const char* kObjectName = "AdVideoOverlay";
    static constexpr int kSortingOrder = 46;

    static void Show(const platform::AdVideoRequest& request, platform::AdVideoAnswers answers);
    static AdVideoOverlay* Current();

    void OnClickClose();
    float RemainingSeconds() const { return m_remaining; }
    bool HasEnded() const { return m_ended; }

protected:
    void Update() override;

private:
    void Refresh();

    platform::AdVideoRequest m_request;
    platform::AdVideoAnswers m_answers;
    float m_remaining = 0.0f;
    bool m_ended = false;
    Handle<ui::Text> m_countdown, m_status;
    Handle<ui::Image> m_fill;
};
} // namespace zorvo
