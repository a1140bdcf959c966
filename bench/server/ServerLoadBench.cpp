// Load on the game server: N simulated clients log in, join the lobby and ping. Reports logins per
// second, the ping round trip (p50, p99) with all N connected, and the server's resident memory at
// N connected clients. Beside it, the same clients against a bare Boost.Beast server (BareServer.h)
// that answers the HTTP requests with a fixed body and echoes the pong: the floor of the transport.
// Each server runs in a child process of its own, so its memory is its own.

#include "bench/server/BareServer.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <utility> // before Asio: its awaitable header uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

// Also the limit on requests or pings in flight, since each thread works through its clients one
// at a time.
constexpr int kClientThreads = 8;
// Per client: 1000 clients give 5000 round trips.
constexpr int kPingRounds = 5;
const Bytes kPing = {0x92, 0x0D, 0x81, 0xA3, 'c', 'm', 'd', 0x50};
const Bytes kJoinAck = {0x91, 0x0A};

// Port 0 means the child never reported one.
struct Child
{
    pid_t pid = -1;
    uint16_t port = 0;
};

// Runs `serve` in a child process; `serve` calls its argument with the port once it listens.
template <class Serve> Child Spawn(Serve serve)
{
    // Carries only the port, from child to parent.
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(fds[0]);
        // Expected to block until the child is killed. Should it return, _exit skips the exit
        // handlers and buffered output copied from the parent.
        serve(
            [fd = fds[1]](uint16_t port)
            {
                (void)!::write(fd, &port, sizeof port);
                ::close(fd);
            });
        ::_exit(0);
    }
    ::close(fds[1]);
    uint16_t port = 0;
    // Blocks until the child listens. The parent's write end is closed first, so a child that dies
    // early gives end of file here instead of a hang.
    if (::read(fds[0], &port, sizeof port) != sizeof port)
        port = 0;
    ::close(fds[0]);
    return Child{pid, port};
}

// Waits for the child to be gone, so its memory and files are released before the caller goes on.
void Stop(const Child& child)
{
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
}

// The kernel gives VmRSS in kB, so 51200 becomes 50 MiB; stod skips the padding and stops at the
// unit. Gives 0 if the line can't be found.
double RssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Each client holds an open socket at both ends. Call it before Spawn, as the child inherits the
// limit at fork.
void RaiseFileLimit()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

// Opens a new connection per call and blocks until the answer is complete; network errors throw.
std::string Post(asio::io_context& ioc, uint16_t port, const std::string& target, const std::string& body)
{
    tcp::socket socket(ioc);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    http::request<http::string_body> request(http::verb::post, target, 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(port));
    request.set(http::field::content_type, "application/json");
    // Asks the server to close after answering, so no login connection lingers beside the
    // WebSockets.
    request.keep_alive(false);
    request.body() = body;
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return response.body();
}

// Filled in stages: token and session at login, then target and ws when the client takes its seat.
struct Client
{
    std::string token, session, target;
    std::unique_ptr<websocket::stream<tcp::socket>> ws;
};

struct Figures
{
    double loginsPerSecond = 0;
    double p50 = 0, p99 = 0; // microseconds
    double rssMiB = 0;
    // Clients whose socket is still open after the join stage.
    std::size_t joined = 0;
};

// All clients through login, seat, socket and pings; `gameServer` runs the join handshake.
Figures Drive(const Child& server, int clients, bool gameServer)
{
    // One context for every client socket; each socket is used by one thread at a time.
    asio::io_context ioc;
    // Sized once, so threads can hold references to separate elements without a lock. Declared
    // after ioc, so the sockets are destroyed before their context.
    std::vector<Client> all(clients);
    // Thread t takes clients t, t + 8, t + 16 and so on: thread 3 gets 3, 11, 19. It returns after
    // all threads have joined, so one stage ends before the next begins.
    auto inThreads = [&](auto work)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < kClientThreads; ++t)
            threads.emplace_back(
                [&, t]
                {
                    for (int i = t; i < clients; i += kClientThreads)
                        work(ioc, all[i], i);
                });
        for (auto& thread : threads)
            thread.join();
    };
    Figures figures;

    const auto loginStart = Clock::now();
    inThreads(
        [&](asio::io_context& ioc, Client& c, int i)
        {
            // 64 hex digits and the terminator. Counting from i + 1 gives each client a different
            // credential; client 9 ends in 0a.
            char credential[65];
            std::snprintf(credential, sizeof credential, "%064x", i + 1);
            const auto login = nlohmann::json::parse(
                Post(ioc, server.port, std::string("/auth?firebase=") + credential, ""));
            c.token = login["token"];
            c.session = login["session"];
        });
    // Wall time over all threads, connecting included: 1000 logins in 2 s give 500.
    figures.loginsPerSecond = clients / std::chrono::duration<double>(Clock::now() - loginStart).count();

    inThreads(
        [&](asio::io_context& ioc, Client& c, int)
        {
            const nlohmann::json options{
                {"create", true}, {"version", "0.1"}, {"token", c.token}, {"session", c.session}};
            const std::string body = Post(ioc, server.port, "/matchmake/joinOrCreate/lobby", options.dump());
            if (gameServer)
            {
                // The socket's path is built from the seat in the reply. The bare server's fixed
                // body has no seat, hence the constant path below.
                const auto seat = nlohmann::json::parse(body);
                c.target = "/" + seat["room"]["processId"].get<std::string>() + "/" +
                           seat["room"]["roomId"].get<std::string>() +
                           "?sessionId=" + seat["sessionId"].get<std::string>();
            }
            else
                c.target = "/p/r?sessionId=s";
            c.ws = std::make_unique<websocket::stream<tcp::socket>>(ioc);
            c.ws->next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port));
            c.ws->binary(true);
            c.ws->handshake("127.0.0.1", c.target);
            if (gameServer)
            {
                beast::flat_buffer buffer;
                // Both messages must be read here, around the acknowledgement. One left unread
                // would be taken for the answer to the first ping.
                c.ws->read(buffer); // JOIN_ROOM
                c.ws->write(asio::buffer(kJoinAck));
                buffer.clear();
                c.ws->read(buffer); // full state
            }
        });
    for (const Client& c : all)
        figures.joined += c.ws && c.ws->is_open();
    // Read while every client socket is still held and before the pings add traffic.
    figures.rssMiB = RssMiB(server.pid);

    // One list per thread. i % kClientThreads is the number of the thread running client i (11
    // gives 3), so no two threads append to the same list.
    std::vector<std::vector<double>> samples(kClientThreads);
    inThreads(
        [&](asio::io_context&, Client& c, int i)
        {
            beast::flat_buffer buffer;
            for (int round = 0; round < kPingRounds; ++round)
            {
                // The clock covers the write and the wait for one message, which counts as the
                // answer whatever it holds.
                const auto sent = Clock::now();
                c.ws->write(asio::buffer(kPing));
                buffer.clear();
                c.ws->read(buffer);
                samples[i % kClientThreads].push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
            }
        });
    std::vector<double> rtt;
    for (const auto& part : samples)
        rtt.insert(rtt.end(), part.begin(), part.end());
    std::sort(rtt.begin(), rtt.end());
    if (!rtt.empty())
    {
        // Positions in the sorted list: with 5000 samples, p50 is element 2500 and p99 is element
        // 4950.
        figures.p50 = rtt[rtt.size() / 2];
        figures.p99 = rtt[std::min(rtt.size() - 1, rtt.size() * 99 / 100)];
    }
    for (Client& c : all)
    {
        // Drops the TCP connection without a WebSocket close handshake; errors are ignored as the
        // figures are already taken.
        beast::error_code ec;
        c.ws->next_layer().close(ec);
    }
    return figures;
}

void Report(benchmark::State& state, const Figures& f)
{
    state.counters["logins_per_s"] = f.loginsPerSecond;
    state.counters["rtt_p50_us"] = f.p50;
    state.counters["rtt_p99_us"] = f.p99;
    state.counters["server_rss_MiB"] = f.rssMiB;
    state.counters["joined"] = static_cast<double>(f.joined);
}

void BM_GameServerClients(benchmark::State& state)
{
    RaiseFileLimit();
    const int clients = static_cast<int>(state.range(0));
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zorvo-load-" + std::to_string(::getpid()));
    // Clears a store left by an earlier run with the same process id, so the accounts start fresh.
    std::filesystem::remove_all(data);
    for (auto _ : state)
    {
        // The lambda runs in the child, on its own copy of the captured variables.
        const Child server = Spawn(
            [&](auto onListening)
            {
                zorvo::server::log::SetLevel(zorvo::server::log::Level::Error);
                zorvo::server::ServerConfig config;
                config.port = 0;
                config.threads = 2;
                config.assets = ZORVO_BENCH_ASSETS;
                config.dataFile = data / "store.sqlite";
                zorvo::server::GameServer game(config);
                game.Start();
                onListening(game.Port());
                // Keeps game alive while its threads serve. pause() returns after a handled
                // signal, hence the loop.
                for (;;)
                    ::pause();
            });
        Report(state, Drive(server, clients, true));
        Stop(server);
    }
    // Only after Stop, when no server has the store open.
    std::filesystem::remove_all(data);
}

void BM_BareBeastServerClients(benchmark::State& state)
{
    RaiseFileLimit();
    const int clients = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // Two threads, the same number the game server is configured with.
        const Child server = Spawn([](auto onListening) { zorvo::bench::bare::Serve(2, onListening); });
        Report(state, Drive(server, clients, false));
        Stop(server);
    }
}
} // namespace

// Real time, because the work happens in client threads and the child, which this thread's CPU
// time would miss. Both benchmarks use 1000 clients so their counters compare directly.
BENCHMARK(BM_GameServerClients)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareBeastServerClients)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
