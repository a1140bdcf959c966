/*
 * Tests typed preferences against real files. A store loads its file on construction, changes stay
 * in memory until Save, the delayed writer or the destructor writes them, and a second store on
 * the same path shows what reached the disk. The tests cover wrong types, damaged or unreadable
 * files, size limits, leftovers of dead runs and the choice of the default path. Inner blocks
 * matter throughout, because closing one destroys the store and triggers its last flush.
 */
#include "engine/platform/PreferencesStore.h"
#include "engine/core/Log.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using zorvo::platform::PreferencesStore;

namespace
{
// A fresh folder per test, removed afterwards; captures warnings so tests can see the log line.
class PreferencesStoreTest : public ::testing::Test
{
protected:
    // Creates the outer folder but not the one that holds the file, so the first save has to
    // create that itself.
    void SetUp() override
    {
        dir = zorvo::test::FreshTestFolder("zorvo-prefs");
        fs::create_directories(dir);
        file = dir / "zorvo-bowling" / "preferences.json";
        zorvo::log::SetCapture([this](zorvo::log::Level, std::string_view t) { lines.emplace_back(t); });
    }
    // The capture holds a pointer to this fixture, so it is removed before the fixture is
    // destroyed.
    void TearDown() override
    {
        zorvo::log::SetCapture({});
        fs::remove_all(dir);
    }
    // Writes straight to the file, bypassing the store. A std::string is written by its length, so
    // zero bytes inside it reach the disk too.
    void WriteRaw(const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Throws if the parent folder does not exist, so call it only after something has been
    // written. The order of the names is unspecified, which does not matter when one entry is
    // expected.
    std::vector<fs::path> Entries() const
    {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(file.parent_path()))
            out.push_back(e.path().filename());
        return out;
    }

    fs::path dir;
    fs::path file;
    // Collects log lines of every level. Tests that look at the last line clear this before the
    // step they check.
    std::vector<std::string> lines;
};
} // namespace

TEST_F(PreferencesStoreTest, RoundTripThroughARealFileKeepsTypesAndValues)
{
    {
        PreferencesStore store(file);
        store.SetInt("TutorialStep", 3);
        // The lowest int is the edge of the accepted range and must not be taken for an overflow
        // on loading.
        store.SetInt("Negative", std::numeric_limits<int>::min());
        store.SetFloat("VolumnBGM", 0.25f);
        store.SetFloat("Whole", 1.0f); // must come back as a float, not an int
        store.SetString("NewMark_MailSlot", "12,34,56");
        store.SetString("Quotes", "a \"b\"\n\\c \xC3\xA9");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
    }
    EXPECT_TRUE(fs::exists(file));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The first store is gone by now, so these values can come only from the file.
    PreferencesStore again(file);
    EXPECT_EQ(again.GetInt("TutorialStep"), 3);
    EXPECT_EQ(again.GetInt("Negative"), std::numeric_limits<int>::min());
    EXPECT_FLOAT_EQ(again.GetFloat("VolumnBGM"), 0.25f);
    EXPECT_FLOAT_EQ(again.GetFloat("Whole", 7.0f), 1.0f);
    EXPECT_EQ(again.GetInt("Whole", 7), 7) << "a float key read as int gives the default";
    EXPECT_EQ(again.GetString("NewMark_MailSlot"), "12,34,56");
    EXPECT_EQ(again.GetString("Quotes"), "a \"b\"\n\\c \xC3\xA9");
    // Only the real file is left behind: the temporary one was renamed over it.
    EXPECT_EQ(Entries(), std::vector<fs::path>{"preferences.json"});
}

TEST_F(PreferencesStoreTest, DefaultsForAbsentOrMistypedKeys)
{
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("Missing"), 0);
    EXPECT_EQ(store.GetInt("Missing", 2), 2);
    EXPECT_FLOAT_EQ(store.GetFloat("Missing", 1.0f), 1.0f);
    EXPECT_EQ(store.GetString("Missing"), "");
    store.SetString("Key", "text");
    EXPECT_EQ(store.GetInt("Key", 5), 5);
    // A key has one type at a time: after this SetInt the string is gone and GetString falls back
    // to its default.
    store.SetInt("Key", 9); // another type replaces the value
    EXPECT_EQ(store.GetString("Key", "d"), "d");
    EXPECT_EQ(store.GetInt("Key"), 9);
}

TEST_F(PreferencesStoreTest, WritesAreDurableOnlyAfterSaveOrDestruction)
{
    {
        PreferencesStore store(file);
        store.SetInt("A", 1);
        // This second store reads the disk as it is now. Nothing has been saved yet, so it must
        // not see A.
        PreferencesStore peek(file);
        EXPECT_FALSE(peek.HasKey("A"));
        store.Save();
        store.SetInt("B", 2); // unsaved: flushed when the store goes away (quit)
    }
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_EQ(store.GetInt("B"), 2);
}

TEST_F(PreferencesStoreTest, DeleteAndDeleteAllPersist)
{
    {
        PreferencesStore store(file);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        store.DeleteKey("A");
        // Deleting a key that was never set must do no harm.
        store.DeleteKey("Never");
        store.Save();
    }
    {
        PreferencesStore store(file);
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(store.GetInt("B"), 2);
        store.DeleteAll();
        EXPECT_EQ(store.Count(), 0u);
        store.Save();
    }
    // A third store confirms that the emptied state was saved, since a DeleteAll kept only in
    // memory would bring B back here.
    EXPECT_EQ(PreferencesStore(file).Count(), 0u);
}

TEST_F(PreferencesStoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty)
{
    // The binary sample needs its explicit length of 11 (three control bytes, a space and seven
    // letters). Without it the string would end at the leading zero byte and merely repeat the
    // empty case.
    const std::vector<std::string> damaged = {
        R"({"format":1,"int":{"A":1},"float":{"B")", // truncated mid-write
        "",                                          // empty
        std::string("\0\1\2 garbage", 11),           // binary
        "[1,2,3]",                                   // JSON but not an object
        R"({"format":99,"int":{"A":1}})",            // a format we do not know
    };
    for (const std::string& text : damaged)
    {
        lines.clear();
        // Clears the folder for each sample, so the file set aside is numbered 1 every time.
        fs::remove_all(file.parent_path());
        WriteRaw(text);
        PreferencesStore store(file);
        EXPECT_EQ(store.Count(), 0u) << text;
        EXPECT_EQ(store.GetInt("A", -1), -1);
        EXPECT_FALSE(fs::exists(file)) << "the damaged file must not stay in place";
        EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("damaged"), std::string::npos);
        // The game goes on and can save over it.
        store.SetInt("A", 5);
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(PreferencesStore(file).GetInt("A"), 5);
    }
}

// The constructor alone loads the file and moves it away, so the empty blocks are enough. The
// suffix counts up to the next free number: the first file takes 1 and the second gets 2.
TEST_F(PreferencesStoreTest, SecondDamagedFileDoesNotOverwriteTheFirst)
{
    WriteRaw("{bad");
    {
        PreferencesStore store(file);
    }
    WriteRaw("{worse");
    {
        PreferencesStore store(file);
    }
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-1"));
    EXPECT_TRUE(fs::exists(file.string() + ".damaged-2"));
}

TEST_F(PreferencesStoreTest, MalformedEntriesAreSkippedOneByOne)
{
    // Six entries are unusable: Str, Big and Frac under int, Bad and Huge under float, and N under
    // string. Big exceeds the int maximum of 2147483647, and Huge is beyond the float range of
    // about 3.4e38. Ok, F and S remain, which gives the count of 3.
    WriteRaw(R"({"format":1,
        "int":{"Ok":4,"Str":"x","Big":99999999999,"Frac":1.5},
        "float":{"F":0.5,"Bad":"y","Huge":1e300},
        "string":{"S":"s","N":3}})");
    PreferencesStore store(file);
    EXPECT_EQ(store.GetInt("Ok"), 4);
    EXPECT_FLOAT_EQ(store.GetFloat("F"), 0.5f);
    EXPECT_EQ(store.GetString("S"), "s");
    EXPECT_EQ(store.Count(), 3u);
    EXPECT_TRUE(fs::exists(file)) << "a readable file is kept";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("skipped 6"), std::string::npos) << lines.back();
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeReadIsSetAsideNotOverwritten)
{
    WriteRaw(R"({"format":1,"int":{"Precious":7}})");
    {
        // No file descriptor left: the file exists but cannot be opened.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
        // open returns the lowest free descriptor, so every number below probe is in use. Setting
        // the limit to probe then makes any further open fail; if probe is 5, only 0 to 4 are
        // allowed and all are taken.
        const int probe = ::open("/dev/null", O_RDONLY);
        ASSERT_GE(probe, 0);
        ::close(probe);
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        rlimit tight = old;
        tight.rlim_cur = static_cast<rlim_t>(probe);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        // Only the construction runs under the tight limit. Moving the file aside is a rename,
        // which needs no descriptor, while the later Save does need one and so follows the
        // restore.
        PreferencesStore store(file);
        ::setrlimit(RLIMIT_NOFILE, &old);
        EXPECT_EQ(store.Count(), 0u);
        store.SetInt("Fresh", 1);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(PreferencesStore(file).GetInt("Fresh"), 1);
    // The file set aside is opened as an ordinary store to show that its content was never at
    // fault.
    EXPECT_EQ(PreferencesStore(fs::path(file.string() + ".damaged-1")).GetInt("Precious"), 7)
        << "what could not be read is still there, beside the new file";
}

TEST_F(PreferencesStoreTest, ASaveLargerThanALoadAcceptsIsRefused)
{
    {
        PreferencesStore store(file);
        store.SetString("Name", "kept");
        ASSERT_TRUE(store.Save());
        // The value alone is as long as the whole file may be, so the JSON around it pushes the
        // document over the limit.
        store.SetString("Huge", std::string(PreferencesStore::kMaxFileBytes, 'x'));
        lines.clear();
        EXPECT_FALSE(store.Save());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("refused"), std::string::npos) << lines.back();
        // Without this the destructor would try the same oversized document and be refused again.
        store.DeleteKey("Huge"); // the exit flush then saves the rest
    }
    PreferencesStore again(file);
    EXPECT_EQ(again.GetString("Name"), "kept");
    EXPECT_FALSE(again.HasKey("Huge"));
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"))
        << "no oversized file for the next start to discard";
}

TEST_F(PreferencesStoreTest, UnknownSectionsAndUnreadableEntriesSurviveASave)
{
    // Three things here mean nothing to the store: the section "later", and the wrongly typed
    // entries under int and string. A save must carry them over instead of writing only what was
    // loaded.
    WriteRaw(R"({"format":1,"later":{"a":[1,2]},
        "int":{"Ok":4,"Str":"x","Gone":"y"},"string":{"N":3}})");
    {
        PreferencesStore store(file);
        store.SetInt("New", 1);
        // Gone holds text under int, so it was never loaded as a value. Deleting it must still
        // remove the entry kept from the file.
        store.DeleteKey("Gone");
        ASSERT_TRUE(store.Save());
    }
    // Parsed directly, because a store would not show the entries it skipped.
    std::ifstream in(file);
    const nlohmann::json doc = nlohmann::json::parse(in);
    EXPECT_EQ(doc["later"], nlohmann::json::parse(R"({"a":[1,2]})"));
    EXPECT_EQ(doc["int"], nlohmann::json::parse(R"({"Ok":4,"Str":"x","New":1})"));
    EXPECT_EQ(doc["string"], nlohmann::json::parse(R"({"N":3})"));
    {
        PreferencesStore store(file);
        // The new value has the same section and name as the kept number 3, so the written one has
        // to win.
        store.SetString("N", "now a string");
        ASSERT_TRUE(store.Save());
    }
    EXPECT_EQ(PreferencesStore(file).GetString("N"), "now a string")
        << "a written key replaces the kept entry";
}

TEST_F(PreferencesStoreTest, TemporaryFilesOfARunThatDiedAreRemovedAtTheNextStart)
{
    WriteRaw(R"({"format":1,"int":{"A":1}})");
    // Builds the name that a process with this id would use for its temporary file.
    const auto temp = [&](long pid) { return fs::path(file.string() + ".tmp-" + std::to_string(pid)); };
    const long dead = 999999999; // above any pid the kernel hands out
    // One leftover has an id that no process can have, the other the id of process 1, which exists
    // on a running system. The store's constructor must tell them apart.
    for (const long pid : {dead, 1L})
        std::ofstream(temp(pid)) << "half a save";
    PreferencesStore store(file);
    EXPECT_FALSE(fs::exists(temp(dead)));
    EXPECT_TRUE(fs::exists(temp(1))) << "a live process may still be saving its own";
    EXPECT_EQ(store.GetInt("A"), 1);
}

TEST_F(PreferencesStoreTest, SaveSoonCoalescesWritesIntoOneLaterSave)
{
    {
        // The hour cannot pass during the test, so the file appears only through the destructor,
        // holding the last value, 99.
        PreferencesStore store(file, std::chrono::hours(1));
        for (int i = 0; i < 100; ++i)
        {
            store.SetInt("Counter", i);
            store.SaveSoon();
        }
        EXPECT_FALSE(fs::exists(file)) << "nothing is written before the delay";
        EXPECT_TRUE(store.HasUnsavedChanges());
    } // the exit flush
    EXPECT_EQ(PreferencesStore(file).GetInt("Counter"), 99);

    PreferencesStore store(file, std::chrono::milliseconds(5));
    store.SetInt("Counter", 100);
    store.SaveSoon();
    // Waits up to 2000 times 5 ms, about 10 seconds, for the background writer and stops as soon
    // as the change is saved. A fixed sleep would be slower or fail on a busy machine.
    for (int i = 0; i < 2000 && store.HasUnsavedChanges(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(store.HasUnsavedChanges()) << "the writer saved without being asked again";
    EXPECT_EQ(PreferencesStore(file).GetInt("Counter"), 100);
}

// JSON has no number for NaN or infinity, so such a value could not be read back. Refusing it
// leaves the earlier 0.5 in place.
TEST_F(PreferencesStoreTest, NonFiniteFloatsAreRefused)
{
    PreferencesStore store(file);
    store.SetFloat("V", 0.5f);
    store.SetFloat("V", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("V", std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(store.GetFloat("V"), 0.5f);
}

TEST_F(PreferencesStoreTest, UnwritableLocationReportsFailure)
{
    // A regular file in the middle of the path makes folder creation fail for every user, whereas
    // missing permissions would not stop root.
    const fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    PreferencesStore store(blocker / "sub" / "preferences.json");
    store.SetInt("A", 1);
    EXPECT_FALSE(store.Save());
    // The change stays marked as unsaved, so a later save can try again.
    EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST_F(PreferencesStoreTest, UnsavablePendingWritesAtExitDoNotCrash)
{
    // A store with static lifetime made before the first log line (so the logger would be torn down
    // first), holding writes it cannot save: exit must log the failure and end normally.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path blocker = dir / "blocker";
    std::ofstream(blocker) << "a file where a folder should be";
    const fs::path target = blocker / "sub" / "preferences.json";
    // The statement runs in a child process. Clearing the capture lets log lines reach stderr,
    // where the expected text is searched. std::exit runs static destructors, so the store's last
    // flush happens during shutdown, and exit code 0 shows that it ended without a crash.
    EXPECT_EXIT(
        {
            zorvo::log::SetCapture({});
            static PreferencesStore store(target);
            store.SetInt("A", 1);
            zorvo::log::Error("first line after the store");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "cannot create");
}

TEST_F(PreferencesStoreTest, InMemoryStoreNeverTouchesTheDisk)
{
    // The braces are needed: with parentheses this line would declare a function. An empty path
    // means memory only, and Save reports success because nothing was left undone.
    PreferencesStore store{fs::path()};
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetInt("A"), 1);
}

TEST(PreferencesStoreLocation, FollowsXdgConfigHomeThenHome)
{
    // setenv may invalidate the pointers that getenv returned, so the values are copied before any
    // change. Later the pointers serve only to tell whether a variable was set.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PreferencesStore::DefaultFile(), fs::path("/tmp/xdg/zorvo-bowling/preferences.json"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative XDG_CONFIG_HOME counts as unset, so the result matches the case below where it is
    // removed.
    EXPECT_EQ(PreferencesStore::DefaultFile(),
              fs::path("/home/player/.config/zorvo-bowling/preferences.json"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(PreferencesStore::DefaultFile(),
              fs::path("/home/player/.config/zorvo-bowling/preferences.json"));
    ::unsetenv("HOME");
    // With neither variable there is no place to derive a path from, and the result is empty
    // instead of a guess.
    EXPECT_FALSE(PreferencesStore::DefaultFile().has_value());

    // The environment belongs to the whole process, so later tests would see these changes. A
    // variable that was not set at the start needs no step here, as both are unset by now.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
}
