/*
 * Plays an ad network inside the process. Initialize checks the key, later Update calls deliver
 * one availability report, and ShowRewardedVideo either reports a failure or hands the video to
 * the presenter. The presenter's answers return as listener callbacks and carry the number of
 * their show, so late or repeated ones are dropped. Listeners are not owned and must be removed
 * before they are destroyed; the answers hold `this`, so the network must outlive them.
 */
#include "engine/platform/RewardedAds.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace zorvo::platform
{
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : m_settings(std::move(settings)) {}

bool SimulatedAdNetwork::IsValidAppKey(std::string_view key)
{
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void SimulatedAdNetwork::Initialize(const std::string& appKey)
{
    ++m_initializeCount;
    // Only a valid key counts as already done. Another key, or a rejected one given again, starts
    // over and leads to a new availability report.
    if (m_initialized && appKey == m_appKey)
        return;
    m_appKey = appKey;
    m_initialized = IsValidAppKey(appKey);
    if (!m_initialized)
        log::Warn("ads: the application key is not 8 lowercase hexadecimal digits; no videos");
    m_reported = false;
    // Negative means no time is set yet: there is no clock here, so the next Update fixes it.
    m_reportAt = -1.0;
}

void SimulatedAdNetwork::AddListener(RewardedAdListener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void SimulatedAdNetwork::RemoveListener(RewardedAdListener* listener)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
}

template <class F> void SimulatedAdNetwork::Each(F f)
{
    // A copy: a listener may remove itself from its callback.
    const std::vector<RewardedAdListener*> listeners = m_listeners;
    // Checking the live list as well skips a listener that an earlier callback in this round
    // removed.
    for (RewardedAdListener* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end())
            f(*l);
}

void SimulatedAdNetwork::Update(double now)
{
    if (m_reported || m_appKey.empty())
        return;
    // The delay counts from the first Update after initialisation: with 2 s and a first call at
    // 10.0, the report comes at the first call with `now` at 12.0 or later.
    if (m_reportAt < 0.0)
        m_reportAt = now + std::max(0.0, m_settings.availabilityDelaySeconds);
    if (now < m_reportAt)
        return;
    m_reported = true;
    // A rejected key or a missing presenter is still reported, as unavailable.
    const bool available = m_initialized && static_cast<bool>(m_settings.showVideo);
    Each([&](RewardedAdListener& l) { l.OnAvailabilityChanged(available); });
}

bool SimulatedAdNetwork::IsPlacementCapped(std::string_view placement) const
{
    return m_settings.cappedPlacements.count(std::string(placement)) > 0;
}

void SimulatedAdNetwork::ShowRewardedVideo(std::string_view placement)
{
    const std::string name(placement);
    std::string failure;
    // The first reason that applies wins, so a capped placement gives the cap message even if a
    // failure is configured for it.
    if (!m_initialized)
        failure = "The video service is not ready.";
    else if (m_showing)
        failure = "A video is already showing.";
    else if (IsPlacementCapped(name))
        failure = "No more videos for now. Try again later.";
    else if (const auto it = m_settings.showFailures.find(name); it != m_settings.showFailures.end())
        failure = it->second.empty() ? std::string("The video could not be shown.") : it->second;
    else if (!m_settings.showVideo)
        failure = "The video could not be shown.";
    if (!failure.empty())
    {
        Each([&](RewardedAdListener& l) { l.OnShowFailed(failure); });
        return;
    }
    // All state is set before the presenter is called, because it may answer before it returns.
    m_showing = true;
    m_ended = false;
    m_showingPlacement = name;
    const unsigned show = ++m_show;
    AdVideoAnswers answers;
    answers.ended = [this, show]
    {
        // The end counts once, and only for the video now showing; after a close it is ignored.
        if (show != m_show || !m_showing || m_ended)
            return;
        m_ended = true;
        Each([](RewardedAdListener& l) { l.OnEnded(); });
    };
    answers.closed = [this, show] { Closed(show); };
    // The pause state is passed as a function, so SetPaused also takes effect during a running
    // video.
    m_settings.showVideo(
        AdVideoRequest{name, std::max(0.0f, m_settings.videoSeconds), [this] { return m_paused; }},
        std::move(answers));
}

void SimulatedAdNetwork::Closed(unsigned show)
{
    if (show != m_show || !m_showing)
        return;
    // Cleared before the callbacks, so a listener that starts another video from one of them is
    // not refused as already showing.
    m_showing = false;
    if (m_ended && m_clientCallbacks)
    {
        const auto named = m_settings.rewardNames.find(m_showingPlacement);
        // Without a configured name, "FreeBox" yields a reward also called "FreeBox", with the
        // configured amount.
        const AdReward reward{m_showingPlacement,
                              named != m_settings.rewardNames.end() ? named->second : m_showingPlacement,
                              m_settings.rewardAmount};
        Each([&](RewardedAdListener& l) { l.OnRewarded(reward); });
    }
    Each([](RewardedAdListener& l) { l.OnClosed(); });
}
} // namespace zorvo::platform
