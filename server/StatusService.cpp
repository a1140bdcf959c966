/*
 * Keeps one scripted answer and a record of requests behind a mutex, and turns an answer into an
 * HTTP status and body. Get returns a copy, so Render, which is static, works without the lock.
 * Render does not read delayMs: the wait is left to its caller.
 */
#include "server/StatusService.h"

#include <nlohmann/json.hpp>

namespace zorvo::server
{
void StatusService::Set(Answer answer)
{
    const std::lock_guard lock(m_mutex);
    m_answer = std::move(answer);
}

StatusService::Answer StatusService::Get() const
{
    const std::lock_guard lock(m_mutex);
    return m_answer;
}

void StatusService::Record(const std::string& target)
{
    // The count and the target change together, but Requests and LastTarget lock separately, so
    // another request may fall between the two reads.
    const std::lock_guard lock(m_mutex);
    ++m_requests;
    m_lastTarget = target;
}

int StatusService::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

std::string StatusService::LastTarget() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastTarget;
}

void StatusService::Render(const Answer& answer, const std::string& ownUrl, unsigned& status,
                           std::string& body)
{
    status = 200;
    // ordered_json writes keys in the order they are set here.
    nlohmann::ordered_json messages;
    messages["ko"] = answer.ko;
    messages["en"] = answer.en;
    nlohmann::ordered_json out;
    switch (answer.kind)
    {
    case Kind::Refused:
        // Bare text rather than JSON, so it returns before the dump at the end would replace the
        // body.
        body = "-2";
        return;
    case Kind::HttpError:
        status = 503;
        body = "unavailable";
        return;
    case Kind::Normal:
        out["Code"] = 0;
        out["Url"] = answer.url.empty() ? ownUrl : answer.url;
        break;
    case Kind::Maintenance:
    {
        out["Code"] = 1;
        out["Url"] = "";
        nlohmann::ordered_json maintenance;
        maintenance["utcStartTime"] = answer.utcStartTime;
        maintenance["utcEndTime"] = answer.utcEndTime;
        maintenance["messages"] = messages;
        out["globalMsg"]["maintenance"] = maintenance;
        break;
    }
    case Kind::Update:
        out["Code"] = 2;
        out["Url"] = answer.url;
        out["globalMsg"]["marketUpdate"]["messages"] = messages;
        break;
    }
    out["Msg"] = "";
    body = out.dump();
}
} // namespace zorvo::server
