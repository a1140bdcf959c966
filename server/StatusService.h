#pragma once
// The service-status check's answer (its own listener, usually port 10030): by default "normal" with
// this server's address. Scriptable, for tests and for operators who close the game for a while:
// maintenance with its messages and times, a store update with its page and messages, the refusal
// "-2", an HTTP error, and a delay before any answer.
//
//   server.Status().Set({.kind = StatusService::Kind::Maintenance, .en = "Back soon"});
//
// Thread-safe.

#include <mutex>
#include <string>

namespace zorvo::server
{
class StatusService
{
public:
    enum class Kind
    {
        Normal,      // Code 0 with Url (this server's address unless url is set)
        Maintenance, // Code 1 with globalMsg.maintenance {utcStartTime, utcEndTime, messages}
        Update,      // Code 2 with Url (the store page) and globalMsg.marketUpdate.messages
        Refused,     // the text "-2"
        HttpError,   // status 503
    };
    struct Answer
    {
        Kind kind = Kind::Normal;
        std::string url;                      // Normal: the game server's address; Update: the store page
        std::string ko, en;                   // the messages
        std::string utcStartTime, utcEndTime; // maintenance window
        unsigned delayMs = 0;                 // held this long before it is sent
    };

    void Set(Answer answer);
    Answer Get() const;
    // Every request is counted; the last one's target (path and query) is kept for tests.
    void Record(const std::string& target);
    int Requests() const;
    std::string LastTarget() const;

    // The reply's status and body for an answer; ownUrl is this server's address.
    static void Render(const Answer& answer, const std::string& ownUrl, unsigned& status, std::string& body);

private:
    mutable std::mutex m_mutex;
    Answer m_answer;
    int m_requests = 0;
    std::string m_lastTarget;
};
} // namespace zorvo::server
