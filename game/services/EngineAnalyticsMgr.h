#pragma once
// The engine's own analytics: a few custom events about the game server's connection, never
// one-time, sent through the analytics sink (AnalyticsMgr). "Network_Error" remembers that the
// connection was lost, so the next successful login reports it once.

namespace zorvo
{
class EngineAnalyticsMgr
{
public:
    static EngineAnalyticsMgr& Instance();
    static void Initialize() { Instance(); }

    // "GameServerErr" {UID}; then "Network_Error" = 1.
    void SendEventGameServerErr();
    // "NetworkErr" {UID} only when "Network_Error" is 1; then "Network_Error" = 0.
    void SendEventNetworkErr();
    // "NetworkTitleErr" {Device, Os, Country}.
    void SendEventNetworkTitleErr();

private:
    EngineAnalyticsMgr() = default;
};
} // namespace zorvo
