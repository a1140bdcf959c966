/*
 * Plays the network for client code: sockets and HTTP requests are recorded, and the test decides
 * when they open, receive, fail or get answered. Callbacks to the client go through PostToMain.
 * The client owns each socket while the transport keeps a plain pointer to it, so both destructors
 * cut the link and either side may go first. A socket's Connect has to come before the Server
 * calls, whose events use the handlers it stores.
 */
#include "tests/support/FakeTransport.h"

#include "engine/core/Runtime.h"

namespace zorvo::test
{
namespace
{
// With a current runtime the event waits until the main queue is run; without one it runs before
// this returns.
void PostToMain(std::function<void()> event)
{
    if (Runtime::HasCurrent())
        Runtime::Current().GetMainQueue()->Post(std::move(event));
    else
        event();
}
} // namespace

FakeSocket::FakeSocket(FakeTransport& owner, std::string u, net::Headers h)
    : url(std::move(u)), headers(std::move(h)), m_owner(&owner)
{
}

FakeSocket::~FakeSocket()
{
    *m_alive = false;
    // The slot is emptied, not erased, so the other sockets keep their indexes.
    if (m_owner)
        for (FakeSocket*& s : m_owner->sockets)
            if (s == this)
                s = nullptr;
}

void FakeSocket::Post(std::function<void()> event)
{
    // The shared flag is copied into the event, so an event still queued when the socket is
    // destroyed finds it false and does nothing.
    PostToMain(
        [alive = m_alive, event = std::move(event)]
        {
            if (*alive)
                event();
        });
}

void FakeSocket::Connect(Events events)
{
    connectCalled = true;
    m_events = std::move(events);
}

void FakeSocket::Send(std::vector<uint8_t> message, std::function<void(bool)> done)
{
    // Decided at the time of the call: closing before `done` runs doesn't change the result it
    // gets.
    const bool ok = open && !closed;
    if (ok)
        sent.push_back(std::move(message));
    if (done)
        Post([done, ok] { done(ok); });
}

void FakeSocket::Close(int code)
{
    clientCloseCode = code;
    // With the flag off, the socket stays open after the client's close, like a server that
    // doesn't reply.
    if (closeOnClientClose)
        ServerClose(code);
}

void FakeSocket::ServerOpen()
{
    // Set at once, so a Send succeeds even before the queued onOpen has run.
    open = true;
    Post([this] { m_events.onOpen(); });
}

void FakeSocket::ServerSend(std::vector<uint8_t> frame)
{
    Post([this, frame = std::move(frame)]() mutable { m_events.onMessage(std::move(frame)); });
}

void FakeSocket::ServerError(std::string text)
{
    // Leaves the socket open; a test that wants the connection gone calls ServerClose too.
    Post([this, text] { m_events.onError(text); });
}

void FakeSocket::ServerClose(int code)
{
    // Keeps onClose to one call per socket, even when both sides close.
    if (closed)
        return;
    closed = true;
    open = false;
    Post([this, code] { m_events.onClose(code); });
}

FakeTransport::FakeTransport() = default;

FakeTransport::~FakeTransport()
{
    for (FakeSocket* s : sockets)
        if (s)
            s->m_owner = nullptr;
}

std::unique_ptr<net::WebSocket> FakeTransport::MakeWebSocket(std::string url, net::Headers headers)
{
    auto socket = std::make_unique<FakeSocket>(*this, std::move(url), std::move(headers));
    sockets.push_back(socket.get());
    return socket;
}

void FakeTransport::Request(net::HttpRequest request, std::function<void(net::HttpResponse)> done)
{
    // Recorded before autoAnswer is asked. If that gives nothing, the request waits for Answer or
    // FailRequest.
    requests.push_back({std::move(request), std::move(done), false});
    if (autoAnswer)
        if (std::optional<net::HttpResponse> answer = autoAnswer(requests.back().request))
        {
            requests.back().answered = true;
            PostToMain([done = requests.back().done, answer = *answer] { done(answer); });
        }
}

void FakeTransport::Answer(size_t index, long status, std::string body)
{
    // An index with no request throws.
    Pending& p = requests.at(index);
    p.answered = true;
    net::HttpResponse r = Ok(std::move(body), status);
    PostToMain([done = p.done, r] { done(r); });
}

void FakeTransport::FailRequest(size_t index, std::string error)
{
    Pending& p = requests.at(index);
    p.answered = true;
    net::HttpResponse r;
    // Marks a failure without any HTTP answer, unlike a bad status.
    r.networkError = true;
    r.error = std::move(error);
    PostToMain([done = p.done, r] { done(r); });
}

net::HttpResponse FakeTransport::Ok(std::string body, long status)
{
    net::HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    // 404 gives the error "HTTP 404"; 200 leaves it empty.
    if (status >= 400)
        r.error = "HTTP " + std::to_string(status);
    return r;
}
} // namespace zorvo::test
