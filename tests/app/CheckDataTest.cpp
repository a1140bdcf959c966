// `zorvo --check-data` run as a player's maintainer would: on the packaged content it finds nothing,
// and on a copy of the assets broken in one place per kind of problem it reports each of them with
// its file, line and field and fails.

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zorvo
{
namespace
{
namespace fs = std::filesystem;

// The status stays -1 when the program could not be started or did not exit by itself, which
// matches neither the 0 nor the 1 the tests expect.
struct CheckRun
{
    int status = -1;
    std::string output;
};

// Runs the real executable through the shell and keeps its standard output only. The quotes keep a
// path with spaces in one argument.
CheckRun CheckData(const fs::path& assets)
{
    const std::string command =
        std::string(ZORVO_APP) + " --check-data --assets '" + assets.string() + "' 2>/dev/null";
    CheckRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    // Reads until the program closes its output, so it cannot stall on a full pipe before pclose
    // waits for it. The count is passed along because the buffer has no terminating zero.
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        run.output.append(buffer, n);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256 and
    // has to be unpacked.
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Binary mode keeps the bytes as they are, so writing the text back changes nothing but the edit.
// A file that cannot be opened gives an empty text, and the search for the fault's `find` then
// fails the test.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int LineAt(const std::string& text, size_t offset)
{
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(offset), '\n'));
}

// One deliberate fault: in `file` (under the assets root) the first `find` after `after` becomes
// `replace`; the check must print "<file>:<line>: <field>: ..." with `message` in it. The line is
// that of the edit, or for a fixture row the line its object opens on.
struct Fault
{
    const char* file;
    // An empty string is found at offset 0, so the search for `find` then starts at the top of the
    // file.
    const char* after;
    const char* find;
    // May differ in length from `find`. Where a number is to change, the new text ends in a spare
    // key "x" that takes over the old number, so the row stays valid JSON.
    const char* replace;
    // Empty where the file no longer parses; an empty string is found in every line, so only the
    // prefix and the message then decide.
    const char* field;
    const char* message;
    bool rowLine;
};

// clang-format off
const Fault kFaults[] = {
    {"fixtures/server/bowls.json", "\"bowl_id\": 10103", "\"level\": 7,", "\"level\": 9,",
     "level", "levels must run from 1 without gaps", true},
    {"fixtures/server/bowls.json", "\"bowl_id\": 10201", "\"name\": \"ball_10201\"", "\"name\": \"ball_nowhere\"",
     "name", "ball 10201 has no look named 'ball_nowhere'", true},
    {"fixtures/server/pins.json", "\"pin_id\": 30004", "\"name\": \"pin_30004\"", "\"name\": \"pin_nowhere\"",
     "name", "pin set 30004 has no look named 'pin_nowhere'", true},
    {"fixtures/server/store.json", "\"item_type\": \"PI\"", "\"item_id\": ", "\"item_id\": 39999, \"x\": ",
     "item_id", "offers pin set 39999", true},
    {"fixtures/server/store.json", "\"item_type\": \"CH\"", "\"item_id\": ", "\"item_id\": 1999, \"x\": ",
     "item_id", "offers bag 1999", true},
    {"fixtures/server/alleys.json", "\"alley_id\": 10003", "\"oil_zone2\": 3", "\"oil_zone2\": 9",
     "oil_zone2", "oil-zone kind 9 does not exist", true},
    {"fixtures/server/alleys.json", "\"alley_id\": 10005", "\"scene\": \"alley_05\"", "\"scene\": \"alley_55\"",
     "scene", "'alley_55' is not a scene", true},
    {"fixtures/server/alleys.json", "\"alley_id\": 10006", "\"bgm\": \"bgm_alley_06\"", "\"bgm\": \"bgm_nowhere\"",
     "bgm", "music 'bgm_nowhere' is no packaged clip", true},
    {"fixtures/server/alleys.json", "\"alley_id\": 10001", "\"bet_coin\": 50,", "\"bet_coin\": 0,",
     "bet_coin", "tour 1's stake is taken from its first row, which bets nothing", true},
    {"fixtures/server/leagues.json", "\"league\": 4,", "\"reward1_chest\": 1044", "\"reward1_chest\": 1999",
     "reward1_chest", "bag 1999 is not in chest.json", true},
    {"000.table/client_achievements.csv", "", "\n1001,15001,", "\n1001,15999,",
     "name", "text 15999 has no English text", false},
    {"000.table/string.csv", "\n13201,", "{0}", "{0:n0",
     "English", "is not a well-formed format", false},
    {"fixtures/server/consumes.json", "", "\"level\": 1,", "\"level\": 1 1,",
     "", "not valid JSON", false},
    {"010.config/GameConfig.json", "", ": ", ":: ",
     "", "not valid JSON", false},
};
// clang-format on

TEST(CheckData, PackagedContentHasNoProblems)
{
    const CheckRun run = CheckData(ZORVO_TEST_ASSETS);
    EXPECT_EQ(run.status, 0) << run.output;
    // The leading "; " keeps a count such as 10 from passing as 0.
    EXPECT_NE(run.output.find("; 0 problem(s)"), std::string::npos) << run.output;
}

TEST(CheckData, ABrokenCopyReportsEachProblemWithFileLineAndField)
{
    const fs::path root = test::FreshTestFolder("zorvo-check-data");
    // The faults go into a copy, so the packaged assets stay whole for the other tests.
    fs::copy(ZORVO_TEST_ASSETS, root, fs::copy_options::recursive);

    struct Expected
    {
        std::string prefix, field, message;
    };
    std::vector<Expected> expected;
    // Edits to one file add up, since each round reads back what the last one wrote. No
    // replacement adds or removes a line break, so line numbers worked out in earlier rounds still
    // hold at the end.
    for (const Fault& fault : kFaults)
    {
        const fs::path file = root / fault.file;
        std::string text = ReadAll(file);
        const size_t anchor = text.find(fault.after);
        ASSERT_NE(anchor, std::string::npos) << fault.file << ": " << fault.after;
        // Starts at the anchor, not behind it, so `find` may overlap `after`.
        const size_t at = text.find(fault.find, anchor);
        ASSERT_NE(at, std::string::npos) << fault.file << ": " << fault.find;
        // A leading line break in `find` only anchors the edit to the start of a line.
        const size_t edited = fault.find[0] == '\n' ? at + 1 : at;
        // Takes the nearest opening brace before the edit, which is the row's own as long as no
        // nested object opens between them.
        const size_t opening = fault.rowLine ? text.rfind('{', edited) : edited;
        // Replaces from `at`, not `edited`, because a leading line break is part of `find` and the
        // new text puts it back.
        text.replace(at, std::string(fault.find).size(), fault.replace);
        // The temporary stream closes at the end of the statement, so the next round reads the
        // complete file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

        expected.push_back({std::string(fault.file) + ":" + std::to_string(LineAt(text, opening)) + ": ",
                            fault.field, fault.message});
    }

    // A single run faces all the faults at once, so a check that gave up at its first problem
    // would fail here.
    const CheckRun run = CheckData(root);
    EXPECT_EQ(run.status, 1);
    std::istringstream lines(run.output);
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);)
        printed.push_back(line);
    for (const Expected& want : expected)
    {
        // One printed line has to carry prefix, field and message together; further lines in the
        // output do no harm.
        const bool found = std::any_of(printed.begin(), printed.end(),
                                       [&](const std::string& line)
                                       {
                                           return line.rfind(want.prefix, 0) == 0 &&
                                                  line.find(want.field) != std::string::npos &&
                                                  line.find(want.message) != std::string::npos;
                                       });
        EXPECT_TRUE(found) << "missing: " << want.prefix << want.field << " ... " << want.message << "\n"
                           << run.output;
    }
    fs::remove_all(root);
}
} // namespace
} // namespace zorvo
