/*
 * Checks the store of named integers that is kept in a JSON file. Constructing a Settings loads
 * the file, setInt and the delete calls change memory and mark it dirty, and save() writes when
 * there is a change to write. The tests therefore open a second Settings on the same path to see
 * what really reached the disk, and a log capture shows whether loading or saving complained. The
 * last test kills a child process again and again while it saves, and requires the file to stay
 * readable with a counter that never goes back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../sanitizers.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

class StorageSettings : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "settings.json";
    }
    void TearDown() override {
        storage::setDataDir({});
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    void put(const std::string& bytes) const { std::ofstream(file, std::ios::binary) << bytes; }
    // The marker keeps a missing file apart from an empty one, which gives an empty string.
    std::string bytesOnDisk() const { return storage::readFile(file).value_or("<missing>"); }

    fs::path dir;
    fs::path file;
};

TEST_F(StorageSettings, ValuesSurviveASaveAndReload) {
    {
        Settings store(file);
        store.setInt("QUARN_COINS", 1200);
        store.setInt("skin", 2);
        // Quotes and non-ASCII letters in a key have to be escaped or encoded on saving and come
        // back the same on loading.
        store.setInt("Щит \"огонь\"", -7);
        store.setInt("low", INT_MIN);
        store.setInt("high", INT_MAX);
        store.setInt("gone", 1);
        store.deleteKey("gone");
        EXPECT_TRUE(store.dirty());
        store.save();
        EXPECT_FALSE(store.dirty());
    }
    log::Capture capture;
    Settings store(file);
    EXPECT_TRUE(capture.entries().empty());
    EXPECT_EQ(store.getInt("QUARN_COINS"), 1200);
    EXPECT_EQ(store.getInt("skin"), 2);
    EXPECT_EQ(store.getInt("Щит \"огонь\""), -7);
    EXPECT_EQ(store.getInt("low"), INT_MIN);
    EXPECT_EQ(store.getInt("high"), INT_MAX);
    EXPECT_FALSE(store.hasKey("gone"));
    // Parsed without Settings, to show that the file is a plain JSON object with the key at its
    // top level.
    EXPECT_EQ(nlohmann::json::parse(bytesOnDisk())["QUARN_COINS"], 1200);

    store.deleteAll();
    store.save();
    EXPECT_FALSE(Settings(file).hasKey("skin"));
}

TEST_F(StorageSettings, MissingFileGivesDefaultsSilently) {
    log::Capture capture;
    Settings store(file);
    EXPECT_FALSE(store.hasKey("QUARN_COINS"));
    EXPECT_EQ(store.getInt("QUARN_COINS"), 0);
    EXPECT_EQ(store.getInt("QUARN_COINS", 250), 250);
    // Deleting from an empty store is no change, so the save below must not create a file.
    store.deleteKey("QUARN_COINS");
    store.deleteAll();
    store.save();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(StorageSettings, SaveWritesOnlyWhenSomethingChanged) {
    put(R"({"skin":1,"shield":3})");
    Settings store(file);
    store.save();
    store.setInt("skin", 1);  // the value it already has
    store.deleteKey("absent");
    EXPECT_FALSE(store.dirty());
    store.save();
    // Comparing raw bytes would also catch a rewrite with the same values but other spacing or key
    // order.
    EXPECT_EQ(bytesOnDisk(), R"({"skin":1,"shield":3})");

    store.setInt("skin", 4);
    EXPECT_TRUE(store.dirty());
    store.save();
    EXPECT_NE(bytesOnDisk(), R"({"skin":1,"shield":3})");
    EXPECT_EQ(Settings(file).getInt("skin"), 4);
}

TEST_F(StorageSettings, DamagedFileWarnsOnceAndIsKeptUntilTheNextSave) {
    struct Case {
        std::string bytes;
        const char* why;
    };
    // The range cases lie just outside 32 bits: 2147483648 is INT_MAX + 1 and -2147483649 is
    // INT_MIN - 1.
    const Case cases[] = {
        {"", "not valid JSON"},
        {R"({"skin": 1)", "not valid JSON"},
        {R"({"skin": 1} trailing)", "not valid JSON"},
        {"{\"\xff\": 1}", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"42", "not a JSON object"},
        {R"({"skin": 1.5})", "not a 32-bit integer"},
        {R"({"skin": "2"})", "not a 32-bit integer"},
        {R"({"skin": true})", "not a 32-bit integer"},
        {R"({"skin": null})", "not a 32-bit integer"},
        {R"({"skin": [2]})", "not a 32-bit integer"},
        {R"({"ok": 1, "skin": 2147483648})", "not a 32-bit integer"},
        {R"({"skin": -2147483649})", "not a 32-bit integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        put(c.bytes);
        log::Capture capture;
        Settings store(file);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
        EXPECT_TRUE(capture.contains(file.string()));
        EXPECT_TRUE(capture.contains(c.why)) << capture.entries()[0].text;
        // One bad value discards the whole file: in the case that also holds "ok": 1, the good key
        // is not taken over either.
        EXPECT_FALSE(store.hasKey("ok"));
        EXPECT_EQ(store.getInt("skin", 9), 9);

        // Nothing has changed since loading, so this save leaves the damaged bytes alone; only the
        // setInt after it allows the file to be replaced.
        store.save();
        EXPECT_EQ(bytesOnDisk(), c.bytes);
        store.setInt("skin", 5);
        store.save();
        EXPECT_EQ(Settings(file).getInt("skin"), 5);
        // The reload just above logs into the same capture, so a count of one also shows that the
        // new file loads without a warning.
        EXPECT_EQ(capture.entries().size(), 1u);
    }
}

TEST_F(StorageSettings, AFileThatCannotBeReadIsNeverWrittenOver) {
    fs::create_symlink("/proc/self/mem", file);  // reads fail with an I/O error
    log::Capture capture;
    Settings store(file);
    EXPECT_THAT(capture.lines(),
                testing::ElementsAre(testing::HasSubstr(
                    "cannot be read (Input/output error); using defaults, and changes are not "
                    "saved")));
    store.setInt("QUARN_COINS", 10);
    store.save();
    // Replacing the file by a rename would have put a regular file where the link is, so the link
    // still being there shows that no such write took place.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), "/proc/self/mem");
}

TEST_F(StorageSettings, FailedSaveStaysDirtyAndRetriesWithTheNextChange) {
    // This read failure, unlike the I/O error in the test before, does not stop later saves:
    // save() tries, fails while the folder is in the way, and works once it is gone.
    fs::create_directory(file);  // a folder where the file should be
    log::Capture capture;
    Settings store(file);
    EXPECT_TRUE(capture.contains("cannot be read"));

    store.setInt("QUARN_COINS", 10);
    capture.clear();
    store.save();
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(capture.contains(file.string()));

    // The obstacle is gone, but the store only tries again after another change, which the setInt
    // of 11 below supplies.
    fs::remove(file);
    capture.clear();
    store.save();  // no new change: no retry, and no warning every frame
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(capture.entries().empty());

    store.setInt("QUARN_COINS", 11);
    store.save();
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(Settings(file).getInt("QUARN_COINS"), 11);
}

TEST_F(StorageSettings, AWorldsStoreLivesInTheDataDirAndTheNextWorldRereadsIt) {
    storage::setDataDir(dir);
    {
        World world;
        EXPECT_EQ(world.settings().file(), file);
        world.settings().setInt("QUARN_COINS", 300);
        world.settings().save();
        // This change goes away with its world: destroying the world does not save, so the next
        // one reads 300.
        world.settings().setInt("QUARN_COINS", 999);  // never saved
    }
    World next;
    EXPECT_EQ(next.settings().getInt("QUARN_COINS"), 300);
}

// Reads the counter the way the game would; fails the test on a damaged store.
int storedCounter(const fs::path& file) {
    log::Capture capture;
    Settings store(file);
    // The streamed text is evaluated only when the check fails, so entries()[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(capture.entries().empty()) << capture.entries()[0].text;
    EXPECT_TRUE(store.hasKey("counter"));
    return store.getInt("counter", -1);
}

// A child saves a growing counter as fast as it can; the parent kills it at a different moment
// each round. The store must always read back whole, holding the last or an earlier value.
TEST_F(StorageSettings, StoreSurvivesAProcessKilledBetweenWrites) {
    if (rebound_test::kForkingWhileThreadsRunIsUnsafe)
        GTEST_SKIP() << "forks while the save writer runs, which the address sanitizer cannot";
    {
        Settings seed(file);
        seed.setInt("counter", 0);
        // The 500 extra keys make every save longer, so that a kill is more likely to fall in the
        // middle of one.
        for (int i = 0; i < 500; ++i)
            seed.setInt("padding " + std::to_string(i), i);  // longer writes
        seed.save();
    }
    // Taken before the fork so that the child can compare: if the parent dies, getppid() changes
    // and the child's loop ends instead of running on alone.
    const pid_t parent = ::getpid();
    int last = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings store(file);
            // Goes on from the stored value, so the counter keeps growing from round to round.
            for (int value = store.getInt("counter") + 1; ::getppid() == parent; ++value) {
                store.setInt("counter", value);
                store.save();
            }
            ::_exit(0);
        }

        // Wait for the child to be writing (reading all the while), then let it run a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int seen = storedCounter(file);
        // Only a value above last proves that this round's child has saved; the deadline keeps a
        // stuck child from blocking the test.
        while (seen <= last && std::chrono::steady_clock::now() < deadline) {
            seen = storedCounter(file);
        }
        // Spreads the kills over less than 4 milliseconds: round 0 waits 0 microseconds, round 5
        // waits 3665, and round 6 waits 4398 % 4000 = 398.
        std::this_thread::sleep_for(std::chrono::microseconds(round * 733 % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child was still running when the kill came and had not left its loop
        // by itself.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        ASSERT_GT(seen, last) << "the writer made no progress";
        // The child has been reaped, so nothing writes any more. The value may be above seen,
        // because the child went on saving during the sleep, but it must not be below.
        const int after = storedCounter(file);
        EXPECT_GE(after, seen);
        last = after;
    }
    // Whatever temporaries the kills left behind have names of their own.
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name != "settings.json") {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(name.rfind("settings.json.tmp-", 0), 0u) << name;
        }
    }
}

}  // namespace
}  // namespace platform
