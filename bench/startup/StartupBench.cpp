// Launch to first frame, whole processes, run by hand under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/bench_startup
// Each iteration starts a process and waits for it to exit: the game (`zorvo --frames 1`: the game
// host, the portrait window, the boot's first frame presented (the logo scene: the game starts
// there), then a clean exit; and the picture mode's first frame of the lane)
// beside the bare reference (an SDL2 window with a GL 3.3 core context presenting one cleared
// frame, bench_startup_bare). Both pay the process start, the dynamic loading, the window and the
// context and their teardown; the difference is what the game adds before its first frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
// Runs the command to its exit; false when it could not start or did not exit 0.
bool RunToExit(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Launch(benchmark::State& state, const std::vector<std::string>& command)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int failures = 0;
    for (auto _ : state)
        failures += RunToExit(command) ? 0 : 1;
    if (failures > 0)
        state.SkipWithError("the process failed to start or exited non-zero (is a display there?)");
}

// Launch to the first frame of the boot: the logo scene, as a player sees it first.
void BM_GameLaunchToFirstFrame(benchmark::State& state)
{
    Launch(state, {ZORVO_EXE, "--frames", "1"});
}
BENCHMARK(BM_GameLaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

// The first frame that shows the lane: the picture mode renders the first alley and its panel in
// its first frame and writes it (the PNG's encoding is part of this figure, not of the others).
void BM_GameLaneViewFirstFrameAsPicture(benchmark::State& state)
{
    Launch(state, {ZORVO_EXE, "--screenshot", "/tmp/zorvo-bench-startup.png", "--frames", "1"});
}
BENCHMARK(BM_GameLaneViewFirstFrameAsPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

void BM_BareWindowLaunchToFirstFrame(benchmark::State& state)
{
    Launch(state, {ZORVO_BARE_EXE});
}
BENCHMARK(BM_BareWindowLaunchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
} // namespace

BENCHMARK_MAIN();
