#pragma once
// The service-status check of the QA and release environments: before the session connects, the
// publisher's status service says whether the game is open (and at which game-server address), closed
// for maintenance, or needs a store update. Checked when the network session manager is made, when the
// app comes back to the foreground or a game result is left, and every 180 s while the lobby shows its
// main or stage-selection screen. In the other environments nothing is asked.
//
// One check: up to two attempts of KEL_TIMEOUT one-second polls each (5 s when the country code is
// "KO", else 15 s); an unanswered attempt is abandoned (its late answer is never handled) and sent once
// more. Normal keeps the address; Maintenance, Update and every error open the sign-in manager's
// message popup (KEL_MAINTENANCE, KEL_STORE_UPDATE, KEL_FAIL with string 50429), whose confirm quits.
//
// What an answer may carry is checked: the game-server address must be a ws or wss URL (wss only in the
// release environment), the store page an https URL or a store link ("market://"); anything else is an
// error. The request's values are URL-encoded.
//
// Made on first use, kept across scene loads. Main thread only.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/net/NetTransport.h"
#include "game/net/session/ZorvoNetManager.h"

#include <optional>
#include <string>

namespace zorvo
{
class KelMgr : public Component
{
    ZORVO_CLASS(KelMgr, Component)

public:
    enum class KELStatus : int
    {
        None = -10,
        Error = -2,
        Normal = 0,
        Maintenance = 1,
        Update = 2,
    };
    struct Messages
    {
        std::optional<std::string> ko, en;
    };
    struct Maintenance
    {
        std::optional<std::string> utcStartTime, utcEndTime;
        std::optional<Messages> messages;
    };
    struct MarketUpdate
    {
        std::optional<Messages> messages;
    };
    struct GlobalMsg
    {
        std::optional<KelMgr::Maintenance> maintenance;
        std::optional<KelMgr::MarketUpdate> marketUpdate;
    };
    struct KELQemDataStruct
    {
        int Code = 0;
        std::optional<std::string> Url;
        std::optional<KelMgr::GlobalMsg> globalMsg;
    };

    static constexpr int KEL_STATUS_REQUEST_RETRY_COUNT = 2;
    static constexpr float LOBBY_KEL_STATUS_CHECK_LOOP_TIME = 180.0f;
    static constexpr int kTextKelFail = 50429;
    static constexpr uint16_t kStatusPort = 10030;

    // The status service's hosts (configuration): the test host serves QA, the live host REL.
    static inline std::string testHost = "127.0.0.1";
    static inline std::string liveHost = "127.0.0.1";
    static inline uint16_t statusPort = kStatusPort;

    static KelMgr& Instance();

    void Initialize(ZorvoNetManager::SERVER_URL eServerUrl);
    KELStatus GetCurrentKelStatus() const { return m_currKelStatus; }
    const std::string& GetServerUrl() const { return m_serverUrl; }
    const std::string& GetStoreUpdateUrl() const { return m_storeUpdateUrl; }
    void ResumeCheck();
    void CheckLobbyState(bool bLobbyStatus);
    // The lobby's screen state (MAIN 0 and CHANNEL 3 run the periodic re-check).
    void EVENT_UI_STATE(int inState);

    // The local "HH:mm" of a UTC date-time text, by MyGlobals.TimezoneTime ("+0530"); the UTC time when
    // the offset is not 5 characters or unreadable; nothing when the text is no date-time.
    static std::optional<std::string> SetUtcZeroToLocalTime(const std::string& utc);
    // Applies a parsed answer (status, address, popup).
    void SetKelRequestResultData(const std::optional<KELQemDataStruct>& answer);
    // Reads an answer text; nothing when it is not such a JSON object.
    static std::optional<KELQemDataStruct> ParseAnswer(const std::string& text);

    // The transport of the requests (null: the default).
    net::NetTransport* transport = nullptr;

    float KEL_TIMEOUT = 15.0f;
    int m_curState = 0;
    KELStatus m_currKelStatus = KELStatus::None;
    int m_currRetryCnt = 0;
    std::string m_storeUpdateUrl;
    std::string m_serverUrl;
    ZorvoNetManager::SERVER_URL m_eServerUrl = ZorvoNetManager::SERVER_URL::REL;
    std::optional<KELQemDataStruct> m_QemKELRequestResultData;
    std::string m_requestBaseUrl;
    std::string m_strUrl;

    Routine CheckLoopKelStatus();
    Routine CoCheckLobbyState();
    bool IsChecking() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetKelRequestData();
    void GetRequest(const std::string& uri);
    void Fail(const char* why);
    bool IsKelEnvironment() const;

    static inline Handle<KelMgr> instance;
    RoutineHandle m_coCheckLoopKelStatus;
    RoutineHandle m_coCheckLobbyStatus;
    uint64_t m_request = 0; // the attempt whose answer counts
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
} // namespace zorvo
