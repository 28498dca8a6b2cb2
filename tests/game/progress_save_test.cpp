/*
 * Runs the save system against real files in a scratch data folder, from exact bytes on disk to
 * the lines it logs. Most tests put a file in place, call LoadData, and check both what comes back
 * and the captured log. Saving takes its data from the static fields of LevelManager, so the tests
 * that save and check progress fill those first with a small catalogue whose encoded form is
 * known. Writes are queued, so the helper that reads a file back waits for them before opening it.
 * The failure tests separate damage, which allows a fresh start, from a file that cannot be read,
 * which must be left as it is.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "../case_named.h"
#include "../platform/nrbf_golden.h"
#include "game/progress/SaveStream.h"
#include "game/progress/SaveSystem.h"
#include "platform/core/log.h"
#include "platform/storage/nrbf.h"
#include "platform/storage/storage.h"
#include "progress_fixture.h"

using namespace platform;

namespace {

// What is on disk once the game's queued writes have landed.
std::string readAll(const std::filesystem::path& file) {
    // Without this wait the file could be opened before a queued save has reached it. A file that
    // cannot be opened reads as an empty string, because the iterators of a failed stream are at
    // the end at once.
    storage::finishWrites();
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Goes past the game's write queue. The stream is a temporary, so it is closed at the end of the
// statement and the bytes are there for a load on the next line; what the file held before is cut
// off.
void writeAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The catalogue of three levels after winning the second with 3 stars: the third comes next.
void catalogueAfterWinningSecond() {
    const auto p = nrbf::golden::afterWinningSecond();
    // The list is static and outlives a test, so without clearing it a second call would leave six
    // levels instead of three.
    LevelManager::_levels.clear();
    for (const auto& l : p.levels) {
        auto level =
            std::make_shared<Level>(l.id, l.name, l.number, Enums::GameMode::Classic, l.locked);
        level->result = l.result;
        level->completed = l.completed;
        LevelManager::_levels.push_back(level);
    }
    // lastLevel is an index here, and nextLevel takes the same pointer as the list entry. A
    // separate copy of the level would be a different object in the stream and no longer match the
    // golden bytes.
    LevelManager::nextLevel = LevelManager::_levels[p.lastLevel];
    LevelManager::levelCount = p.levelCount;
    LevelManager::levelCompleted = p.levelCompleted;
    LevelManager::levelLoop = p.levelLoop;
}

// Comparing whole streams also pins the order and numbering of records, which a round trip through
// our own reader would not notice.
TEST(SaveFile, TheWriterGivesTheRecordStreamByteForByte) {
    rebound_test::DataFolder data("save-golden");
    catalogueAfterWinningSecond();
    SaveSystem::SaveData();
    EXPECT_EQ(readAll(data.saveFile()), nrbf::golden::goldenStream());
}

TEST(SaveFile, TheReaderKeepsLastLevelTheSameObjectAsItsEntry) {
    rebound_test::DataFolder data("save-identity");
    writeAll(data.saveFile(), nrbf::golden::goldenStream());
    const auto save = SaveSystem::LoadData();
    ASSERT_TRUE(save);
    ASSERT_EQ(save->levels.size(), 3u);
    // This compares pointers, not contents: the stream refers to one object twice, and the reader
    // must not make two equal levels of it.
    EXPECT_EQ(save->lastLevel, save->levels[2]);
    EXPECT_EQ(save->levels[1]->result, 3);
    EXPECT_TRUE(save->levels[1]->completed);
    EXPECT_EQ(save->levels[2]->levelName, "Classic_Level_1_3");
    EXPECT_EQ(save->levelCount, 2);
}

// Streams other tools may write: records in other orders, references, other library names.
class SaveFileLayouts : public testing::TestWithParam<const char*> {};

// Calls the decoder directly on each seed file, so the shape of the stream is tested without
// SaveSystem. The checks match the golden progress, whichever order or library name the seed uses.
TEST_P(SaveFileLayouts, ReadAsTheSameProgress) {
    const std::string seed = std::string(REBOUND_FUZZ_SEEDS) + "/" + GetParam();
    const auto decoded = save_stream::decode(readAll(seed));
    // The error is checked before the data so that a failure prints the decoder's reason.
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    ASSERT_TRUE(decoded.data);
    const SaveData& save = *decoded.data;
    ASSERT_EQ(save.levels.size(), 3u);
    EXPECT_EQ(save.lastLevel, save.levels[2]);
    EXPECT_EQ(save.levels[0]->levelName, "Classic_Level_1_1");
    EXPECT_EQ(save.levels[1]->result, 3);
    EXPECT_EQ(save.levelCompleted, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SaveFileLayouts,
                         testing::Values("0-in-place", "1-array-after-the-root",
                                         "2-levels-after-the-array", "3-strings-by-reference",
                                         "4-another-library"),
                         rebound_test::CaseNamed());

// An empty file counts as damaged, not as missing: it must give the same single warning as a
// stream cut in half, plain text or 64 bytes of 0xff.
TEST(SaveFile, DamagedFilesWarnOnceAndStartFresh) {
    rebound_test::DataFolder data("save-damaged");
    const std::string golden = nrbf::golden::goldenStream();
    for (const std::string& bytes :
         {golden.substr(0, golden.size() / 2), std::string("not a save file at all"), std::string(),
          std::string(64, '\xff')}) {
        writeAll(data.saveFile(), bytes);
        // A new capture in each round keeps the count below to the lines of one load.
        log::Capture capture;
        EXPECT_FALSE(SaveSystem::LoadData());
        // Stops the test here if nothing was logged, since the next checks index the first entry.
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].level, log::Level::Warning);
        EXPECT_THAT(capture.lines()[0], testing::HasSubstr("is damaged ("));
    }
}

TEST(SaveFile, ADamagedFileIsKeptAsideBeforeStartingFresh) {
    rebound_test::DataFolder data("save-aside");
    const std::string golden = nrbf::golden::goldenStream();
    const auto kept = data.path() / "save.data.bad";
    // Two different damaged files in turn show that the second replaces the first under the kept
    // name instead of failing because that name is taken.
    for (const std::string& bytes : {golden.substr(0, golden.size() / 2), std::string("junk")}) {
        writeAll(data.saveFile(), bytes);
        log::Capture capture;
        EXPECT_FALSE(SaveSystem::LoadData());
        EXPECT_THAT(capture.lines(), testing::ElementsAre(testing::HasSubstr(
                                         "; kept as " + kept.string() + ", starting fresh")));
        EXPECT_EQ(readAll(kept), bytes);  // the last damaged file only
        // After damage, saving must work again: the damaged bytes are already kept aside, so a
        // full new save may take the old name.
        catalogueAfterWinningSecond();
        SaveSystem::SaveData();
        EXPECT_EQ(readAll(data.saveFile()), golden);
    }
}

// Progress that cannot be read now is never replaced by a fresh game's.
TEST(SaveFile, AFileThatCannotBeReadIsNeverOverwritten) {
    // The name does more than label the case: the loop compares it with "no permission" to decide
    // what root must skip, so both places have to change together.
    struct Case {
        const char* name;
        std::function<void(const rebound_test::DataFolder&)> damage;
        const char* warning;
    };
    const Case cases[] = {
        {"an I/O error",
         [](const auto& data) {
             // On Linux this link opens, but reading from offset 0 fails with an I/O error because
             // nothing is mapped at that address. That gives a failing read without a faulty disk.
             std::filesystem::create_symlink("/proc/self/mem", data.saveFile());
         },
         "cannot be read (Input/output error); playing on, but progress is not saved"},
        {"no permission",
         [](const auto& data) {
             writeAll(data.saveFile(), nrbf::golden::goldenStream());
             std::filesystem::permissions(data.saveFile(), std::filesystem::perms::none);
         },
         "cannot be read (Permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "no permission" && ::geteuid() == 0) continue;  // root reads all
        // Each case gets its own folder, so the link left by the first is not in the way of the
        // second.
        rebound_test::DataFolder data("save-unreadable");
        c.damage(data);
        // symlink_status looks at the link itself and does not follow it. If a save put a new file
        // in its place, the type would change from link to regular file, or the permissions would
        // no longer be none.
        const auto before = std::filesystem::symlink_status(data.saveFile());
        log::Capture capture;
        EXPECT_FALSE(SaveSystem::LoadData());
        // ElementsAre with one matcher also demands that exactly one line was logged.
        EXPECT_THAT(capture.lines(), testing::ElementsAre(testing::HasSubstr(c.warning)));
        catalogueAfterWinningSecond();
        SaveSystem::SaveData();
        const auto after = std::filesystem::symlink_status(data.saveFile());
        EXPECT_EQ(after.type(), before.type());
        EXPECT_EQ(after.permissions(), before.permissions());
        EXPECT_FALSE(std::filesystem::exists(data.path() / "save.data.bad"));
    }
}

TEST(SaveFile, ThingsInThePlaceOfTheFileAreNamedTruly) {
    {
        // The inner block ends this folder and its capture before the second case sets up its own.
        rebound_test::DataFolder data("save-folder");
        std::filesystem::create_directory(data.saveFile());
        log::Capture capture;
        EXPECT_FALSE(SaveSystem::LoadData());
        EXPECT_THAT(capture.lines(), testing::ElementsAre("Save file " + data.saveFile().string() +
                                                          " is a folder, not a file; starting "
                                                          "fresh"));
    }
    if (::geteuid() == 0) return;  // root searches every folder
    rebound_test::DataFolder data("save-unsearchable");
    writeAll(data.saveFile(), nrbf::golden::goldenStream());
    // Read permission alone lets the owner list the folder but not reach the files in it, so
    // opening the save fails although its own permissions allow it. The file has to be written
    // before this step.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_read);
    log::Capture capture;
    EXPECT_FALSE(SaveSystem::LoadData());
    // Full access returns before the check below, so that the contents can be reached and removed
    // again even if the check fails.
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all);
    EXPECT_THAT(capture.lines(),
                testing::ElementsAre(testing::HasSubstr("cannot be read (Permission denied)")));
}

TEST(SaveFile, TemporariesOfKilledSavesAreClearedAtStart) {
    rebound_test::DataFolder data("save-stale");
    // The number after the name is a process id. This one is above the highest id Linux hands out,
    // so no running process can own the file, while the next one carries the id of this test.
    const auto stale = data.path() / "save.data.tmp-999999999";
    const auto live = data.path() / ("save.data.tmp-" + std::to_string(::getpid()));
    // Has the same ".tmp-" in its name but belongs to no save, so clearing must pass it by.
    const auto other = data.path() / "notes.tmp-draft";
    for (const auto& file : {stale, live, other}) writeAll(file, "x");
    // Setting the folder is what triggers the clearing, which is why the three files are put there
    // first.
    storage::setDataDir(data.path());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));  // a running process may still rename it
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(SaveFile, OtherRootsAreNoneSilentlyAndAMissingFileWarns) {
    rebound_test::DataFolder data("save-other");
    // Builds a well-formed stream whose root is an object of another class. That is not damage, so
    // the load gives nothing and stays silent.
    nrbf::Graph graph;
    auto info = std::make_shared<nrbf::ClassInfo>(nrbf::ClassInfo{"Settings", "Other", {}, true});
    graph.root = &graph.addObject(info);
    writeAll(data.saveFile(), *nrbf::write(graph));
    {
        log::Capture capture;
        EXPECT_FALSE(SaveSystem::LoadData());
        EXPECT_TRUE(capture.entries().empty());
    }
    std::filesystem::remove(data.saveFile());
    log::Capture capture;
    EXPECT_FALSE(SaveSystem::LoadData());
    EXPECT_THAT(capture.lines(),
                testing::ElementsAre("Save file not found in " + data.saveFile().string() +
                                     "! Created a new save file"));
}

TEST(SaveFile, DeletingLogsThePathAndTheDeletion) {
    rebound_test::DataFolder data("save-delete");
    writeAll(data.saveFile(), "x");
    // Both rounds expect the same two lines, so deleting a save that does not exist counts as
    // success.
    for (int i = 0; i < 2; ++i) {  // the second time there is no file
        log::Capture capture;
        SaveSystem::DeleteSave();
        EXPECT_THAT(capture.lines(),
                    testing::ElementsAre(SaveSystem::path(), "Save file has been deleted"));
        EXPECT_FALSE(std::filesystem::exists(data.saveFile()));
    }
}

TEST(SaveFile, ASaveThatCannotBeDeletedIsNeverReportedDeleted) {
    rebound_test::DataFolder data("save-undeletable");
    // A folder with something in it stands at the save's path, and a plain remove refuses a folder
    // that is not empty.
    std::filesystem::create_directories(data.saveFile() / "inside");
    log::Capture capture;
    SaveSystem::DeleteSave();
    EXPECT_THAT(capture.lines(),
                testing::ElementsAre(SaveSystem::path(), "Save file " + SaveSystem::path() +
                                                             " could not be deleted"));
    EXPECT_TRUE(std::filesystem::exists(data.saveFile()));
}

// A player who quits at a bad moment loses nothing: killed at any point of a save, the file holds
// the old state or the new one.
TEST(SaveFile, AProcessKilledDuringSavesLeavesTheOldOrTheNewFile) {
    rebound_test::DataFolder data("save-kill");
    catalogueAfterWinningSecond();
    // Gives the file a complete old state, so that a kill before the child's first save has
    // finished still leaves something to decode.
    SaveSystem::SaveData();
    for (int round = 0; round < 8; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot return into the test runner and run
            // the remaining tests a second time. The changing count makes successive saves differ.
            for (int n = 0;; ++n) {
                LevelManager::levelCount = n;
                SaveSystem::SaveData();
            }
        }
        // The delay grows from 2 ms in the first round to 23 ms in the last, so the kill lands at
        // different points of a save.
        usleep(2000 + 3000 * round);
        kill(child, SIGKILL);
        // Waits until the child is really gone, so that nothing is still writing when the file is
        // read, and no zombie process stays behind.
        waitpid(child, nullptr, 0);
        const auto decoded = save_stream::decode(readAll(data.saveFile()));
        ASSERT_TRUE(decoded.data) << "round " << round << ": " << decoded.error;
        EXPECT_EQ(decoded.data->levels.size(), 3u);
    }
}

}  // namespace
