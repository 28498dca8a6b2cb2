/*
 * Checks where a log line goes: to stderr, to a file and to any live Capture. The outputs belong
 * to the process and not to a test, so the fixture puts them back after each one. Most tests
 * switch the echo off before they write, then read back the capture or the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/core/log.h"

namespace platform::log {
namespace {

using testing::ElementsAre;

// Copies the whole file unchanged, so tests can compare line ends and trailing spaces too.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Restores the default outputs whatever a test changed.
class CoreLog : public testing::Test {
protected:
    // The file is turned off before its directory is deleted, so the log does not go on writing to
    // a removed file.
    void TearDown() override {
        setFile({});
        setEcho(true);
        std::filesystem::remove_all(dir_);
    }

    std::filesystem::path tempFile(const std::string& name) {
        std::filesystem::create_directories(dir_);
        return dir_ / name;
    }

private:
    // The process id keeps test runs at the same time out of each other's files.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("rebound-core-log-" + std::to_string(::getpid()));
};

TEST_F(CoreLog, CaptureKeepsLevelsAndBareTexts) {
    Capture capture;
    info("SHIELD DESREOT");
    warning("Last level");
    error("broken");
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].level, Level::Info);
    EXPECT_EQ(capture.entries()[1].level, Level::Warning);
    EXPECT_EQ(capture.entries()[2].level, Level::Error);
    EXPECT_THAT(capture.lines(), ElementsAre("SHIELD DESREOT", "Last level", "broken"));
    EXPECT_TRUE(capture.contains("DESREOT"));
    // The captured text is bare; the "warning: " prefix is added only for stderr and the file.
    EXPECT_FALSE(capture.contains("warning"));
    capture.clear();
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(CoreLog, NestedCapturesEachSeeTheirOwnLifetime) {
    Capture outer;
    info("one");
    {
        Capture inner;
        info("two");
        EXPECT_THAT(inner.lines(), ElementsAre("two"));
    }
    info("three");
    EXPECT_THAT(outer.lines(), ElementsAre("one", "two", "three"));
}

TEST_F(CoreLog, StderrLinesCarryTheLevelPrefix) {
    testing::internal::CaptureStderr();
    info("plain");
    warning("careful");
    error("bad");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain\nwarning: careful\nerror: bad\n");

    setEcho(false);
    testing::internal::CaptureStderr();
    info("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(CoreLog, FileIsAppendedToAndCanBeTurnedOff) {
    const auto path = tempFile("dev.log");
    // The temporary stream closes at the end of this statement, so its text is on disk before the
    // log opens the file to append.
    std::ofstream(path) << "earlier run\n";
    setEcho(false);
    setFile(path);
    info("WALL STUCK ");
    warning("Last level");
    error("oops");
    setFile({});
    info("not in the file");
    EXPECT_EQ(readFile(path), "earlier run\nWALL STUCK \nwarning: Last level\nerror: oops\n");
}

TEST_F(CoreLog, AFullFileMovesAsideSoTheLogStaysBounded) {
    const auto path = tempFile("dev.log");
    auto old = path;
    old += ".old";
    std::ofstream(old) << "long ago\n";
    // With its newline the file is 9 bytes under the bound. "fits" takes 5 and leaves 4, so the
    // next line, 21 bytes long, has to start a new file.
    std::ofstream(path) << std::string(kMaxFileBytes - 10, 'x') << "\n";
    setEcho(false);
    setFile(path);
    info("fits");  // 5 bytes: the file is just under the bound
    info("starts the next file");
    const std::string line(999, 'y');
    // Lines of 1000 bytes, newline included, add up to about three times the bound, so the file
    // moves aside more than once and "long ago" is overwritten.
    for (std::size_t i = 0; i < 3 * kMaxFileBytes / 1000; ++i) info(line);
    setFile({});
    EXPECT_LE(std::filesystem::file_size(path), kMaxFileBytes);
    EXPECT_LE(std::filesystem::file_size(old), kMaxFileBytes);
    EXPECT_EQ(readFile(old).find("long ago"), std::string::npos);  // only the last one is kept
    EXPECT_EQ(readFile(path).substr(0, 1000), line + "\n");
}

TEST_F(CoreLog, UnopenableFileIsReportedOnceAndNeverThrows) {
    setEcho(false);
    testing::internal::CaptureStderr();
    // The parent directory does not exist, so opening must fail. The single newline counted below
    // means later lines do not repeat the report.
    EXPECT_NO_THROW(setFile(tempFile("x") / "missing-dir" / "dev.log"));
    info("still logging");
    warning("and again");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, testing::HasSubstr("dev.log"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(CoreLog, LinesFromManyThreadsAreAllKept) {
    setEcho(false);
    Capture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 500; ++i) info("line");
        });
    }
    // Joining first means nothing writes while the entries are counted: 4 threads of 500 lines.
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(capture.entries().size(), 2000u);
}

}  // namespace
}  // namespace platform::log
