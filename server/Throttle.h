#pragma once
// Token buckets by key (an address, an installation, an account), for the requests a client may
// repeat: each key may spend `burst` at once and regains `rate` a second. The table holds at most
// `maxKeys` keys: when it is full, keys whose buckets have refilled (idle ones) are forgotten first,
// and when none has, the table starts over (a flood of fresh keys gets each key's burst once more,
// never unbounded memory). Thread-safe; the caller's clock, in seconds.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorvo::server
{
class Throttle
{
public:
    // A rate of 0 turns the throttle off (every request passes).
    Throttle(double rate, double burst, std::size_t maxKeys = 65536);

    // Whether one more request of `key` may go now (it is charged when it may).
    bool Take(const std::string& key, double now);

    std::size_t Keys() const;

private:
    struct Bucket
    {
        double tokens = 0;
        double at = 0;
    };
    double Refilled(const Bucket& bucket, double now) const;

    const double m_rate;
    const double m_burst;
    const std::size_t m_maxKeys;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};
} // namespace zorvo::server
