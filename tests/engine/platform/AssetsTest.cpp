/*
 * Checks how asset names and paths are accepted, resolved against an ordered list of root folders,
 * and logged when refused. The name tests call pure string checks, while the fixture tests run on
 * a small folder tree built afresh for each one. The roots and the log capture are static state
 * shared by the whole process, so SetUp installs them and TearDown must clear them before the next
 * test.
 */
#include "engine/platform/Assets.h"
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using zorvo::platform::Assets;

TEST(AssetsNames, PlainNamesOnly)
{
    struct Case
    {
        std::string name;
        bool plain;
    };
    // Dots and spaces are fine inside a name but not at its start, nor a space at its end. The nul
    // case passes its length of 5, because a bare literal would stop at the nul and become the
    // acceptable "nul". The last two cases pin the limit: 128 characters pass, 129 do not.
    const std::vector<Case> cases = {
        {"US", true},
        {"Bowl_10001", true},
        {"02.main new", true},
        {"pin-skin.v2", true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"../etc/passwd", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {" lead", false},
        {"trail ", false},
        {std::string("nul\0x", 5), false},
        {"tab\tname", false},
        {"caf\xC3\xA9", false},
        {std::string(128, 'a'), true},
        {std::string(129, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Assets::IsPlainResourceName(c.name), c.plain) << Assets::Printable(c.name);

    // Relative paths, unlike plain names, may contain slashes and end in one, but "..", a leading
    // slash or an empty component is refused.
    EXPECT_TRUE(Assets::IsSafeRelativePath("020.texture/010.Bowl/"));
    EXPECT_TRUE(Assets::IsSafeRelativePath("010.prefabs/020.objectPool"));
    EXPECT_FALSE(Assets::IsSafeRelativePath("020.texture/../../x"));
    EXPECT_FALSE(Assets::IsSafeRelativePath("/etc"));
    EXPECT_FALSE(Assets::IsSafeRelativePath("a//b"));
}

TEST(AssetsNames, PrintableEscapesAndCuts)
{
    EXPECT_EQ(Assets::Printable("ok"), "ok");
    // Newline (0x0a) and quote (0x22) turn into a backslash, x and two hex digits, which keeps a
    // logged name on one line.
    EXPECT_EQ(Assets::Printable("a\nb\"c"), "a\\x0ab\\x22c");
    EXPECT_EQ(Assets::Printable(std::string(100, 'x')), std::string(64, 'x') + "...");
}

namespace
{
// Two roots (as the packaged and the generated folders) plus a secret file beside them.
class AssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        base = zorvo::test::FreshTestFolder("zorvo-assets");
        first = base / "first";
        second = base / "second";
        Write(first / "080.flag" / "US.png", "us");
        // KR exists in both roots with different text, so the content read back shows which root
        // answered.
        Write(first / "080.flag" / "KR.png", "kr-first");
        Write(second / "080.flag" / "KR.png", "kr-second");
        Write(second / "080.flag" / "JP.png", "jp");
        Write(second / "080.flag" / "notes.txt", "not a sprite");
        Write(base / "secret.png", "secret");
        // The link's own name is plain and it sits inside a root; only its target lies outside, so
        // checking the name alone would let it through.
        fs::create_symlink(base / "secret.png", first / "080.flag" / "EVIL.png");
        Assets::SetRoots({first, second, base / "missing"});
        // The callback holds this fixture's pointer, so it must be removed before the fixture is
        // destroyed. The text arrives as a view and is copied into lines.
        zorvo::log::SetCapture([this](zorvo::log::Level, std::string_view t) { lines.emplace_back(t); });
    }
    void TearDown() override
    {
        zorvo::log::SetCapture({});
        Assets::SetRoots({});
        fs::remove_all(base);
    }
    static void Write(const fs::path& p, const std::string& text)
    {
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path base, first, second;
    std::vector<std::string> lines;
};
} // namespace

TEST_F(AssetsTest, RootsAreSearchedInOrder)
{
    ASSERT_EQ(Assets::Roots().size(), 2u) << "a missing root is dropped";
    EXPECT_EQ(Read(*Assets::Resolve("080.flag/KR", {".png"})), "kr-first");
    EXPECT_EQ(Read(*Assets::Resolve("080.flag/JP", {".png"})), "jp");
    EXPECT_EQ(Read(*Assets::Resolve("080.flag/JP.png")), "jp");
    EXPECT_FALSE(Assets::Resolve("080.flag/FR", {".png"}));
    // Names from both roots are merged, sorted and stripped of their extension, with KR listed
    // once. Being listed does not mean a name resolves: EVIL appears here, yet ResolveNamed
    // refuses it.
    EXPECT_EQ(Assets::List("080.flag", ".png"), (std::vector<std::string>{"EVIL", "JP", "KR", "US"}));
    EXPECT_EQ(Assets::ReadText("080.flag/notes", {".txt"}), "not a sprite");
}

TEST_F(AssetsTest, HostileOutsideNamesNeverLeaveTheRoot)
{
    // From 080.flag, "../../secret" with .png added reaches the real secret file, so that case
    // cannot pass merely because nothing is there.
    const std::vector<std::string> hostile = {
        "../secret",      "../../secret", "/etc/passwd", "EVIL", "", std::string("US\0.png", 7),
        "US/../../secret"};
    for (const std::string& name : hostile)
    {
        // Emptied for each name, so a message about an earlier one cannot satisfy the logging
        // check.
        lines.clear();
        EXPECT_FALSE(Assets::ResolveNamed("080.flag/", name, {".png"}, "flag")) << Assets::Printable(name);
        EXPECT_FALSE(lines.empty()) << "a rejection is logged: " << Assets::Printable(name);
    }
    // The folder prefix works with or without its trailing slash.
    EXPECT_EQ(Read(*Assets::ResolveNamed("080.flag/", "US", {".png"}, "flag")), "us");
    EXPECT_EQ(Read(*Assets::ResolveNamed("080.flag", "JP", {".png"}, "flag")), "jp");
    // The game's own paths are checked too.
    EXPECT_FALSE(Assets::Resolve("080.flag/../../secret", {".png"}));
    EXPECT_FALSE(Assets::ReadText("../secret.png"));
}

TEST_F(AssetsTest, LocateOrdersFlagExecutableAndFallback)
{
    const fs::path exeDir = base / "bin";
    fs::create_directories(exeDir / "assets");
    const auto roots = Assets::Locate(second, exeDir, first);
    ASSERT_EQ(roots.size(), 3u);
    // Compared in canonical form, since the test folder's own path may run through a symlink.
    EXPECT_EQ(roots[0], fs::canonical(second));
    EXPECT_EQ(roots[1], fs::canonical(exeDir / "assets"));
    EXPECT_EQ(roots[2], fs::canonical(first));
    // The same folder is given as flag and fallback and must come back once.
    EXPECT_EQ(Assets::Locate(first, base / "nothing", first).size(), 1u) << "no repeats, no missing folders";

    Assets::ConfigureFromArgs({"--assets", second.string()});
    ASSERT_FALSE(Assets::Roots().empty());
    EXPECT_EQ(Assets::Roots().front(), fs::canonical(second));
    Assets::ConfigureFromArgs({"--assets", (base / "nope").string()});
    for (const fs::path& root : Assets::Roots())
        EXPECT_NE(root.filename(), "nope") << "a missing --assets folder is skipped";
}
