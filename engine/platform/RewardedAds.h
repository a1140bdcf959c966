#pragma once
// Rewarded video ads: the operations the game uses of an ad network, and the desktop's stand-in.
//
// Placements are named; the network reports whether rewarded videos are available, whether a
// placement is capped, and for a shown video whether it was rewarded (with the reward's name and
// amount configured for the placement), failed to show, ended and closed.
//
//   ads.SetClientSideCallbacks(true);  ads.Initialize(appKey);  ads.AddListener(&listener);
//   if (!ads.IsPlacementCapped("FreeBox")) ads.ShowRewardedVideo("FreeBox");
//   ads.Update(unscaledSeconds);       // every frame
//
// SimulatedAdNetwork is the desktop's form: a "video" the game shows as a modal overlay with a
// countdown and a close button (the presenter); closing it before the end closes without a reward,
// after the end the reward comes and then the close. Availability is reported a configurable time
// after initialisation; capped placements and show failures come from its settings. Initialising
// again with the same key changes nothing (two managers may both do it).
//
// Main thread: callbacks come from Update, ShowRewardedVideo or the presenter's answers.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvo::platform
{
struct AdReward
{
    std::string placementName;
    std::string rewardName;
    int amount = 0;
};

class RewardedAdListener
{
public:
    virtual ~RewardedAdListener() = default;
    virtual void OnAvailabilityChanged(bool available) = 0;
    virtual void OnRewarded(const AdReward& reward) = 0;
    virtual void OnShowFailed(const std::string& description) = 0;
    virtual void OnClosed() = 0;
    virtual void OnEnded() = 0;
};

class RewardedAdNetwork
{
public:
    virtual ~RewardedAdNetwork() = default;
    // Whether rewards are reported to the client (not only to a server of the network's).
    virtual void SetClientSideCallbacks(bool enabled) = 0;
    virtual void Initialize(const std::string& appKey) = 0;
    virtual void AddListener(RewardedAdListener* listener) = 0;
    virtual void RemoveListener(RewardedAdListener* listener) = 0;
    virtual bool IsPlacementCapped(std::string_view placement) const = 0;
    virtual void ShowRewardedVideo(std::string_view placement) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual void Update(double /*now*/) {}
};

// What the overlay shows, and how it answers: `ended` when the countdown has run out, `closed` when
// the player closes it (at any time).
struct AdVideoRequest
{
    std::string placement;
    float seconds = 0.0f;
    std::function<bool()> paused; // the countdown waits while this is true
};
struct AdVideoAnswers
{
    std::function<void()> ended;
    std::function<void()> closed;
};
using AdVideoPresenter = std::function<void(const AdVideoRequest& request, AdVideoAnswers answers)>;

struct SimulatedAdSettings
{
    double availabilityDelaySeconds = 0.0; // after initialisation
    float videoSeconds = 0.0f;             // the countdown of each video
    std::set<std::string> cappedPlacements;
    std::map<std::string, std::string> showFailures; // placement -> the network's error description
    std::map<std::string, std::string> rewardNames;  // placement -> reward name (default: the placement's)
    int rewardAmount = 1;
    AdVideoPresenter showVideo; // without one every show fails
};

class SimulatedAdNetwork : public RewardedAdNetwork
{
public:
    explicit SimulatedAdNetwork(SimulatedAdSettings settings);

    void SetClientSideCallbacks(bool enabled) override { m_clientCallbacks = enabled; }
    void Initialize(const std::string& appKey) override;
    void AddListener(RewardedAdListener* listener) override;
    void RemoveListener(RewardedAdListener* listener) override;
    bool IsPlacementCapped(std::string_view placement) const override;
    void ShowRewardedVideo(std::string_view placement) override;
    void SetPaused(bool paused) override { m_paused = paused; }
    void Update(double now) override;

    // Whether a key of 8 lowercase hexadecimal digits was given.
    static bool IsValidAppKey(std::string_view key);
    int InitializeCount() const { return m_initializeCount; }
    bool IsShowing() const { return m_showing; }
    bool IsPaused() const { return m_paused; }
    SimulatedAdSettings& Settings() { return m_settings; }

private:
    template <class F> void Each(F f);
    void Closed(unsigned show);

    SimulatedAdSettings m_settings;
    std::vector<RewardedAdListener*> m_listeners;
    std::string m_appKey;
    bool m_clientCallbacks = false;
    bool m_initialized = false;
    bool m_reported = false;
    double m_reportAt = -1.0;
    bool m_paused = false;
    bool m_showing = false;
    bool m_ended = false;
    std::string m_showingPlacement;
    unsigned m_show = 0;
    int m_initializeCount = 0;
};
} // namespace zorvo::platform
