#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "../child_process.h"
#include "../scratch_dir.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage.h"

namespace fs = std::filesystem;

namespace platform::storage {
namespace {

using rebound_test::ChildProcess;

// Whether some open file holds the folder's lock, asked through a file of our own (flock locks of
// two opens of one file exclude each other, also within one process).
bool lockedBySomeone(const fs::path& dir) {
    const int fd = ::open((dir / "rebound.lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return taken;
}

// Every file of the folder and its bytes.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

class StorageLock : public ::testing::Test {
protected:
    void TearDown() override { setDataDir({}); }

    // A copy of the game started first on `dir`: it plays there, having saved progress and coins,
    // until told 'q' (or killed).
    ChildProcess firstCopy() const {
        return ChildProcess([dir = dir](ChildProcess& self) {
            setDataDir(dir);
            World world;
            world.settings().setInt("QUARN_COINS", 100);
            world.settings().save();
            const bool saved = writeFileAtomic(dir / "save.data", "progress");
            finishWrites();
            self.tell('r');
            return saved && self.heard('q', 120) ? 0 : 1;
        });
    }

    const rebound_test::ScratchDir scratch{"rebound-lock"};
    const fs::path dir = scratch / "data";
};

TEST_F(StorageLock, TheChosenFolderIsHeldAndTheHoldFollowsTheFolder) {
    setDataDir(dir);
    EXPECT_TRUE(lockedBySomeone(dir));
    EXPECT_FALSE(dataDirHeldByAnotherCopy());

    setDataDir(dir);  // chosen again: still held
    EXPECT_TRUE(lockedBySomeone(dir));

    // Thrown away and made again (as trials do with their folders): the new folder is held, not
    // the lock file that went with the old one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    setDataDir(dir);
    EXPECT_TRUE(lockedBySomeone(dir));
    EXPECT_FALSE(dataDirHeldByAnotherCopy());

    setDataDir(scratch / "other");
    EXPECT_FALSE(lockedBySomeone(dir));
    EXPECT_TRUE(lockedBySomeone(scratch / "other"));
}

// No lock to be had (here a folder stands in the lock file's place; elsewhere a file system
// without locks): saves go on as before, and the log says what is not guarded.
TEST_F(StorageLock, AFolderThatCannotBeLockedIsStillSavedTo) {
    fs::create_directories(dir / "rebound.lock");
    log::Capture capture;
    setDataDir(dir);
    EXPECT_THAT(capture.lines(),
                testing::ElementsAre("Could not lock the data folder '" + dir.string() +
                                     "' (Is a directory); another copy of Rebound on it could "
                                     "write over its progress"));
    EXPECT_FALSE(dataDirHeldByAnotherCopy());
    EXPECT_TRUE(writeFileAtomic(dir / "save.data", "progress"));
}

TEST_F(StorageLock, ASecondCopyReadsTheFolderButChangesNothingInIt) {
    ChildProcess first = firstCopy();
    ASSERT_TRUE(first.heard('r'));

    setDataDir(dir);
    EXPECT_TRUE(dataDirHeldByAnotherCopy());
    EXPECT_EQ(readFile(dir / "save.data"), "progress");
    World world;
    Settings& settings = world.settings();
    EXPECT_EQ(settings.getInt("QUARN_COINS"), 100);
    const auto before = contents(dir);

    struct Change {
        const char* name;
        std::function<bool()> attempt;  // true when it reports success
    };
    const Change changes[] = {
        {"write at once", [&] { return writeFileAtomic(dir / "save.data", "lost"); }},
        {"write on the writer thread",
         [&] {
             const PendingWrite write = writeFileAtomicSoon(dir / "save.data", "lost");
             write.wait();
             return !write.failed();
         }},
        {"a new file", [&] { return writeFileAtomic(dir / "new", "lost"); }},
        {"settings",
         [&] {
             settings.setInt("QUARN_COINS", 200);
             settings.save();
             return !settings.dirty();
         }},
        {"delete", [&] { return deleteFile(dir / "save.data"); }},
        {"set aside",
         [&] {
             std::string why;
             const bool done = setAside(dir / "save.data", why);
             EXPECT_EQ(why, "another copy of Rebound is using the folder");
             return done;
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        log::Capture capture;
        EXPECT_FALSE(change.attempt());
        finishWrites();
        EXPECT_EQ(contents(dir), before);
        EXPECT_THAT(capture.lines(), testing::IsEmpty());  // the one notice is the world's
    }
    EXPECT_EQ(settings.getInt("QUARN_COINS"), 200);  // plays on with it in memory

    // Files elsewhere are no one else's.
    EXPECT_TRUE(writeFileAtomic(scratch / "plan.json", "kept"));

    first.tell('q');
    EXPECT_EQ(first.exitStatus(), 0);
    EXPECT_EQ(contents(dir), before);
}

// However the holder ends, a copy started after it holds the folder and saves there.
TEST_F(StorageLock, TheFolderPassesToACopyStartedAfterTheHolderEnds) {
    struct Ending {
        const char* name;
        std::function<void(ChildProcess&)> end;
    };
    const Ending endings[] = {
        {"the holder quits",
         [](ChildProcess& c) {
             c.tell('q');
             EXPECT_EQ(c.exitStatus(), 0);
         }},
        {"the holder is killed", [](ChildProcess& c) { c.kill(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        setDataDir({});
        ChildProcess first = firstCopy();
        ASSERT_TRUE(first.heard('r'));
        setDataDir(dir);
        EXPECT_TRUE(dataDirHeldByAnotherCopy());
        EXPECT_FALSE(writeFileAtomic(dir / "save.data", "second"));

        ending.end(first);
        setDataDir(dir);
        EXPECT_FALSE(dataDirHeldByAnotherCopy());
        EXPECT_TRUE(writeFileAtomic(dir / "save.data", "second"));
        EXPECT_EQ(readFile(dir / "save.data"), "second");
    }
}

}  // namespace
}  // namespace platform::storage
