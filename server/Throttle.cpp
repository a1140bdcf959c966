/*
 * Refills buckets lazily: no timer runs, and Take first credits what a key regained since its last
 * call, then charges one token.
 */
#include "server/Throttle.h"

#include <algorithm>

namespace zorvo::server
{
Throttle::Throttle(double rate, double burst, std::size_t maxKeys)
    : m_rate(rate), m_burst(std::max(burst, 1.0)), m_maxKeys(std::max<std::size_t>(maxKeys, 1))
{
}

double Throttle::Refilled(const Bucket& bucket, double now) const
{
    // With rate 2, burst 5 and 1 token left, 1.5 seconds later gives 4. A clock that went back
    // adds nothing.
    return std::min(m_burst, bucket.tokens + std::max(0.0, now - bucket.at) * m_rate);
}

bool Throttle::Take(const std::string& key, double now)
{
    if (m_rate <= 0)
        return true;
    const std::lock_guard lock(m_mutex);
    auto it = m_buckets.find(key);
    if (it == m_buckets.end())
    {
        if (m_buckets.size() >= m_maxKeys)
        {
            // Forgetting a full bucket changes nothing for its key, since a new one starts full
            // too.
            std::erase_if(m_buckets,
                          [&](const auto& entry) { return Refilled(entry.second, now) >= m_burst; });
            if (m_buckets.size() >= m_maxKeys)
                m_buckets.clear();
        }
        it = m_buckets.emplace(key, Bucket{m_burst, now}).first;
    }
    Bucket& bucket = it->second;
    bucket.tokens = Refilled(bucket, now);
    // The time never moves back, so no interval is credited twice.
    bucket.at = std::max(bucket.at, now);
    if (bucket.tokens < 1)
        return false;
    bucket.tokens -= 1;
    return true;
}

std::size_t Throttle::Keys() const
{
    const std::lock_guard lock(m_mutex);
    return m_buckets.size();
}
} // namespace zorvo::server
