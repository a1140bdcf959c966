#pragma once
// The engine's own analytics: a few custom events about the game server's connection and the support
// page, never one-time, sent through the analytics sink (AnalyticsMgr). The profile is ZorvoNetData's
// (empty values before there is one). "Network_Error" remembers that the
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
    // The support page's community button: "VopEvent" {UID = the profile's id, Country, Lang}.
    void SendEvent();
    // The support page's terms button: "VopEvent2" {Name = the profile's name, deviceModel}.
    void SendEvent2();
    // With the title's "Resource_02": "VopEvent" {Login = the profile's id}.
    void SendEvent3();

private:
    EngineAnalyticsMgr() = default;
};
} // namespace zorvo
