/*
 * Runs the network side of the server: it listens, turns each accepted socket into an HTTP
 * session, and hands a connection that asks for a room over to a room socket. Frames then pass a
 * rate limit and a read-ahead queue on their way to the room, one at a time, and the room's
 * answers leave through a send queue. Each connection runs on its own strand, so its state needs
 * no lock. Start binds the ports, builds the services in order of dependence and only then runs
 * the threads; Stop closes, joins the threads and decides the games that remain.
 */
#include "server/GameServer.h"

#include "game/codec/RoomProtocol.h"
#include "server/AuthService.h"
#include "server/HttpApi.h"
#include "server/LobbyRoom.h"
#include "server/Matchmaker.h"
#include "server/Query.h"
#include "server/Room.h"
#include "server/RoomPeer.h"
#include "server/Secrets.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/TableService.h"
#include "server/economy/Economy.h"
#include "server/economy/EconomyTables.h"
#include "server/event/EventRoom.h"
#include "server/event/EventService.h"
#include "server/game/GameRoom.h"
#include "server/game/MatchRoom.h"
#include "server/game/MatchService.h"
#include "server/game/StageRules.h"

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace zorvo::server
{
namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// Frames a player may have waiting to be sent. The one being written counts too, as it leaves the
// queue only when its write is done.
constexpr std::size_t kMaxQueuedFrames = 512;
// Bytes a player may have waiting to be sent before it counts as not reading (its socket is closed).
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;
// Frames of a player read ahead of its room: the room handles one frame at a time, and the socket
// reads on only while less than this waits behind it, so a player that sends faster than its room
// answers is held back by TCP instead of filling the server's memory.
constexpr std::size_t kReadAheadBytes = 64 * 1024;
// Set anew for each request, so it also ends a kept-alive connection that stays idle between
// requests.
constexpr auto kHttpTimeout = std::chrono::seconds(30);

// For rates and room time: a change of the system clock does not move it.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// For times that must mean the same after a restart, such as a token's expiry.
int64_t WallSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The reward table's tutorial coins and gold: every player counts as past the tutorial, so a new
// account is given them (and can pay its first stakes).
AuthService::Welcome WelcomeOf(const EconomyTables& tables)
{
    constexpr int32_t kTutorialCoinRow = 1; // looked up by id: the reward table's rows
    constexpr int32_t kTutorialGoldRow = 2;
    AuthService::Welcome welcome;
    // A row the table lacks adds nothing. The row's item type, not its id, decides between coins
    // and gold, so two coin rows would add up and a row of another type is passed over.
    for (const int32_t id : {kTutorialCoinRow, kTutorialGoldRow})
        if (const RewardRow* row = tables.Reward(id))
        {
            if (row->itemType == "CO")
                welcome.coin += row->qty;
            else if (row->itemType == "GO")
                welcome.gold += row->qty;
        }
    return welcome;
}
} // namespace

// Connections open, in all and by address.
struct ConnectionBook
{
    // Guards both counts: slots are taken in the accept handler and released on whichever thread
    // drops the last holder.
    std::mutex mutex;
    int open = 0;
    // Holds only addresses with an open connection. An entry that falls to 0 is erased, so the map
    // does not grow with every address ever seen.
    std::map<std::string, int> byAddress;
};

// One open connection counted against the caps; released when the last holder of it goes.
struct ConnectionSlot
{
    ConnectionBook& book;
    std::string address;
    ~ConnectionSlot();
};

// Everything behind GameServer. The order of the members matters: they are destroyed from the last
// up, so the matchmaker and the rooms it holds go before the services declared above it, and the
// io_context goes after all of those.
struct ServerCore
{
    explicit ServerCore(ServerConfig c);

    // Before the io_context: the sessions it still holds when it goes release their slots here.
    ConnectionBook connections;
    // First of the rest: destroyed last, after everything that holds its executors.
    asio::io_context ioc;
    // Start() writes the port it really bound back into this copy.
    ServerConfig config;
    std::unique_ptr<Store> store;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<TableService> tables;
    std::unique_ptr<EconomyTables> economyTables;
    std::unique_ptr<Economy> economy;
    std::unique_ptr<StageRules> stages;
    std::unique_ptr<MatchService> matchService; // outlives the rooms, which the matchmaker holds
    std::unique_ptr<EventService> events;
    std::unique_ptr<Matchmaker> matchmaker;
    std::unique_ptr<HttpApi> api;
    RoomRules rules;
    std::optional<ssl::context> tls;
    // Starts at 1, because 0 is a room socket's value until it is given a seat.
    std::atomic<uint64_t> nextPeerId{1};
    // Room sockets in existence, counted by RoomSocket's constructor and destructor. Stop() waits
    // for it to reach 0.
    std::atomic<int> liveSockets{0};
    std::atomic<int> pausedSockets{0}; // room sockets not read while their room catches up
    std::optional<tcp::acceptor> acceptor;
    std::optional<tcp::acceptor> statusAcceptor;
    std::optional<asio::steady_timer> sweepTimer;
    std::vector<std::thread> threads;
    std::atomic<bool> running{false};
    // CutLinks: room sockets are dropped as a lost link drops them, and new connections refused.
    std::atomic<bool> linksCut{false};
    std::mutex cutMutex;
    // Weak, so the list keeps no closed socket alive, and type-erased, because RoomSocket is a
    // different class for plain and TLS streams. Run() clears out the dead entries whenever it
    // adds one.
    std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> roomSockets;

    int connectionCap = 0; // of open connections in all (the config's, or below the descriptor limit)
    // The accept loop's pause after the process ran out of descriptors (doubling to a second).
    std::optional<asio::steady_timer> acceptTimer;
    std::chrono::milliseconds acceptBackoff{0};
    std::chrono::steady_clock::time_point acceptLogged{};
    int acceptFailures = 0;

    std::shared_ptr<ConnectionSlot> TakeSlot(const tcp::socket& socket);
    void Accept(tcp::acceptor& on, bool status);
    void ScheduleSweep();
};

namespace
{
// One player's WebSocket, from the upgrade to the close. Its handlers run on the stream's strand,
// and Send, Close and Cut, which other threads may call, post to that strand instead of acting
// directly; that is why the fields have no mutex. Each pending operation holds a shared_ptr to the
// socket and so keeps it alive until its handler has run.
template <class Stream>
class RoomSocket : public RoomPeer, public std::enable_shared_from_this<RoomSocket<Stream>>
{
public:
    RoomSocket(ServerCore& server, std::shared_ptr<ConnectionSlot> slot, Stream&& stream)
        : m_server(server), m_slot(std::move(slot)), m_ws(std::move(stream))
    {
        ++m_server.liveSockets;
    }
    ~RoomSocket() override
    {
        --m_server.liveSockets;
        // A socket released while paused never reaches Handled(), so its share of the paused count
        // is given back here.
        if (m_readPaused)
            --m_server.pausedSockets;
    }

    void Run(http::request<http::string_body> request, SocketTarget target)
    {
        {
            // Registered before the handshake, so CutLinks() also reaches a socket that is still
            // being accepted.
            const std::lock_guard lock(m_server.cutMutex);
            std::erase_if(m_server.roomSockets, [](const auto& e) { return e.first.expired(); });
            std::weak_ptr<RoomSocket> self = this->shared_from_this();
            m_server.roomSockets.emplace_back(self,
                                              [self]
                                              {
                                                  if (auto s = self.lock())
                                                      s->Cut();
                                              });
        }
        m_target = std::move(target);
        // The HTTP session's 30 s deadline came along with the stream and would cut the WebSocket
        // off; the WebSocket's own timeouts, set next, take over.
        beast::get_lowest_layer(m_ws).expires_never();
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        // A longer message fails the read, and the connection ends through DoRead's error path.
        m_ws.read_message_max(m_server.config.maxFrameBytes);
        m_ws.binary(true);
        m_ws.async_accept(request,
                          [self = this->shared_from_this()](beast::error_code ec) { self->OnAccept(ec); });
    }

    // The frame is shared, not copied, so one buffer can go to many players. Once closing has
    // begun, further frames are dropped.
    void Send(std::shared_ptr<const std::vector<uint8_t>> frame) override
    {
        asio::post(m_ws.get_executor(),
                   [self = this->shared_from_this(), frame = std::move(frame)]
                   {
                       if (self->m_closing)
                           return;
                       if (self->m_queue.size() >= kMaxQueuedFrames ||
                           self->m_queuedBytes + frame->size() > kMaxQueuedBytes)
                       {
                           log::Warn("socket: a player reads too slowly; closed");
                           self->m_queue.clear();
                           self->m_queuedBytes = 0;
                           self->m_closeCode = close_code::kPolicy;
                           self->m_closing = true;
                           if (!self->m_writing)
                               self->DoClose();
                           return;
                       }
                       self->m_queuedBytes += frame->size();
                       self->m_queue.push_back(frame);
                       if (!self->m_writing)
                           self->DoWrite();
                   });
    }

    // Takes no more frames but lets those already queued go out: while a write is under way the
    // close is left to DoWrite's handler, which starts it when the queue is empty. The first code
    // given wins; later calls do nothing.
    void Close(uint16_t code) override
    {
        asio::post(m_ws.get_executor(),
                   [self = this->shared_from_this(), code]
                   {
                       if (self->m_closing)
                           return;
                       self->m_closing = true;
                       self->m_closeCode = code;
                       if (!self->m_writing)
                           self->DoClose();
                   });
    }

private:
    // The link drops without a close frame (the seat then waits for a reconnection).
    void Cut()
    {
        // Closing the TCP socket fails the pending read, whose handler then tells the room.
        asio::post(m_ws.get_executor(),
                   [self = this->shared_from_this()]
                   {
                       beast::error_code ignored;
                       beast::get_lowest_layer(self->m_ws).socket().close(ignored);
                   });
    }

    void OnAccept(beast::error_code ec)
    {
        if (ec)
            return;
        // The target names the process as well as the room, so a socket meant for another process
        // is turned away before a seat is looked up.
        if (m_target.processId != m_server.matchmaker->ProcessId())
            return Refuse("this server does not host that room");
        // Gives either a seat or the reason there is none, as text for the player.
        auto claim = m_server.matchmaker->ClaimSeat(m_target.roomId, m_target.sessionId);
        if (const auto* why = std::get_if<std::string>(&claim))
            return Refuse(*why);
        SeatClaim& seat = std::get<SeatClaim>(claim);
        // Room and peer id must be set before reading starts: Arrived() takes a socket without a
        // room for a refused one and throws its frames away.
        m_room = seat.room;
        m_peerId = m_server.nextPeerId++;
        // The bucket starts full, so the whole burst is available from the first frame.
        m_tokens = m_server.rules.messageBurst;
        m_tokensAt = SteadySeconds();
        m_room->Attach(m_peerId, this->shared_from_this(), m_target.sessionId, seat.accountIdx,
                       seat.generation);
        DoRead();
    }

    // Send and Close post to the same strand and so run in this order: the error is queued before
    // closing begins, and the close waits until it is written.
    void Refuse(const std::string& why)
    {
        log::Info("socket: join refused: {}", why);
        Send(std::make_shared<const std::vector<uint8_t>>(net::EncodeJoinError(why)));
        Close(close_code::kPolicy);
        DoRead(); // drains the peer's frames until the close completes
    }

    // Each read's handler leads to the next read, unless Arrived() pauses; Handled() then restarts
    // the chain. Two reads therefore never overlap, which the stream does not allow.
    void DoRead()
    {
        m_ws.async_read(m_buffer,
                        [self = this->shared_from_this()](beast::error_code ec, std::size_t)
                        {
                            if (ec)
                            {
                                // The one place here that tells the room the connection has ended.
                                // A failed write does not report it but leaves it to the read.
                                if (self->m_room)
                                    self->m_room->Closed(self->m_peerId);
                                self->m_room.reset();
                                return;
                            }
                            const auto data = self->m_buffer.cdata();
                            const auto* begin = static_cast<const uint8_t*>(data.data());
                            // A copy, because m_buffer is emptied for the next read while this
                            // frame may still be waiting for the room.
                            std::vector<uint8_t> frame(begin, begin + data.size());
                            self->m_buffer.consume(self->m_buffer.size());
                            self->Arrived(std::move(frame));
                        });
    }

    // A frame from the player: charged to its rate as it arrives, whatever its room is doing, then
    // queued for the room. A player over its rate has the frame dropped, and one that keeps on is
    // closed (1008).
    void Arrived(std::vector<uint8_t> frame)
    {
        if (!m_room || m_closing)
            return DoRead(); // drains the peer's frames until the close completes
        const RoomRules& rules = m_server.rules;
        const double now = SteadySeconds();
        // The bucket refills with time up to messageBurst, and a frame costs 1. With 10 messages a
        // second and a burst of 20, a bucket at 0.4 holds 1.4 after 0.1 s: the frame passes and
        // leaves 0.4. After only 0.05 s it would hold 0.9: the frame is dropped, but the 0.9
        // stays.
        m_tokens = std::min(rules.messageBurst, m_tokens + (now - m_tokensAt) * rules.messagesPerSecond);
        m_tokensAt = now;
        if (m_tokens < 1)
        {
            // Logged for the first drop only, so a flood does not fill the log.
            if (++m_dropped == 1)
                log::Warn("socket: a player sends too fast; frames dropped");
            // The count is never lowered, so drops add up over the life of the connection: with a
            // limit of 100, the 101st closes it.
            if (m_dropped > rules.floodLimit)
            {
                log::Warn("socket: a player kept flooding; closed");
                Close(close_code::kPolicy);
            }
            return DoRead();
        }
        m_tokens -= 1;
        m_pendingBytes += frame.size();
        m_pending.push_back(std::move(frame));
        Pump();
        // Tested after Pump(), so a frame the room took at once does not count. Say the room is
        // busy, a 40 KB frame waits and one of 30 KB arrives: 70 KB is over the 64 KB mark and no
        // new read starts. When the room is done, Handled() passes it the 40 KB frame, 30 KB
        // remain and reading resumes.
        if (m_pendingBytes < kReadAheadBytes)
            return DoRead();
        m_readPaused = true;
        ++m_server.pausedSockets;
    }

    // Hands the next frame to the room once it has handled the one before.
    void Pump()
    {
        // m_inRoom keeps the frames in order by letting only one into the room at a time;
        // Handled() clears it.
        if (m_inRoom || m_pending.empty() || !m_room)
            return;
        m_inRoom = true;
        std::vector<uint8_t> frame = std::move(m_pending.front());
        m_pending.pop_front();
        m_pendingBytes -= frame.size();
        // The room may report back from another thread, so the result is posted to the strand. The
        // weak pointer keeps an unfinished frame from holding a closed socket alive.
        m_room->Frame(m_peerId, std::move(frame),
                      [weak = std::weak_ptr<RoomSocket>(this->shared_from_this())]
                      {
                          if (const auto self = weak.lock())
                              asio::post(self->m_ws.get_executor(), [self] { self->Handled(); });
                      });
    }

    void Handled()
    {
        m_inRoom = false;
        // Pump() comes first because it lowers m_pendingBytes. In the other order a single waiting
        // frame of 64 KB or more would keep reading paused for one frame longer.
        Pump();
        if (m_readPaused && m_pendingBytes < kReadAheadBytes)
        {
            m_readPaused = false;
            --m_server.pausedSockets;
            DoRead();
        }
    }

    // A WebSocket stream takes one write at a time. m_writing marks it, and the handler goes on to
    // the next frame, or to a close that was waiting for the queue to empty.
    void DoWrite()
    {
        m_writing = true;
        m_ws.async_write(asio::buffer(*m_queue.front()),
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t)
                         {
                             self->m_writing = false;
                             if (ec)
                             {
                                 self->m_queue.clear();
                                 self->m_queuedBytes = 0;
                                 return;
                             }
                             self->m_queuedBytes -= self->m_queue.front()->size();
                             self->m_queue.pop_front();
                             if (!self->m_queue.empty())
                                 self->DoWrite();
                             else if (self->m_closing)
                                 self->DoClose();
                         });
    }

    void DoClose()
    {
        // m_closing only says that no more frames are taken; this flag says that the closing
        // handshake has begun, which may happen once per stream.
        if (m_closeStarted)
            return;
        m_closeStarted = true;
        m_ws.async_close(websocket::close_reason(m_closeCode),
                         [self = this->shared_from_this()](beast::error_code) {});
    }

    ServerCore& m_server;
    // Shared with the HTTP session it came from, so the connection counts against the caps for as
    // long as the WebSocket lives.
    std::shared_ptr<ConnectionSlot> m_slot;
    websocket::stream<Stream> m_ws;
    beast::flat_buffer m_buffer;
    SocketTarget m_target;
    std::shared_ptr<Room> m_room;
    uint64_t m_peerId = 0;
    std::deque<std::shared_ptr<const std::vector<uint8_t>>> m_queue;
    std::size_t m_queuedBytes = 0;
    std::deque<std::vector<uint8_t>> m_pending; // read, charged, waiting for the room
    std::size_t m_pendingBytes = 0;
    bool m_inRoom = false;     // the room has a frame of this socket it has not handled yet
    bool m_readPaused = false; // reading waits for the room
    // Frames the player may send right now; fractions build up between frames.
    double m_tokens = 0;
    double m_tokensAt = 0;
    int m_dropped = 0;
    bool m_writing = false;
    bool m_closing = false;
    bool m_closeStarted = false;
    uint16_t m_closeCode = close_code::kNormal;
};

// One connection while it speaks HTTP: it reads a request, answers it, and repeats while the
// connection is kept alive. Only pending operations hold the session, so a path that starts
// nothing new ends it and closes its socket.
template <class Stream> class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>>
{
public:
    template <class... Args>
    HttpSession(ServerCore& server, bool status, std::shared_ptr<ConnectionSlot> slot, Args&&... args)
        : m_server(server), m_status(status), m_slot(std::move(slot)), m_stream(std::forward<Args>(args)...)
    {
    }

    void Run()
    {
        if constexpr (std::is_same_v<Stream, TlsStream>)
        {
            beast::get_lowest_layer(m_stream).expires_after(kHttpTimeout);
            m_stream.async_handshake(ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code ec)
                                     {
                                         if (!ec)
                                             self->DoRead();
                                     });
        }
        else
            DoRead();
    }

private:
    void DoRead()
    {
        // A parser takes a single message, so each request gets a new one. m_buffer stays, as it
        // may already hold the start of the next request.
        m_parser.emplace();
        m_parser->body_limit(m_server.config.maxHttpBody);
        m_parser->header_limit(8 * 1024);
        beast::get_lowest_layer(m_stream).expires_after(kHttpTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t)
                         { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec)
    {
        if (ec == http::error::end_of_stream)
            return Shutdown();
        if (ec)
        {
            // A request the parser refused is answered (and the connection closed); a timeout or a
            // peer that went away is not.
            if (ec == http::error::body_limit || ec == http::error::header_limit ||
                ec == http::error::buffer_overflow)
            {
                log::Warn("http: request over the size limit refused");
                return Refuse(413, "request too large");
            }
            // Compares categories, not codes: any other error of the HTTP parser counts as
            // malformed, while timeouts and network errors belong to other categories. The size
            // limits share the HTTP category, so they have to be tested first to get their 413.
            if (ec.category() == http::make_error_code(http::error::bad_target).category())
                return Refuse(400, "malformed request");
            return;
        }
        http::request<http::string_body> request = m_parser->release();
        // Catches a connection opened before the links were cut; Accept() turns away the new ones.
        // The status listener is exempt in both places.
        if (!m_status && m_server.linksCut)
        {
            beast::error_code ignored;
            beast::get_lowest_layer(m_stream).socket().close(ignored);
            return;
        }
        if (!m_status && websocket::is_upgrade(request))
        {
            auto target =
                ParseSocketTarget(std::string_view(request.target().data(), request.target().size()));
            // Answered over plain HTTP, since the upgrade has not been accepted yet.
            if (!target)
                return Reply(request, HttpReply{404, R"({"error":"not a room"})", "application/json"});
            // The stream moves to the room socket and this session ends. The slot is copied, not
            // moved, so the connection stays counted throughout.
            std::make_shared<RoomSocket<Stream>>(m_server, m_slot, std::move(m_stream))
                ->Run(std::move(request), std::move(*target));
            return;
        }
        // These are views into the request and the slot, usable only while this function runs.
        const HttpRequestView view{
            std::string_view(request.method_string().data(), request.method_string().size()),
            std::string_view(request.target().data(), request.target().size()),
            std::string_view(request[http::field::host].data(), request[http::field::host].size()),
            request.body(),
            std::is_same_v<Stream, TlsStream>,
            m_slot ? std::string_view(m_slot->address) : ""};
        Reply(request, m_status ? m_server.api->HandleStatus(view) : m_server.api->Handle(view));
    }

    // An answer to a request that could not be read whole: written, then the connection closed.
    void Refuse(unsigned status, std::string_view why)
    {
        // Reply() reads only the version and the keep-alive choice of a request, so a blank one
        // that asks to close is enough.
        http::request<http::string_body> request(http::verb::get, "/", 11);
        request.keep_alive(false);
        m_drain = true;
        Reply(request, HttpReply{status, R"({"error":")" + std::string(why) + R"("})", "application/json"});
    }

    void Reply(const http::request<http::string_body>& request, HttpReply reply)
    {
        if (reply.delayMs > 0)
        {
            // A held answer (the status service's script): written when its timer ends.
            auto timer = std::make_shared<asio::steady_timer>(m_stream.get_executor());
            timer->expires_after(std::chrono::milliseconds(reply.delayMs));
            // Cleared, so that the second call writes the answer instead of waiting again.
            reply.delayMs = 0;
            // The handler holds the timer itself; otherwise it would be destroyed on return, which
            // cancels the wait.
            timer->async_wait(
                [self = this->shared_from_this(), timer, request,
                 reply = std::move(reply)](beast::error_code ec) mutable
                {
                    if (!ec)
                        self->Reply(request, std::move(reply));
                });
            return;
        }
        // Shared, because the write still uses it after this function has returned. The handler
        // also reads the keep-alive choice from it.
        auto response = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(reply.status), request.version());
        response->set(http::field::server, "zorvo-server");
        response->set(http::field::content_type, reply.contentType);
        response->set(http::field::cache_control, "no-store");
        response->keep_alive(request.keep_alive());
        response->body() = std::move(reply.body);
        // Sets Content-Length from the body, so it must follow the assignment of the body.
        response->prepare_payload();
        http::async_write(m_stream, *response,
                          [self = this->shared_from_this(), response](beast::error_code ec, std::size_t)
                          {
                              if (ec)
                                  return;
                              if (response->keep_alive())
                                  self->DoRead();
                              else
                                  self->Shutdown();
                          });
    }

    void Shutdown()
    {
        if constexpr (std::is_same_v<Stream, TlsStream>)
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        else
        {
            beast::error_code ignored;
            // Only the sending side is closed: the peer sees the end of the answer, and Drain()
            // can still read.
            m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            if (m_drain)
                Drain();
        }
    }

    // Reads what is left of a refused request until the peer closes (or a few seconds pass), so the
    // answer is not lost to a reset by the unread bytes.
    void Drain()
    {
        beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(3));
        m_stream.async_read_some(asio::buffer(m_scratch),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t)
                                 {
                                     if (!ec)
                                         self->Drain();
                                 });
    }

    ServerCore& m_server;
    const bool m_status;
    std::shared_ptr<ConnectionSlot> m_slot;
    bool m_drain = false;
    std::array<char, 4096> m_scratch{};
    Stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
};
} // namespace

// ioc is declared before config and so is initialised first, which lets c.threads be read before c
// is moved from. The body has to use config, not c.
ServerCore::ServerCore(ServerConfig c) : ioc(std::max(1, c.threads)), config(std::move(c))
{
    rules.developerMode = config.developerMode;
    rules.messagesPerSecond = config.messagesPerSecond;
    rules.messageBurst = config.messageBurst;
    // A clock given in the config drives room time and the sweep; the message rate in Arrived()
    // stays on SteadySeconds().
    rules.clock = config.steadyClock ? config.steadyClock : std::function<double()>(SteadySeconds);
}

ConnectionSlot::~ConnectionSlot()
{
    const std::lock_guard lock(book.mutex);
    --book.open;
    if (const auto it = book.byAddress.find(address); it != book.byAddress.end() && --it->second <= 0)
        book.byAddress.erase(it);
}

std::shared_ptr<ConnectionSlot> ServerCore::TakeSlot(const tcp::socket& socket)
{
    beast::error_code ec;
    const auto remote = socket.remote_endpoint(ec);
    // When the peer is already gone its address cannot be read; such connections share the empty
    // address and its cap.
    const std::string address = ec ? std::string() : remote.address().to_string();
    const std::lock_guard lock(connections.mutex);
    int& fromAddress = connections.byAddress[address];
    if (connections.open >= connectionCap || fromAddress >= config.maxConnectionsPerAddress)
    {
        // The lookup above added a new address with a count of 0. A refusal takes that entry out
        // again, while an address at its own cap keeps its count.
        if (fromAddress == 0)
            connections.byAddress.erase(address);
        return nullptr;
    }
    ++connections.open;
    ++fromAddress;
    return std::shared_ptr<ConnectionSlot>(new ConnectionSlot{connections, address});
}

// Takes one connection, then calls itself for the next, so a listener has one accept outstanding.
// `on` is captured by reference and must stay in place; both acceptors are members of ServerCore.
void ServerCore::Accept(tcp::acceptor& on, bool status)
{
    // Each socket is accepted onto a new strand, which keeps that connection's handlers from
    // running at the same time on different threads.
    on.async_accept(
        asio::make_strand(ioc),
        [this, &on, status](beast::error_code ec, tcp::socket socket)
        {
            if (ec)
            {
                // The acceptor was closed or the server is stopping; not accepting again ends the
                // loop.
                if (ec == asio::error::operation_aborted || !running)
                    return;
                // The process's own descriptor limit, the system-wide one (ENFILE) and lack of
                // memory: an immediate retry would most likely meet the same condition again.
                // Other errors are retried at once.
                const bool outOfDescriptors = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                                              ec == asio::error::no_buffer_space ||
                                              ec == asio::error::no_memory;
                if (!outOfDescriptors)
                {
                    log::Warn("listener: accept failed: {}", ec.message());
                    return Accept(on, status);
                }
                // Out of descriptors: wait (100 ms, doubling to a second) instead of spinning, and
                // say so once a second at most.
                ++acceptFailures;
                const auto now = std::chrono::steady_clock::now();
                if (now - acceptLogged >= std::chrono::seconds(1))
                {
                    log::Warn("listener: accept failed {} time(s): {}; pausing", acceptFailures,
                              ec.message());
                    acceptLogged = now;
                    acceptFailures = 0;
                }
                // The lower bound turns 0 into 100 ms; then come 200, 400 and 800, and 1600 is cut
                // to 1000. An accepted connection sets it back to 0.
                acceptBackoff = std::clamp(acceptBackoff * 2, std::chrono::milliseconds(100),
                                           std::chrono::milliseconds(1000));
                acceptTimer->expires_after(acceptBackoff);
                acceptTimer->async_wait(
                    [this, &on, status](beast::error_code waited)
                    {
                        if (!waited && running)
                            Accept(on, status);
                    });
                return;
            }
            acceptBackoff = std::chrono::milliseconds(0);
            // Game messages are small and every one is waited for: no coalescing delay.
            beast::error_code ignored;
            // Comes before TakeSlot(), so a connection refused here is not counted.
            if (linksCut && !status)
            {
                socket.close(ignored);
                Accept(on, status);
                return;
            }
            socket.set_option(tcp::no_delay(true), ignored);
            auto slot = TakeSlot(socket);
            if (!slot)
            {
                // Over a cap: a short 503, written without a session, then closed.
                static const std::string kBusy = "HTTP/1.1 503 Service Unavailable\r\nContent-Type: "
                                                 "application/json\r\nContent-Length: 27\r\nConnection: "
                                                 "close\r\n\r\n{\"error\":\"server too busy\"}";
                // The handler holds the socket, which closes once the write is done. kBusy is
                // static because the write refers to its bytes after this function has returned.
                auto held = std::make_shared<tcp::socket>(std::move(socket));
                asio::async_write(*held, asio::buffer(kBusy),
                                  [held](beast::error_code, std::size_t)
                                  {
                                      beast::error_code ignore;
                                      held->shutdown(tcp::socket::shutdown_send, ignore);
                                  });
                return Accept(on, status);
            }
            // The status listener speaks plain HTTP even when the game listener uses TLS.
            if (!status && tls)
                std::make_shared<HttpSession<TlsStream>>(*this, false, std::move(slot), std::move(socket),
                                                         *tls)
                    ->Run();
            else
                std::make_shared<HttpSession<PlainStream>>(*this, status, std::move(slot), std::move(socket))
                    ->Run();
            Accept(on, status);
        });
}

// The next second is timed from the end of a pass, so a slow pass delays the following one and two
// never overlap.
void ServerCore::ScheduleSweep()
{
    sweepTimer->expires_after(std::chrono::seconds(1));
    sweepTimer->async_wait(
        [this](beast::error_code ec)
        {
            if (ec || !running)
                return;
            matchmaker->Sweep();
            const double now = rules.clock();
            for (const auto& room : matchmaker->Rooms())
                room->Tick(now);
            ScheduleSweep();
        });
}

GameServer::GameServer(ServerConfig config) : m_impl(std::make_unique<ServerCore>(std::move(config))) {}

GameServer::~GameServer()
{
    Stop();
}

// Throws when the configuration is refused, a port cannot be bound or a service cannot be built.
// `running` is still false then, so Stop() does nothing and the members' destructors release what
// was made.
void GameServer::Start()
{
    ServerCore& s = *m_impl;
    if (s.running)
        return;
    const ServerConfig& config = s.config;
    if (config.tlsCertificate.empty() != config.tlsPrivateKey.empty())
        throw std::runtime_error("TLS needs both a certificate and a private key");
    if (!config.UsesTls() && !IsLoopbackAddress(config.listenAddress) && !config.allowInsecure)
        throw std::runtime_error("listening on " + config.listenAddress +
                                 " needs TLS (--tls-cert and --tls-key) or an explicit --insecure");
    if (config.UsesTls())
    {
        s.tls.emplace(ssl::context::tls_server);
        s.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                           ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        // A certificate or key that cannot be loaded throws here, before a port is taken.
        s.tls->use_certificate_chain_file(config.tlsCertificate.string());
        s.tls->use_private_key_file(config.tlsPrivateKey.string(), ssl::context::pem);
    }

    // Bind first: a port in use leaves no trace (no store file) behind.
    auto open = [&s](const std::string& address, uint16_t port)
    {
        // An address as it is, or a name (such as localhost) resolved, its IPv4 address first.
        beast::error_code notAnAddress;
        // An error only means that the text is not a numeric address; it is then resolved as a
        // name.
        tcp::endpoint endpoint(asio::ip::make_address(address, notAnAddress), port);
        if (notAnAddress)
        {
            tcp::resolver resolver(s.ioc);
            const auto found = resolver.resolve(address, std::to_string(port));
            if (found.empty())
                throw std::runtime_error("cannot resolve the listen address " + address);
            endpoint = found.begin()->endpoint();
            for (const auto& entry : found)
                if (entry.endpoint().address().is_v4())
                {
                    endpoint = entry.endpoint();
                    break;
                }
        }
        tcp::acceptor acceptor(s.ioc);
        acceptor.open(endpoint.protocol());
        // Lets a restarted server bind while connections of the last run linger in TIME_WAIT.
        acceptor.set_option(asio::socket_base::reuse_address(true));
        acceptor.bind(endpoint);
        acceptor.listen(asio::socket_base::max_listen_connections);
        return acceptor;
    };
    s.acceptor.emplace(open(config.listenAddress, config.port));
    // With port 0 the system picks a free one; Port(), Url() and the log line then give the real
    // number.
    s.config.port = s.acceptor->local_endpoint().port();
    if (config.serveStatus)
        s.statusAcceptor.emplace(open(config.statusAddress, config.statusPort));

    std::filesystem::path dataFile = config.dataFile;
    if (dataFile.empty())
    {
        const auto folder = Store::DefaultFolder();
        if (!folder)
            throw std::runtime_error("no data folder: set XDG_DATA_HOME or HOME");
        dataFile = *folder / "zorvo-server.sqlite";
    }
    s.store = std::make_unique<Store>(dataFile);
    // Games a stopped or killed server left undecided: their stakes go back before anyone plays.
    if (const int refunded = s.store->RefundOpenGames(); refunded > 0)
        log::Warn("server: {} game(s) left open by the last run; their stakes were returned", refunded);
    std::string tokenKey = config.tokenKey;
    if (tokenKey.empty())
    {
        try
        {
            tokenKey = KeptKey(dataFile.parent_path() / "access-token.key");
        }
        catch (const std::exception& e)
        {
            log::Warn("server: no access-token key kept ({}); sign-ins end with this process", e.what());
        }
    }
    // From here on the order follows use: a service is handed references to those built before it,
    // and no connection is accepted until all of them exist.
    s.auth = std::make_unique<AuthService>(*s.store, config.tokenLifetimeSeconds, WallSeconds, tokenKey);
    s.tables = std::make_unique<TableService>(config.assets);
    s.economyTables = std::make_unique<EconomyTables>(*s.tables, config.assets);
    if (config.welcomeNewAccounts)
        s.auth->SetWelcome(WelcomeOf(*s.economyTables));
    s.economy = std::make_unique<Economy>(*s.store, *s.economyTables,
                                          EconomySettings{config.receiptKey, config.linkKey, WallSeconds()},
                                          WallSeconds);
    s.stages = std::make_unique<StageRules>(*s.tables);
    Matchmaker::Limits limits;
    limits.lobbyClients = config.lobbyClients;
    // The factory reaches the other services through s at the time a room is made. matchService
    // needs the matchmaker and is built after it, so no "match" room may be made before then.
    s.matchmaker = std::make_unique<Matchmaker>(
        RandomHex(6),
        [&s](const std::string& name, const std::string& roomId) -> std::shared_ptr<Room>
        {
            if (name == "lobby")
                return std::make_shared<LobbyRoom>(s.ioc.get_executor(), roomId, *s.matchmaker, s.rules,
                                                   *s.tables, s.economy.get(), s.store.get());
            if (name == "match")
                return std::make_shared<MatchRoom>(s.ioc.get_executor(), roomId, *s.matchmaker, s.rules,
                                                   *s.matchService);
            // Event games and ordinary games share one name, and Making() tells them apart. This
            // test has to come before the plain GameRoom, which would take them all.
            if (name == "game" && EventRoom::Making())
                return std::make_shared<EventRoom>(s.ioc.get_executor(), roomId, *s.matchmaker, s.rules,
                                                   *s.store, s.economy.get(), s.economyTables.get());
            if (name == "game")
                return std::make_shared<GameRoom>(s.ioc.get_executor(), roomId, *s.matchmaker, s.rules,
                                                  *s.store, s.economy.get());
            return std::make_shared<Room>(s.ioc.get_executor(), name, roomId, *s.matchmaker, s.rules);
        },
        limits, s.rules.clock);
    s.matchService = std::make_unique<MatchService>(*s.matchmaker, *s.store, *s.stages);
    s.events =
        std::make_unique<EventService>(*s.matchmaker, *s.store, EventRules(*s.tables, *s.economyTables));
    s.matchService->SetEventService(s.events.get());
    s.api = std::make_unique<HttpApi>(s.config, *s.auth, *s.tables, *s.matchmaker);

    s.connectionCap = config.maxConnections;
    if (s.connectionCap <= 0)
    {
        rlimit files{};
        const long limit = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                               ? static_cast<long>(files.rlim_cur)
                               : 65536;
        // A limit of 1024 gives 960 connections; a limit of 70 would leave 6 and is raised to 16.
        // With no limit, or none that can be read, 65536 is used and gives 65472.
        s.connectionCap = static_cast<int>(std::max(16L, limit - 64)); // the store, logs and listeners
    }
    // Accept() uses this timer when it fails, so it has to exist before the first accept.
    s.acceptTimer.emplace(s.ioc);
    // Set before any handler can run, as the sweep stops for good when it finds this false.
    s.running = true;
    s.Accept(*s.acceptor, false);
    if (s.statusAcceptor)
        s.Accept(*s.statusAcceptor, true);
    s.sweepTimer.emplace(s.ioc);
    s.ScheduleSweep();
    // Started last: no handler runs before this point, so the set-up above needs no locking.
    for (int i = 0; i < std::max(1, config.threads); ++i)
        s.threads.emplace_back(
            [&s]
            {
                for (;;)
                {
                    try
                    {
                        // Returns once Stop() stops the context. An exception leaves run() but
                        // does not stop the context, so the loop goes back in and the thread
                        // serves the other connections again.
                        s.ioc.run();
                        return;
                    }
                    catch (const std::exception& e)
                    {
                        // A handler must never take the server down; the failing connection is dropped.
                        log::Error("server: a handler failed: {}", e.what());
                    }
                }
            });
    log::Info("server: listening on {}:{}{}{}", config.listenAddress, s.config.port, s.tls ? " (TLS)" : "",
              s.config.developerMode ? " in developer mode" : "");
}

// Must not be called from one of the server's own threads, since it joins them. A call on a server
// that is not running returns at once.
void GameServer::Stop()
{
    ServerCore& s = *m_impl;
    if (!s.running)
        return;
    // Comes first, so that handlers running from now on do not start another accept or sweep.
    s.running = false;
    asio::post(s.ioc,
               [&s]
               {
                   beast::error_code ignored;
                   if (s.acceptor)
                       s.acceptor->close(ignored);
                   if (s.statusAcceptor)
                       s.statusAcceptor->close(ignored);
                   if (s.sweepTimer)
                       s.sweepTimer->cancel();
                   if (s.acceptTimer)
                       s.acceptTimer->cancel();
                   for (const auto& room : s.matchmaker->Rooms())
                       room->Shutdown();
               });
    // Give the closing handshakes a moment, then stop whatever is left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    // Ends early when the last room socket is gone; a player that does not answer the close costs
    // the full second.
    while (std::chrono::steady_clock::now() < deadline && s.liveSockets > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // No further handler starts after this, and the joins wait for those in progress. The rooms
    // can then be used below without a server thread touching them.
    s.ioc.stop();
    for (auto& thread : s.threads)
        thread.join();
    s.threads.clear();
    // Games cut short by the stop are decided now, while the store is certainly there.
    for (const auto& room : s.matchmaker->Rooms())
        if (const auto game = std::dynamic_pointer_cast<GameRoom>(room))
            game->Decide();
    log::Info("server: stopped");
}

bool GameServer::Running() const
{
    return m_impl->running;
}

int GameServer::PausedSockets() const
{
    return m_impl->pausedSockets;
}

uint16_t GameServer::Port() const
{
    return m_impl->config.port;
}

void GameServer::CutLinks()
{
    ServerCore& s = *m_impl;
    // The flag goes up before the list is read, so connections arriving meanwhile are already
    // refused.
    s.linksCut = true;
    std::vector<std::function<void()>> cuts;
    {
        const std::lock_guard lock(s.cutMutex);
        for (const auto& [alive, cut] : s.roomSockets)
            if (!alive.expired())
                cuts.push_back(cut);
    }
    // Called from the copy, after the lock is released. Each call only posts to its socket's
    // strand, so links may still be closing when this returns.
    for (const auto& cut : cuts)
        cut();
}

// Lets new connections in again; sockets already cut stay closed, and their players have to
// reconnect.
void GameServer::RestoreLinks()
{
    m_impl->linksCut = false;
}

StatusService& GameServer::Status()
{
    return m_impl->api->Status();
}

// Gives 0 without a status listener. Otherwise the acceptor is asked, because the bound status
// port is not written back to the config.
uint16_t GameServer::StatusPort() const
{
    return m_impl->statusAcceptor ? m_impl->statusAcceptor->local_endpoint().port() : 0;
}

// Joins the listen address as configured with the port in the config, so the scheme and a port
// chosen by the system are right only after Start().
std::string GameServer::Url() const
{
    return std::string(m_impl->tls ? "wss://" : "ws://") + m_impl->config.listenAddress + ":" +
           std::to_string(m_impl->config.port) + "/";
}

const ServerConfig& GameServer::Config() const
{
    return m_impl->config;
}

// Like Status() and the two getters below, usable only after Start() has built the service; until
// then the pointer behind it is null.
Store& GameServer::GetStore()
{
    return *m_impl->store;
}

Economy& GameServer::GetEconomy()
{
    return *m_impl->economy;
}

AuthService& GameServer::GetAuth()
{
    return *m_impl->auth;
}

bool IsLoopbackAddress(const std::string& address)
{
    if (address == "localhost")
        return true;
    beast::error_code ec;
    const auto parsed = asio::ip::make_address(address, ec);
    return !ec && parsed.is_loopback();
}
} // namespace zorvo::server
