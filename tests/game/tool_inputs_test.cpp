/*
 * Feeds the simulator and the window program broken files, folders in place of files, out-of-range
 * values and failing writes, and checks how each is refused. One table holds the cases, and its
 * commands point at files prepared in a single scratch folder, some of them written while the
 * table is being built. One loop then runs every command under a time limit and compares the exit
 * status, the error text and any file that had to survive. Since the cases share the folder and
 * its files, a command that damaged one of them could also upset the cases after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sim_run.h"

namespace {

namespace fs = std::filesystem;
using rebound_test::ScratchDir;

std::string quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string contentsOf(const fs::path& file) {
    // Binary mode keeps the bytes as they are, so a before and after comparison sees any change.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A replay of the first level, changed by a JSON merge patch.
std::string replayWith(const std::string& patch) {
    // A merge patch replaces or adds the keys it names and keeps the rest, but swaps an array as a
    // whole: {"inputs": [{"throw": 400}]} leaves that one throw, not two. The base is a valid
    // replay, so the patched field is the only fault.
    auto replay = nlohmann::json::parse(R"({"format": "rebound-replay", "version": 1,
        "level": "Classic_Level_1_1", "seed": 1, "inputs": [{"throw": -41}]})");
    replay.merge_patch(nlohmann::json::parse(patch));
    return replay.dump();
}

// The solve fixture's content with a plans folder of the test's own making.
fs::path contentWithPlans(const ScratchDir& scratch, const std::string& name) {
    const fs::path fixture = fs::canonical(fs::path(REBOUND_TEST_FIXTURES) / "solve");
    const fs::path content = scratch / name;
    fs::create_directories(content);
    // Everything but the plans is linked rather than copied, and the links need absolute targets
    // because a relative one would be looked up from the new folder. Leaving solutions out lets
    // each caller put a file or folder of its own there, and keeps check --write-solutions away
    // from the fixture's plans.
    for (const auto& entry : fs::directory_iterator(fixture))
        if (entry.path().filename() != "solutions")
            fs::create_symlink(fs::canonical(entry.path()), content / entry.path().filename());
    return content;
}

// Runs the command with no file of more than 0 bytes writable (its output goes to the pipe), so
// that every write it makes to a file fails halfway.
std::string withFailingWrites(const std::string& command) {
    // Going over the file size limit normally kills a process with SIGXFSZ. Ignoring the signal,
    // which exec passes on, makes the write return an error that the tool has to handle. exec also
    // makes the tool's exit status the one seen by the test. The command sits inside double
    // quotes, so it may hold single-quoted paths but no double quotes of its own.
    return "sh -c \"trap '' XFSZ; ulimit -f 0; exec " + command + " 2>&1\"";
}

// Status 2 stands for an argument or replay that is refused, and 1 for a check that fails because
// of a level's plan. Cases without a file to protect leave kept out.
struct Case {
    std::string name;
    std::string command;
    std::string says;  // the error line, or enough of it
    int exitCode;
    std::optional<fs::path> kept = std::nullopt;  // a file that must be left as it was
};

// Every damaged file or argument the tools are given is refused with a line that names it (and,
// in a file, the field at fault) and an exit status that says so, never an abort (134) or a
// success, and nothing the run was pointed at is written over.
TEST(ToolInputs, DamagedInputsAreRefusedNamingTheFileAndField) {
    const ScratchDir scratch("rebound-tool-inputs");
    // Writes the file and returns its path, so a case can create its input in the middle of its
    // command. The temporary stream is closed before the return, so the text is on disk when a
    // command runs.
    const auto file = [&](const std::string& name, const std::string& text) {
        std::ofstream(scratch / name, std::ios::binary) << text;
        return scratch / name;
    };
    const std::string sim = std::string(REBOUND_SIM_PATH) + " --data " + quoted(scratch / "data");
    const std::string window = std::string(REBOUND_PATH) + " --data " + quoted(scratch / "data");
    const fs::path folder = scratch / "folder.json";
    // The folder has something in it so that deleting or replacing it would show: the loop looks
    // for this inner folder after every case.
    fs::create_directories(folder / "inside");
    // The padding alone is 4 * 1048576 = 4194304 bytes, the limit itself, and the replay text in
    // front takes the file past it. Spaces after a JSON value are allowed, so size is the only
    // reason to refuse it.
    const fs::path big = file("big.json", replayWith("{}") + std::string(4 << 20, ' '));
    const fs::path oldPlan = file("old.json", replayWith(R"({"outcome": "won"})"));
    std::string throws;
    for (int i = 0; i < 20; ++i) throws += " --throw " + std::to_string(i * 10);

    // check's plans: a folder where the folder of plans should be a file, a plan that is a
    // folder, a plan that is no replay, a plan whose new write fails.
    const fs::path plansAsFile = contentWithPlans(scratch, "plans-as-file");
    // A plain file takes the name that the plans' folder needs, so check cannot create the folder.
    file("plans-as-file/solutions", "not a folder");
    const fs::path planAsFolder = contentWithPlans(scratch, "plan-as-folder");
    fs::create_directories(planAsFolder / "solutions" / "Classic_Level_1_1.json");
    const fs::path foreignPlan = contentWithPlans(scratch, "foreign-plan");
    fs::create_directories(foreignPlan / "solutions");
    file("foreign-plan/solutions/Classic_Level_1_1.json", replayWith(R"({"format": 1})"));
    const fs::path unwritable = contentWithPlans(scratch, "unwritable");
    fs::create_directories(unwritable / "solutions");
    // This plan is sound and already in place, so a write that fails halfway must leave its old
    // contents there.
    const fs::path unwritablePlan =
        file("unwritable/solutions/Classic_Level_1_1.json", contentsOf(oldPlan));

    // Several values are picked to slip past a careless conversion: 4294967297 is 2^32 + 1 and
    // becomes 1 when cut to 32 bits, and 1e39 is beyond the largest float, about 3.4e38. Entries
    // are evaluated in order, so the window case near the end can reuse the format.json written by
    // the first one.
    const std::vector<Case> cases = {
        {"a replay whose format is a number",
         sim + " replay " + quoted(file("format.json", replayWith(R"({"format": 5})"))),
         "format.json: not a replay", 2},
        {"a replay whose version is text",
         sim + " replay " + quoted(file("version.json", replayWith(R"({"version": "1"})"))),
         "version.json: replay version \"1\" is not 1", 2},
        {"a folder for a replay", sim + " replay " + quoted(folder),
         "cannot read " + folder.string() + ": a folder", 2},
        {"a replay past the size of one", sim + " replay " + quoted(big),
         "cannot read " + big.string() + ": longer than 4194304 bytes", 2},
        {"a replay that would never end",
         sim + " replay " + quoted(file("forever.json", replayWith(R"({"max_time": 1e9})"))),
         "forever.json: max_time: expected seconds, more than 0 and at most 86400", 2},
        {"a replay whose end is past a float",
         sim + " replay " + quoted(file("infinite.json", replayWith(R"({"max_time": 1e39})"))),
         "infinite.json: max_time: expected seconds, more than 0 and at most 86400", 2},
        {"a replay whose budget wraps to 1",
         sim + " replay " + quoted(file("budget.json", replayWith(R"({"budget": 4294967297})"))),
         "budget.json: budget: expected a whole number from 1 to 99", 2},
        {"a replay aiming past a turn",
         sim + " replay " + quoted(file("aim.json", replayWith(R"({"inputs": [{"throw": 400}]})"))),
         "aim.json: inputs[0].throw: expected degrees from -360 to 360", 2},
        {"a replay with a misspelt key",
         sim + " replay " + quoted(file("typo.json", replayWith(R"({"max_tme": 5})"))),
         "typo.json: max_tme: unknown key", 2},
        {"an empty name for replay's trace", sim + " replay " + quoted(oldPlan) + " --trace ''",
         "--trace needs a file name", 2, oldPlan},
        {"an empty name for play's trace", sim + " play Classic_Level_1_1 --trace ''",
         "--trace needs a file name", 2},
        {"an empty name for play's record", sim + " play Classic_Level_1_1 --record ''",
         "--record needs a file name", 2},
        {"a folder for play's record",
         sim + " play Classic_Level_1_1 --throw -41 --record " + quoted(folder),
         "cannot write " + folder.string() + " (not a regular file)", 2},
        {"a record whose write fails halfway",
         withFailingWrites(sim + " play Classic_Level_1_1 --budget 1" + throws + " --record " +
                           quoted(oldPlan)),
         "cannot write " + oldPlan.string() + " (write: File too large)", 2, oldPlan},
        {"check --write-solutions where its plans' folder is a file",
         sim + " --content " + quoted(plansAsFile) +
             " check Classic_Level_1_1 --jobs 1 --write-solutions",
         "cannot make " + (plansAsFile / "solutions").string(), 1, plansAsFile / "solutions"},
        {"check --write-solutions whose plan's write fails halfway",
         withFailingWrites(sim + " --content " + quoted(unwritable) +
                           " check Classic_Level_1_1 --jobs 1 --write-solutions"),
         "cannot write " + unwritablePlan.string() + " (write: File too large)", 1, unwritablePlan},
        {"check, a plan that is a folder",
         sim + " --content " + quoted(planAsFolder) + " check Classic_Level_1_1 --jobs 1",
         "cannot read " + (planAsFolder / "solutions" / "Classic_Level_1_1.json").string() +
             ": a folder",
         1},
        {"check, a plan that is no replay",
         sim + " --content " + quoted(foreignPlan) + " check Classic_Level_1_1 --jobs 1",
         "Classic_Level_1_1.json: not a replay", 1},
        {"a folder for the window's replay", window + " --replay " + quoted(folder),
         "cannot read " + folder.string() + ": a folder", 2},
        {"a window replay whose format is a number",
         window + " --replay " + quoted(scratch / "format.json"), "format.json: not a replay", 2},
        {"an empty name for the window's record", window + " --record ''",
         "--record needs a file name", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = c.kept ? contentsOf(*c.kept) : "";
        // The limit ends a replay that plays on or a window that opens instead of refusing.
        // timeout then exits with 124, which no case expects, so the case fails rather than
        // hanging the test.
        const auto run = rebound_test::runCommand("timeout 60 " + c.command);
        EXPECT_EQ(run.exitCode, c.exitCode) << run;
        // Both streams are searched because the failing-write commands send stderr into stdout,
        // while the others keep them apart.
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run;
        if (c.kept) {
            EXPECT_EQ(contentsOf(*c.kept), before);
            EXPECT_TRUE(fs::is_regular_file(*c.kept) || fs::is_directory(*c.kept));
        }
        EXPECT_TRUE(fs::is_directory(folder / "inside"));
    }
}

}  // namespace
