/*
 * Runs HTTP requests through curl and WebSocket connections through Beast on a single network
 * thread, and returns their results through the main thread's queue. Public calls only post work
 * to the io_context, so curl handles and socket state are used by that one thread and need no
 * locks. A socket is split in two: a handle owned by the caller and a core that lives on the
 * network thread, joined by a small shared record. Destroying the handle silences its callbacks,
 * while the core closes the connection on its own.
 */
#include "engine/net/DesktopTransport.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/Url.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace zorvo::net
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Everything the network thread works with. The transport and its sockets share ownership, so a
// socket may outlive the transport that made it.
struct DesktopTransport::Impl : std::enable_shared_from_this<DesktopTransport::Impl>
{
    Impl(std::shared_ptr<MainThreadQueue> q, TransportOptions o)
        : queue(std::move(q)), options(std::move(o)), work(asio::make_work_guard(ioc)),
          ssl(asio::ssl::context::tls_client), curlTimer(ioc)
    {
        ssl.set_default_verify_paths();
        if (!options.caFile.empty())
        {
            // A file that cannot be read is only logged. Verification stays on with the system's
            // default certificates, so a server that only this file vouches for is then refused.
            boost::system::error_code ec;
            ssl.load_verify_file(options.caFile, ec);
            if (ec)
                log::Error("network: cannot read the trusted certificate file");
        }
        ssl.set_verify_mode(asio::ssl::verify_peer);
        // curl's global set-up belongs to the whole process, so it runs once however many
        // transports are made.
        static std::once_flag curlOnce;
        std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }

    ~Impl()
    {
        // Transfers still unfinished here end without their done callback. curl wants each easy
        // handle removed from the multi handle before it is cleaned up, and the multi handle
        // cleaned up last.
        for (auto& [easy, transfer] : transfers)
        {
            curl_multi_remove_handle(multi, easy);
            curl_slist_free_all(transfer.headers);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    void Post(std::function<void()> mainThreadWork) { queue->Post(std::move(mainThreadWork)); }

    // --- HTTP on curl's multi interface, pumped from the network thread ---
    struct Transfer
    {
        std::function<void(HttpResponse)> done;
        std::string url, body, answer;
        curl_slist* headers = nullptr;
        bool tooLarge = false;
        size_t maxBytes = 0;
    };

    // curl calls this for each piece of the body. Returning less than n makes it abort the
    // transfer, and tooLarge lets PumpCurl tell this abort from other write errors. With a limit
    // of 1000 and 900 bytes held, a piece of 100 is accepted and one of 101 ends the transfer.
    static size_t OnBody(char* data, size_t size, size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->answer.size() + n > t->maxBytes)
        {
            t->tooLarge = true;
            return 0;
        }
        t->answer.append(data, n);
        return n;
    }

    void StartRequest(HttpRequest request, std::function<void(HttpResponse)> done)
    {
        const std::optional<Url> url = Url::Parse(request.url);
        // Even this early failure goes through the queue, so done does not run inside the caller's
        // Request.
        if (!url || (url->scheme != "http" && url->scheme != "https"))
        {
            HttpResponse r;
            r.networkError = true;
            r.error = "bad request address";
            Post([done = std::move(done), r] { done(r); });
            return;
        }
        CURL* easy = curl_easy_init();
        // curl keeps pointers to this entry and to its body until the transfer ends. Map entries
        // do not move when others are added or erased, so both pointers stay valid.
        Transfer& t = transfers[easy];
        t.done = std::move(done);
        t.url = std::move(request.url);
        t.body = std::move(request.body);
        t.maxBytes = options.maxBodyBytes;
        for (const auto& [name, value] : request.headers)
            t.headers = curl_slist_append(t.headers, (name + ": " + value).c_str());
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        // curl parses the address itself, so it is held to the same two schemes as the check
        // above.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Stops curl from using signals for its timeouts, which a program with several threads
        // needs.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // curl does not use the asio TLS context, so the certificate file has to be given to it
        // separately.
        if (!options.caFile.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options.requestTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        // POST sends its body even when it is empty, other methods send one only when there is
        // something in it, and GET ignores it. The explicit size lets a body contain NUL bytes.
        if (request.method == "POST")
        {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
        }
        else if (request.method != "GET")
        {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            if (!t.body.empty())
            {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t.body.size()));
            }
        }
        curl_multi_add_handle(multi, easy);
        // Starts the transfer now instead of at the next timer tick.
        PumpCurl();
    }

    // Moves all transfers forward without blocking, posts the answers of the finished ones, and
    // polls again about every 2 ms while any remain. With none left the timer stays off until
    // StartRequest calls this again.
    void PumpCurl()
    {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
        {
            if (msg->msg != CURLMSG_DONE)
                continue;
            CURL* easy = msg->easy_handle;
            // Copied now because msg is no longer valid once the handle leaves the multi handle.
            const CURLcode result = msg->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end())
                continue;
            Transfer t = std::move(it->second);
            transfers.erase(it);
            curl_multi_remove_handle(multi, easy);
            HttpResponse r;
            if (result != CURLE_OK)
            {
                r.networkError = true;
                r.error = t.tooLarge ? "answer too large" : curl_easy_strerror(result);
            }
            else
            {
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
                r.body = std::move(t.answer);
                // A status such as 404 is an answer, not a network error: the body is kept and
                // error becomes "HTTP 404".
                if (r.status >= 400)
                    r.error = "HTTP " + std::to_string(r.status);
            }
            curl_slist_free_all(t.headers);
            curl_easy_cleanup(easy);
            Post([done = std::move(t.done), r = std::move(r)] { done(r); });
        }
        // A wait that is already pending is left to fire. Setting the expiry again would cancel it
        // and push the next poll back.
        if (!transfers.empty() && !curlTimerArmed)
        {
            curlTimerArmed = true;
            curlTimer.expires_after(std::chrono::milliseconds(2));
            curlTimer.async_wait(
                [weak = weak_from_this()](const boost::system::error_code& ec)
                {
                    // The io_context that stores this handler belongs to Impl, so a strong pointer
                    // here would let the two keep each other alive.
                    auto self = weak.lock();
                    if (!self || ec)
                        return;
                    self->curlTimerArmed = false;
                    self->PumpCurl();
                });
        }
    }

    std::shared_ptr<MainThreadQueue> queue;
    TransportOptions options;
    // Declared before work and curlTimer, which are built on it and must be destroyed first.
    asio::io_context ioc;
    // Keeps run() from returning while there is nothing to do.
    asio::executor_work_guard<asio::io_context::executor_type> work;
    asio::ssl::context ssl;
    CURLM* multi = nullptr;
    std::map<CURL*, Transfer> transfers;
    asio::steady_timer curlTimer;
    bool curlTimerArmed = false;
    std::thread thread;
};

namespace
{
// What the main thread and the network thread share of one socket. The net thread owns the stream;
// `events` and `mainAlive` are touched on the main thread only.
struct SocketShared
{
    WebSocket::Events events;
    // Cleared when the handle is destroyed; callbacks already queued check it and do nothing.
    bool mainAlive = true;
    // Set just before onClose, so that onClose runs at most once and no message follows it.
    bool closeDelivered = false;
};

// One connection as a chain of asynchronous steps: resolve, connect, TLS for secure streams,
// WebSocket handshake, then a read loop beside a write queue. Each pending handler holds a shared
// pointer to the core, which keeps it alive after the handle is gone. All methods after
// construction run on the network thread.
template <class Stream> class SocketCore : public std::enable_shared_from_this<SocketCore<Stream>>
{
public:
    using Impl = DesktopTransport::Impl;

    // impl outlives every core: cores live only in the handlers of impl's io_context.
    SocketCore(Impl* impl, Url url, Headers headers, std::shared_ptr<SocketShared> shared)
        : m_impl(impl), m_url(std::move(url)), m_headers(std::move(headers)), m_shared(std::move(shared)),
          m_resolver(m_impl->ioc), m_ws(MakeStream())
    {
    }

    void Start()
    {
        m_state = State::Connecting;
        m_resolver.async_resolve(m_url.host, std::to_string(m_url.EffectivePort()),
                                 [self = this->shared_from_this()](const boost::system::error_code& ec,
                                                                   tcp::resolver::results_type results)
                                 { self->OnResolve(ec, results); });
    }

    // Messages are accepted only while the connection is open and no close was asked for. Others
    // are not held for later: their sent callback gets false.
    void Send(std::vector<uint8_t> bytes, std::function<void(bool)> sent)
    {
        if (m_state != State::Open || m_closeRequested)
        {
            PostSent(std::move(sent), false);
            return;
        }
        m_writes.push_back({std::move(bytes), std::move(sent)});
        if (!m_writing)
            WriteNext();
    }

    // The first close wins and later ones, with their codes, are ignored. While connecting, the
    // pending step is broken off and its handler ends the connection. Once open, queued messages
    // go out first, and WriteNext starts the close when the queue is empty.
    void Close(int code)
    {
        if (m_state == State::Closed || m_closeRequested)
            return;
        m_closeRequested = true;
        m_closeCode = code;
        if (m_state == State::Connecting)
        {
            m_resolver.cancel();
            boost::system::error_code ignored;
            beast::get_lowest_layer(m_ws).socket().close(ignored);
            return;
        }
        if (!m_writing)
            StartClose();
    }

private:
    enum class State
    {
        Idle,
        Connecting,
        Open,
        Closed
    };
    struct Write
    {
        std::vector<uint8_t> bytes;
        std::function<void(bool)> sent;
    };

    Stream MakeStream()
    {
        // Decided at compile time because the two stream types take different constructor
        // arguments.
        if constexpr (std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>)
            return Stream(m_impl->ioc);
        else
            return Stream(m_impl->ioc, m_impl->ssl);
    }

    void OnResolve(const boost::system::error_code& ec, const tcp::resolver::results_type& results)
    {
        // The lookup may have succeeded just before Close could cancel it, so the flag is checked
        // as well. An empty reason makes Finish skip onError.
        if (ec || m_closeRequested)
            return Fail(ec ? "cannot resolve the server" : "", ec ? 1006 : m_closeCode);
        // This deadline covers the connect and the TLS handshake together: with a limit of 5000
        // ms, a connect that takes 3000 leaves 2000 for TLS.
        beast::get_lowest_layer(m_ws).expires_after(
            std::chrono::milliseconds(m_impl->options.connectTimeoutMs));
        beast::get_lowest_layer(m_ws).async_connect(
            results, [self = this->shared_from_this()](const boost::system::error_code& e,
                                                       const tcp::endpoint&) { self->OnConnect(e); });
    }

    void OnConnect(const boost::system::error_code& ec)
    {
        if (ec || m_closeRequested)
            return Fail(ec ? "cannot connect to the server" : "", ec ? 1006 : m_closeCode);
        // Room messages are small and answered at once: send each without a coalescing delay.
        boost::system::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().set_option(tcp::no_delay(true), ignored);
        if constexpr (std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>)
            Upgrade();
        else
        {
            // Names the host in the TLS greeting, so a server with several sites can choose the
            // matching certificate.
            SSL* native = m_ws.next_layer().native_handle();
            if (!SSL_set_tlsext_host_name(native, m_url.host.c_str()))
                return Fail("TLS set-up failed", 1015);
            // The chain check alone would accept a valid certificate issued for another host; this
            // ties it to the host in the address.
            m_ws.next_layer().set_verify_callback(asio::ssl::host_name_verification(m_url.host));
            m_ws.next_layer().async_handshake(
                asio::ssl::stream_base::client,
                [self = this->shared_from_this()](const boost::system::error_code& e)
                {
                    if (e)
                        return self->Fail("TLS handshake failed", 1015);
                    self->Upgrade();
                });
        }
    }

    void Upgrade()
    {
        // From here the WebSocket layer runs its own timeouts, and Beast wants the timer of the
        // layer below switched off so that the two do not compete.
        beast::get_lowest_layer(m_ws).expires_never();
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        // Beast calls this while it builds the upgrade request. set replaces a field of the same
        // name, so a caller's header wins over one already there.
        m_ws.set_option(websocket::stream_base::decorator(
            [headers = m_headers](websocket::request_type& req)
            {
                for (const auto& [name, value] : headers)
                    req.set(name, value);
            }));
        // A longer message makes the read fail, which OnRead reports as code 1009.
        m_ws.read_message_max(m_impl->options.maxMessageBytes);
        m_ws.binary(true);
        m_ws.async_handshake(m_url.Authority(), m_url.Target(),
                             [self = this->shared_from_this()](const boost::system::error_code& ec)
                             { self->OnHandshake(ec); });
    }

    void OnHandshake(const boost::system::error_code& ec)
    {
        if (ec)
            return Fail("the server refused the connection", 1006);
        m_state = State::Open;
        // Posted before the first read starts, so onOpen enters the queue ahead of any message.
        m_impl->Post(
            [shared = m_shared]
            {
                if (shared->mainAlive && shared->events.onOpen)
                    shared->events.onOpen();
            });
        Read();
        // Close may have arrived after the handshake finished but before this handler ran; the
        // state is Open now, so the closing handshake can begin.
        if (m_closeRequested)
            StartClose();
    }

    // One read is pending at a time, and OnRead starts the next until an error ends the loop. The
    // pending read also lets Beast answer pings and notice the peer's close.
    void Read()
    {
        m_ws.async_read(m_buffer, [self = this->shared_from_this()](const boost::system::error_code& ec,
                                                                    size_t) { self->OnRead(ec); });
    }

    void OnRead(const boost::system::error_code& ec)
    {
        if (ec)
        {
            // The peer closed properly: its own code is passed on, or 1005 when it gave none.
            if (ec == websocket::error::closed)
                return Finish("", m_ws.reason().code != 0 ? static_cast<int>(m_ws.reason().code) : 1005);
            // After our own Close a broken read is the expected end, so it carries the requested
            // code and no error text.
            if (m_closeRequested)
                return Finish("", m_closeCode);
            return Finish(ec == websocket::error::message_too_big ? "message too large" : "connection lost",
                          ec == websocket::error::message_too_big ? 1009 : 1006);
        }
        const auto data = m_buffer.cdata();
        std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data.data()),
                                   static_cast<const uint8_t*>(data.data()) + data.size());
        // Reads append to the buffer, so bytes left here would turn up at the start of the next
        // message.
        m_buffer.consume(m_buffer.size());
        m_impl->Post(
            [shared = m_shared, bytes = std::move(bytes)]() mutable
            {
                if (shared->mainAlive && !shared->closeDelivered && shared->events.onMessage)
                    shared->events.onMessage(std::move(bytes));
            });
        Read();
    }

    // Sends the queue one message at a time, since Beast allows only one write in flight. Each
    // completed write calls this again.
    void WriteNext()
    {
        // A Close that came during a write was put off until this point.
        if (m_writes.empty())
        {
            m_writing = false;
            if (m_closeRequested)
                StartClose();
            return;
        }
        m_writing = true;
        // asio::buffer only points at the bytes, so the message is not popped before the write.
        // Adding to the back of a deque does not move it.
        m_ws.async_write(asio::buffer(m_writes.front().bytes),
                         [self = this->shared_from_this()](const boost::system::error_code& ec, size_t)
                         {
                             // A lost link (Finish) may have failed and dropped the queued writes while
                             // this one was in flight: nothing is left to complete.
                             if (self->m_writes.empty())
                             {
                                 self->m_writing = false;
                                 return;
                             }
                             Write done = std::move(self->m_writes.front());
                             self->m_writes.pop_front();
                             self->PostSent(std::move(done.sent), !ec);
                             // One failed write fails all the messages behind it. Reporting the
                             // end of the connection is left to the read loop.
                             if (ec)
                             {
                                 for (Write& w : self->m_writes)
                                     self->PostSent(std::move(w.sent), false);
                                 self->m_writes.clear();
                                 self->m_writing = false;
                                 return;
                             }
                             self->WriteNext();
                         });
    }

    // Reached from Close, WriteNext and OnHandshake; m_closing makes sure the close handshake
    // starts once.
    void StartClose()
    {
        if (m_closing || m_state != State::Open)
            return;
        m_closing = true;
        // The handler only keeps the core alive. The end is reported when the pending read fails
        // and OnRead calls Finish.
        m_ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(m_closeCode)),
                         [self = this->shared_from_this()](const boost::system::error_code&) {});
    }

    void PostSent(std::function<void(bool)> sent, bool ok)
    {
        if (!sent)
            return;
        m_impl->Post(
            [shared = m_shared, sent = std::move(sent), ok]
            {
                if (shared->mainAlive)
                    sent(ok);
            });
    }

    void Fail(const char* why, int code) { Finish(why, code); }

    // Every ending comes through here, and only the first one counts. Unsent messages are reported
    // as failed before the close is posted. Finish("connection lost", 1006) leads to onError and
    // then onClose(1006), while an empty reason leads to onClose alone.
    void Finish(std::string why, int code)
    {
        if (m_state == State::Closed)
            return;
        m_state = State::Closed;
        for (Write& w : m_writes)
            PostSent(std::move(w.sent), false);
        m_writes.clear();
        m_impl->Post(
            [shared = m_shared, why = std::move(why), code]
            {
                if (!shared->mainAlive || shared->closeDelivered)
                    return;
                if (!why.empty() && shared->events.onError)
                    shared->events.onError(why);
                shared->closeDelivered = true;
                if (shared->events.onClose)
                    shared->events.onClose(code);
            });
    }

    Impl* m_impl;
    Url m_url;
    Headers m_headers;
    std::shared_ptr<SocketShared> m_shared;
    tcp::resolver m_resolver;
    Stream m_ws;
    beast::flat_buffer m_buffer;
    std::deque<Write> m_writes;
    State m_state = State::Idle;
    bool m_writing = false;
    // Set as soon as a close is asked for, which stops new sends; m_closing follows when the close
    // handshake starts.
    bool m_closeRequested = false;
    bool m_closing = false;
    int m_closeCode = 1000;
};

using PlainStream = websocket::stream<beast::tcp_stream>;
using SecureStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// The caller's end of a socket, used on the main thread. Connect creates either a plain or a
// secure core, and the other calls are posted to whichever exists.
class DesktopWebSocket : public WebSocket
{
public:
    DesktopWebSocket(std::shared_ptr<DesktopTransport::Impl> impl, std::string url, Headers headers)
        : m_impl(std::move(impl)), m_urlText(std::move(url)), m_headers(std::move(headers)),
          m_shared(std::make_shared<SocketShared>())
    {
    }

    ~DesktopWebSocket() override
    {
        // Cleared first, so events already in the queue reach nobody. The core then closes by
        // itself, kept alive by its handlers.
        m_shared->mainAlive = false;
        Close(1000);
    }

    void Connect(Events events) override
    {
        m_shared->events = std::move(events);
        const std::optional<Url> url = Url::Parse(m_urlText);
        if (!url || (url->scheme != "ws" && url->scheme != "wss"))
        {
            // Reported through the queue, so the callbacks do not run inside Connect. No core is
            // made, so a later Send reports false and Close does nothing.
            m_impl->Post(
                [shared = m_shared]
                {
                    if (!shared->mainAlive || shared->closeDelivered)
                        return;
                    if (shared->events.onError)
                        shared->events.onError("bad socket address");
                    shared->closeDelivered = true;
                    if (shared->events.onClose)
                        shared->events.onClose(1006);
                });
            return;
        }
        if (url->IsSecure())
        {
            auto core = std::make_shared<SocketCore<SecureStream>>(m_impl.get(), *url, m_headers, m_shared);
            m_secure = core;
            // The core's state belongs to the network thread, so even the start is posted there.
            asio::post(m_impl->ioc, [core] { core->Start(); });
        }
        else
        {
            auto core = std::make_shared<SocketCore<PlainStream>>(m_impl.get(), *url, m_headers, m_shared);
            m_plain = core;
            asio::post(m_impl->ioc, [core] { core->Start(); });
        }
    }

    // A message sent right after Connect usually finds the core still connecting and fails, so
    // callers should wait for onOpen. The sent callback comes back through the queue and is
    // dropped if this socket is gone by then.
    void Send(std::vector<uint8_t> message, std::function<void(bool)> sent) override
    {
        // The posted work holds its own pointers to the core, so it stays valid if this object is
        // destroyed first.
        auto plain = m_plain;
        auto secure = m_secure;
        if (!plain && !secure)
        {
            if (sent)
                m_impl->Post(
                    [shared = m_shared, sent = std::move(sent)]
                    {
                        if (shared->mainAlive)
                            sent(false);
                    });
            return;
        }
        asio::post(m_impl->ioc,
                   [plain, secure, message = std::move(message), sent = std::move(sent)]() mutable
                   {
                       if (plain)
                           plain->Send(std::move(message), std::move(sent));
                       else
                           secure->Send(std::move(message), std::move(sent));
                   });
    }

    void Close(int code) override
    {
        auto plain = m_plain;
        auto secure = m_secure;
        if (!plain && !secure)
            return;
        asio::post(m_impl->ioc,
                   [plain, secure, code]
                   {
                       if (plain)
                           plain->Close(code);
                       else
                           secure->Close(code);
                   });
    }

private:
    std::shared_ptr<DesktopTransport::Impl> m_impl;
    std::string m_urlText;
    Headers m_headers;
    std::shared_ptr<SocketShared> m_shared;
    std::shared_ptr<SocketCore<PlainStream>> m_plain;
    std::shared_ptr<SocketCore<SecureStream>> m_secure;
};
} // namespace

DesktopTransport::DesktopTransport(std::shared_ptr<MainThreadQueue> queue, TransportOptions options)
    : m_impl(std::make_shared<Impl>(std::move(queue), std::move(options)))
{
    // A plain pointer is enough, because the destructor joins the thread before it lets go of
    // Impl.
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
}

// stop() makes run() return even with work pending, so unfinished requests get no callback. The
// join has to come before Impl is released: the thread uses it, and destroying a joinable
// std::thread ends the program.
DesktopTransport::~DesktopTransport()
{
    m_impl->work.reset();
    m_impl->ioc.stop();
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

std::unique_ptr<WebSocket> DesktopTransport::MakeWebSocket(std::string url, Headers headers)
{
    // The socket shares Impl and can be used after the transport is gone, but work it posts then
    // no longer runs.
    return std::make_unique<DesktopWebSocket>(m_impl, std::move(url), std::move(headers));
}

void DesktopTransport::Request(HttpRequest request, std::function<void(HttpResponse)> done)
{
    // The handler is stored inside Impl's own io_context, so it cannot outlive the plain pointer
    // it holds.
    asio::post(m_impl->ioc,
               [impl = m_impl.get(), request = std::move(request), done = std::move(done)]() mutable
               { impl->StartRequest(std::move(request), std::move(done)); });
}
} // namespace zorvo::net
