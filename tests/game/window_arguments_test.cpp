/*
 * Runs the window program and the simulator as separate processes and judges them by exit status
 * and output alone. A refused argument must give status 2 with its reason on the error stream,
 * while a request for help must give status 0, usage on standard output and an empty error stream.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim_run.h"

namespace {

using rebound_test::ScratchDir;
using rebound_test::writeFile;

// Arguments the window refuses before it opens: status 2 and a message saying why.
TEST(WindowArguments, BadOnesAreRefusedWithTheReason) {
    const ScratchDir scratch("rebound-window-args");
    // 2 << 20 is 2097152 characters, twice the limit of 1048576. The unnamed stream closes at the
    // end of the statement, so the file is complete before the program reads it.
    std::ofstream(scratch / "long.script") << std::string(2 << 20, '#');
    struct Case {
        std::string arguments;
        const char* why;
    };
    const Case cases[] = {
        {"foo", "unexpected argument: foo"},
        {"--data ''", "--data needs a folder"},
        {"--script /dev/zero", "/dev/zero: not a regular file"},
        {"--script '" + (scratch / "long.script").string() + "'", "longer than 1048576 bytes"},
        {"--script " + writeFile(scratch, "json.script", "at 1 shot view.json\n"),
         "shot needs a file name ending in .png"},
        {"--size 0x960", "bad size \"0x960\""},
        {"--size 540x100000", "bad size \"540x100000\""},
        {"--scene", "missing value for --scene"},
        {"--pacing vsync", "bad pacing \"vsync\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // A program that accepts the argument and keeps running is stopped after 20 s; timeout
        // then reports 124, which fails the check for 2.
        const auto run =
            rebound_test::runCommand("timeout 20 " + std::string(REBOUND_PATH) + " " + c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run;
    }
}

// Asked for help, anywhere on the line, either program prints its usage and does nothing else.
TEST(ToolArguments, HelpPrintsTheUsageAndSucceeds) {
    const std::string window = REBOUND_PATH, sim = REBOUND_SIM_PATH;
    for (const std::string& line :
         {window + " --help", window + " -h", window + " --scene Classic_Level_1_1 --help",
          sim + " --help", sim + " -h", sim + " play Classic_Level_1_1 --help"}) {
        SCOPED_TRACE(line);
        const auto run = rebound_test::runCommand("timeout 20 " + line);
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_TRUE(run.out.starts_with("usage: rebound")) << run;
        EXPECT_EQ(run.err, "") << run;
    }
}

}  // namespace
