/*
 * Checks the storage functions against real files, with a fresh folder for each test: choosing the
 * data folder, replacing files atomically, reading and deleting, and writes queued for a writer
 * thread. readFile, deleteFile and setAside take queued writes into account, and finishWrites
 * waits for them. Tests that want to see the disk as it is at that moment go round the queue with
 * readFileUnsettled. The last test forks, to show that a process leaving through exit still gets
 * its queued bytes onto the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../sanitizers.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;

namespace platform::storage {
namespace {

class StorageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "storage-files-XXXXXX").string();
        // mkdtemp puts the unique name into the buffer it is given, so the string must be writable
        // and is used as the path only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // Goes back to the default folder before this one is removed, so that the next test does
        // not start with a data folder that is gone.
        setDataDir({});
        // With an error code remove_all reports failure without throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // The file as it is on disk now, without waiting for queued writes.
    static std::string readFileUnsettled(const fs::path& file) {
        // A missing file gives an empty string, the same as an empty file, so callers take empty
        // to mean that nothing has landed yet.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    std::vector<std::string> namesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order, so the names are sorted to compare with a
        // written list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // Copied into a string at once, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    // Empty means the variable was not set before, and the destructor then removes it instead of
    // setting it to an empty value.
    std::optional<std::string> old_;
};

TEST_F(StorageFiles, SetDataDirCreatesTheFolderAndDropsTheTrailingSeparator) {
    // Appending an empty element ends the path in a separator, and a path with it does not compare
    // equal to one without.
    setDataDir(dir / "a" / "b" / "");
    EXPECT_TRUE(fs::is_directory(dir / "a" / "b"));
    EXPECT_EQ(dataDir(), dir / "a" / "b");
    EXPECT_EQ(dataDirString(), (dir / "a" / "b").string());
}

TEST_F(StorageFiles, DefaultDataDirIsThePerUserFolderWithAHomeFallback) {
    put(dir / "not-a-folder", "");
    struct Case {
        const char* name;
        fs::path xdgDataHome;
        fs::path expected;
    };
    const Case cases[] = {
        {"system folder", dir / "xdg", dir / "xdg" / "Quarn" / "Rebound"},
        // The system cannot make its folder under a regular file.
        {"fallback", dir / "not-a-folder", dir / "home" / ".local" / "share" / "Rebound"},
    };
    ScopedEnv home("HOME", (dir / "home").string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round only, while HOME stays replaced for both cases.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome.string());
        setDataDir({});
        EXPECT_EQ(dataDirString(), c.expected.string());
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(StorageFiles, WriteFileAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = dir / "save.data";
    // Longer than the new content, so that old bytes left behind the new ones would show.
    put(file, "an older and much longer content");
    // The length is given because the literal holds a zero byte; without it the string would stop
    // after "new". The count is 3 + 1 + 6 + 1 = 11.
    const std::string bytes("new\0binary\xff", 11);

    ASSERT_TRUE(writeFileAtomic(file, bytes));
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"save.data"});
}

TEST_F(StorageFiles, FailedWriteWarnsKeepsTheOldFileAndCleansUp) {
    struct Case {
        const char* name;
        fs::path target;
        std::vector<std::string> namesAfter;
    };
    fs::create_directory(dir / "taken");
    put(dir / "taken" / "inside", "kept");
    // A pipe stands for the devices (/dev/null, /dev/full) a tool may be pointed at.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_directory(dir / "empty");
    // The pipe needs a refusal of its own: a plain rename onto it would succeed and put a regular
    // file in its place.
    const Case cases[] = {
        {"missing folder", dir / "missing" / "settings.json", {"empty", "pipe", "taken"}},
        {"target is a folder", dir / "taken", {"empty", "pipe", "taken"}},
        {"target is an empty folder", dir / "empty", {"empty", "pipe", "taken"}},
        {"target is a pipe", dir / "pipe", {"empty", "pipe", "taken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        std::string why;
        EXPECT_FALSE(writeFileAtomic(c.target, "bytes", &why));
        EXPECT_FALSE(why.empty());
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
        EXPECT_TRUE(capture.contains(c.target.string()));
        EXPECT_TRUE(capture.contains(why));
        // An unchanged list also shows that the failed write left no temporary file in the folder.
        EXPECT_EQ(namesInDir(), c.namesAfter);
        EXPECT_EQ(readFile(dir / "taken" / "inside"), "kept");
        EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
        EXPECT_TRUE(fs::is_directory(dir / "empty"));
    }
}

TEST_F(StorageFiles, ExistReadAndDeleteSeeOnlyFiles) {
    const fs::path file = dir / "file";
    const fs::path folder = dir / "folder";
    const fs::path missing = dir / "missing";
    put(file, "x");
    fs::create_directory(folder);

    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(folder));
    EXPECT_FALSE(fileExists(missing));

    EXPECT_EQ(readFile(file), "x");
    EXPECT_EQ(readFile(folder), std::nullopt);
    EXPECT_EQ(readFile(missing), std::nullopt);

    // The folder is empty, so an ordinary remove would take it away; deleteFile has to refuse
    // because it is not a file.
    EXPECT_FALSE(deleteFile(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(deleteFile(missing));
    EXPECT_TRUE(deleteFile(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(deleteFile(file));
}

// Writes handed to the writer thread: what the game reads back, deletes or leaves at exit.
TEST_F(StorageFiles, QueuedWritesLandInOrderAndReadsSeeTheNewest) {
    const fs::path file = dir / "settings.json";
    std::string last;
    for (int i = 0; i < 300; ++i) {
        // readFile would wait for the queue and hide the states in between, so the disk is read
        // directly.
        const std::string before = readFileUnsettled(file);
        // Whatever has landed so far is whole, and never older than what landed before.
        if (!before.empty()) {
            ASSERT_GE(std::stoi(before), last.empty() ? 0 : std::stoi(last));
            last = before;
        }
        // The spaces make each write longer, and stoi stops at the first of them, so the number
        // still reads back.
        writeFileAtomicSoon(file, std::to_string(i) + std::string(4000, ' '));
    }
    EXPECT_EQ(readFile(file), "299" + std::string(4000, ' '));
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"settings.json"});
}

TEST_F(StorageFiles, ADeleteOrSetAsideAfterAQueuedWriteIsNotUndoneByIt) {
    const fs::path file = dir / "save.data";
    writeFileAtomicSoon(file, "progress");
    // The write may still be in the queue here, yet the delete has to report that there was a file
    // to delete.
    EXPECT_TRUE(deleteFile(file));
    // Gives a write that was still pending the chance to land, so that the check below would catch
    // a file that came back.
    finishWrites();
    EXPECT_FALSE(fs::exists(file));

    writeFileAtomicSoon(file, "damaged");
    std::string why;
    ASSERT_TRUE(setAside(file, why));
    finishWrites();
    EXPECT_EQ(namesInDir(), std::vector<std::string>{"save.data.bad"});
}

TEST_F(StorageFiles, AQueuedWriteThatFailsSaysSoAndWarns) {
    const fs::path file = dir / "missing" / "save.data";
    log::Capture capture;
    const PendingWrite write = writeFileAtomicSoon(file, "bytes");
    write.wait();
    EXPECT_TRUE(write.done());
    EXPECT_TRUE(write.failed());
    EXPECT_TRUE(capture.contains(file.string()));

    // A failure belongs to its own write: the next one, to a folder that exists, succeeds.
    const PendingWrite fine = writeFileAtomicSoon(dir / "fine", "bytes");
    fine.wait();
    EXPECT_FALSE(fine.failed());
    EXPECT_EQ(readFile(dir / "fine"), "bytes");
}

// A process that queues a write and exits at once (a player quitting) leaves it on disk, also
// in a child forked while its parent's writer was busy.
TEST_F(StorageFiles, WritesStillQueuedAtExitLand) {
    if (rebound_test::kForkingWhileThreadsRunIsUnsafe)
        GTEST_SKIP() << "forks while the save writer runs, which the address sanitizer cannot";
    // One mebibyte makes it likely that the writer is still busy when the fork happens.
    writeFileAtomicSoon(dir / "parent", std::string(1 << 20, 'p'));
    // A fork copies only the calling thread, so the parent's writer thread does not run in the
    // child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        writeFileAtomicSoon(dir / "save.data", std::string(1 << 20, 'c'));
        // std::exit runs exit handlers and static destructors, which _exit would skip. It does not
        // unwind the stack, so the child never reaches TearDown and the folder stays for the
        // parent.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Read without waiting, since the child has ended and its bytes must already be on the disk.
    EXPECT_EQ(readFileUnsettled(dir / "save.data"), std::string(1 << 20, 'c'));
    EXPECT_EQ(readFile(dir / "parent"), std::string(1 << 20, 'p'));
}

}  // namespace
}  // namespace platform::storage
