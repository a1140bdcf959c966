// Load on the game server's 1-vs-1 games: N matches played at once by simulated clients (2N scripted
// players, one thread each, speaking the real protocol), each a whole three-frame game with its aim
// samples, throws and snapshots relayed. Reports matches per minute, the relay's round trip (a throw to
// its echo, p50 and p99), the server's CPU seconds and resident memory, and whether every match ended
// with a result and every balance adds up (nothing created, nothing lost). The server runs in a child
// process of its own, so its CPU and memory are its own.
//
// The reference beside it is one match alone through the same server: the same messages without
// contention, so the figures at 200 show what concurrency costs (server_bench compares the transport
// with a bare Beast server).

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "tests/support/ScriptedPlayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;
using zorvo::test::ScriptedPlayer;

constexpr int64_t kCoins = 100000;

struct Child
{
    pid_t pid = -1;
    uint16_t port = 0;
    int toChild = -1, fromChild = -1;
};

// The server in a child: it reports its port, then on each byte from the parent gives every account
// kCoins (the parent has signed them in), then on the next answers with the sum of all coins.
Child Spawn(const std::filesystem::path& folder)
{
    int up[2], down[2];
    if (::pipe(up) != 0 || ::pipe(down) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::close(up[0]);
        ::close(down[1]);
        zorvo::server::log::SetLevel(zorvo::server::log::Level::Error);
        zorvo::server::ServerConfig config;
        config.listenAddress = "127.0.0.1";
        config.port = 0;
        config.assets = ZORVO_BENCH_ASSETS;
        config.dataFile = folder / "store.sqlite";
        config.threads = 4;
        zorvo::server::GameServer server(config);
        server.Start();
        const uint16_t port = server.Port();
        (void)!::write(up[1], &port, sizeof port);
        char command = 0;
        while (::read(down[0], &command, 1) == 1)
        {
            auto& store = server.GetStore();
            int64_t total = 0;
            for (int64_t idx = 1;; ++idx)
            {
                const auto wallet = store.GetWallet(idx);
                if (!wallet)
                    break;
                if (command == 'g')
                    store.Apply(zorvo::server::Change{idx, "", kCoins, 0, {}});
                total += store.GetWallet(idx)->coin;
            }
            (void)!::write(up[1], &total, sizeof total);
        }
        ::_exit(0);
    }
    ::close(up[1]);
    ::close(down[0]);
    Child child{pid, 0, down[1], up[0]};
    if (::read(child.fromChild, &child.port, sizeof child.port) != sizeof child.port)
        child.port = 0;
    return child;
}

int64_t Ask(const Child& child, char command)
{
    int64_t total = 0;
    (void)!::write(child.toChild, &command, 1);
    if (::read(child.fromChild, &total, sizeof total) != sizeof total)
        return -1;
    return total;
}

void Stop(const Child& child)
{
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    ::close(child.toChild);
    ::close(child.fromChild);
}

double RssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')');
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i)
    {
        if (i == 14)
            utime = std::stod(field);
        if (i == 15)
            stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void RaiseLimits()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

void BM_ConcurrentMatches(benchmark::State& state)
{
    RaiseLimits();
    const int matches = static_cast<int>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("zorvo-match-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Child server = Spawn(folder);
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<ScriptedPlayer>> players;
        for (int i = 0; i < 2 * matches; ++i)
            players.push_back(std::make_unique<ScriptedPlayer>(server.port, static_cast<uint32_t>(i + 1)));
        const int64_t before = Ask(server, 'g');
        const double cpuBefore = CpuSeconds(server.pid);

        std::vector<ScriptedPlayer::Board> boards(players.size());
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (int m = 0; m < matches; ++m)
            for (int side = 0; side < 2; ++side)
                threads.emplace_back(
                    [&, m, side]
                    {
                        ScriptedPlayer& me = *players[static_cast<size_t>(2 * m + side)];
                        if (!me.JoinMatchRoom())
                            return;
                        // Each pair asks for its own stage pair-wise: the queue pairs the first two.
                        const auto match = me.AskForMatch(10001, 60);
                        me.Leave();
                        if (match.failure != 0 || !me.JoinGameRoom(match.roomId, match.password))
                            return;
                        boards[static_cast<size_t>(2 * m + side)] =
                            me.PlayGame({10, 7, 2, 9, 1, 10, 5, 4, 3, 3, 8, 1}, -1, 120);
                    });
        for (auto& t : threads)
            t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);

        std::vector<double> echoes;
        int finished = 0;
        for (const auto& b : boards)
        {
            finished += b.finished;
            echoes.insert(echoes.end(), b.echoMicros.begin(), b.echoMicros.end());
        }
        std::sort(echoes.begin(), echoes.end());
        const auto pct = [&](double p)
        {
            return echoes.empty()
                       ? 0.0
                       : echoes[std::min(echoes.size() - 1, static_cast<size_t>(p * echoes.size()))];
        };
        const int64_t after = Ask(server, 't');
        state.counters["matches_per_min"] = finished / 2 / seconds * 60.0;
        state.counters["finished_players"] = finished;
        state.counters["relay_p50_us"] = pct(0.50);
        state.counters["relay_p99_us"] = pct(0.99);
        state.counters["server_cpu_s"] = CpuSeconds(server.pid) - cpuBefore;
        state.counters["server_rss_MiB"] = RssMiB(server.pid);
        // Each match moves coins between its players only: the total is unchanged.
        state.counters["coins_conserved"] = before == after ? 1 : 0;
    }
    Stop(server);
    std::filesystem::remove_all(folder);
}
} // namespace

// The load, and the reference: one match at a time through the same server.
BENCHMARK(BM_ConcurrentMatches)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConcurrentMatches)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
