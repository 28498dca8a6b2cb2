/*
 * Runs the simulator's replay, play, solve and check commands as separate processes and judges
 * them by exit status, JSON output and the files they leave. The fixture gives each test a scratch
 * folder and each run its own data folder, so runs share only the files a test passes between
 * them, such as a record or a solved plan played back by a later replay. The tests rely on three
 * statuses: 0 when the command did its work, 1 when a level cannot be won or fails its check, and
 * 2 for bad input. A replay that does not match its record still exits with 0 and says so in its
 * JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "sim_run.h"

namespace {

namespace fs = std::filesystem;
using rebound_test::fixture;
using rebound_test::runSimIn;
using rebound_test::SimRun;

// A scratch folder of this test's own, removed at the end.
class SimSolve : public testing::Test {
protected:
    // The process id and test name keep tests apart when several processes run at once. The folder
    // is cleared first because an earlier process with the same id may have died before its
    // TearDown and left files behind.
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        scratch_ = fs::temp_directory_path() / ("rebound-solve-" + std::to_string(::getpid()) +
                                                "-" + test->name());
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path path(const std::string& name) const { return scratch_ / name; }
    // Single quotes carry the path through the shell as one word, even with spaces in it.
    std::string quoted(const std::string& name) const { return "'" + path(name).string() + "'"; }
    // Each run gets a fresh data folder.
    SimRun sim(const std::string& arguments) {
        // The counter names the folders data-0, data-1 and so on within a test, so nothing saved
        // by one run can change the next.
        const auto data = path("data-" + std::to_string(runs_++));
        return runSimIn(data, arguments);
    }
    // The same with what the run wrote to stderr in place of its stdout (the subshell hands on
    // the run's exit status past the runner's own redirection).
    SimRun simErrors(const std::string& arguments) {
        // The order of the redirections matters: stderr is first pointed at the place stdout goes
        // to, and only then is stdout dropped. The other way round, both would end in /dev/null
        // and the fault could not be read.
        return sim(arguments + " 2>&1 >/dev/null; (exit $?)");
    }
    // What the run wrote to stdout, then to stderr.
    SimRun simBoth(const std::string& arguments) { return sim(arguments + " 2>&1; (exit $?)"); }

    // A file that cannot be opened reads as an empty string rather than an error, so callers that
    // compare two files must also check that the text is not empty.
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    fs::path scratch_;
    int runs_ = 0;
};

// Every shipped level's recorded plan, played twice in one process and once in another.
TEST_F(SimSolve, TheSameReplayGivesTheSameGameInOneProcessAndInTwo) {
    const fs::path solutions = fs::path(REBOUND_CONTENT_DIR) / "solutions";
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(solutions)) {
        SCOPED_TRACE(entry.path().filename().string());
        ++levels;
        const std::string file = "'" + entry.path().string() + "'";
        // The first run plays the plan twice and compares the plays itself (repeats_agree); the
        // second plays it once in a new process. The traces must be equal byte for byte, so the
        // one written with --repeat 2 has to hold the same text as that of a single play.
        const auto twice = sim("replay " + file + " --json --repeat 2 --trace " + quoted("one.jsonl"));
        const auto once = sim("replay " + file + " --json --trace " + quoted("two.jsonl"));
        // The status is asserted before the output is parsed, so a failed run shows what it
        // printed instead of a JSON error.
        ASSERT_EQ(twice.exitCode, 0) << twice.out;
        ASSERT_EQ(once.exitCode, 0) << once.out;
        const auto a = twice.json(), b = once.json();
        EXPECT_EQ(a["outcome"], "won");
        EXPECT_EQ(a["matches"], true);
        EXPECT_EQ(a["repeats_agree"], true);
        EXPECT_EQ(b["outcome"], a["outcome"]);
        EXPECT_EQ(b["game_time"], a["game_time"]);
        EXPECT_EQ(b["throws"], a["throws"]);
        const std::string trace = read(path("one.jsonl"));
        EXPECT_FALSE(trace.empty());
        EXPECT_EQ(read(path("two.jsonl")), trace);
    }
    // Without a lower bound, an empty solutions folder would skip the loop and pass with nothing
    // tested.
    EXPECT_GE(levels, 8);
}

TEST_F(SimSolve, ARecordedPlayReplaysAndAnEditedOneDoesNotMatch) {
    const auto played = sim("--content " + fixture("solve") + " play Classic_Level_1_2 --throw 27 --json --record " +
                            quoted("won.json"));
    ASSERT_EQ(played.exitCode, 0) << played.out;
    ASSERT_EQ(played.json()["outcome"], "won");

    const auto replayed = sim("--content " + fixture("solve") + " replay " + quoted("won.json") + " --json");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
    EXPECT_EQ(replayed.json()["matches"], true);
    EXPECT_EQ(replayed.json()["game_time"], played.json()["game_time"]);

    auto edited = nlohmann::json::parse(read(path("won.json")));
    // Only the aim changes, from 27 to 180 degrees; the recorded result stays in the file. The
    // replay therefore plays a different throw against the old result and must report that they
    // differ.
    edited["inputs"][0]["throw"] = 180;
    std::ofstream(path("edited.json")) << edited.dump();
    const auto elsewhere = sim("--content " + fixture("solve") + " replay " + quoted("edited.json") + " --json");
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.out;
    EXPECT_EQ(elsewhere.json()["matches"], false);
}

// As the window records a player: a press on the floor ahead of the hero, a drag, a release.
TEST_F(SimSolve, AReplayOfPointerActionsThrowsThroughTheSameInputPath) {
    std::ofstream(path("pointer.json")) << R"({"format": "rebound-replay", "version": 1,
        "level": "Classic_Level_1_1", "seed": 24301, "inputs": [
        {"at": 1.0, "pointer": "down", "x": 300, "y": 420},
        {"at": 1.2, "pointer": "move", "x": 320, "y": 330},
        {"at": 1.4, "pointer": "move", "x": 340, "y": 260},
        {"at": 1.5, "pointer": "up", "x": 340, "y": 260}]})";
    const auto run = sim("replay " + quoted("pointer.json") + " --json");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The count of throws left shows that the press, drag and release were taken as a throw, since
    // the file holds no throw input.
    EXPECT_EQ(run.json()["throws_left"], 3);
    EXPECT_EQ(run.json()["matches"], false);  // nothing recorded to match
}

TEST_F(SimSolve, ADamagedOrForeignReplayNamesTheFaultAndExitsWithTwo) {
    // Left open on purpose: it ends after a comma, and the loop that fills the list below adds the
    // inputs array and the closing brace. Everything before the inputs is valid, so the fault must
    // be found in them.
    const std::string good =
        R"({"format": "rebound-replay", "version": 1, "level": "Classic_Level_1_1", "seed": 1, )";
    const struct {
        const char* contents;
        std::string fault;
    } cases[] = {
        {"{ \"format\": \"rebound-replay\", ", "not JSON"},
        {R"({"levels": []})", "not a replay"},
        {R"({"format": "rebound-replay", "version": 7})", "version 7"},
        {R"({"format": "rebound-replay", "version": 1, "seed": 1, "inputs": []})", "level: missing"},
        {R"({"format": "rebound-replay", "version": 1, "level": "X", "seed": -1, "inputs": []})",
         "seed: expected a whole number"},
        {"", "not JSON"},
    };
    // The second case has a sound first throw and a pointer action without y, so the message must
    // count from 0 and name inputs[1], not just the first entry.
    const std::string inputCases[][2] = {
        {R"([{"throw": "north"}])", "inputs[0].throw: expected a number"},
        {R"([{"throw": 10}, {"at": 1, "pointer": "down", "x": 3}])", "inputs[1]: a pointer action needs"},
        {R"([{"at": -1, "throw": 10}])", "inputs[0].at: expected seconds from 0"},
        {R"([{"wave": true}])", "inputs[0]: neither"},
    };
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto& c : cases) all.emplace_back(c.contents, c.fault);
    for (const auto& c : inputCases) all.emplace_back(good + "\"inputs\": " + c[0] + "}", c[1]);
    for (const auto& [contents, fault] : all) {
        SCOPED_TRACE(contents);
        std::ofstream(path("bad.json")) << contents;
        // Only stderr is captured, so a fault reported on stdout would not be found.
        const auto run = simErrors("replay " + quoted("bad.json"));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.out.find(fault), std::string::npos) << run.out;
    }
    EXPECT_EQ(simErrors("replay " + quoted("missing.json")).exitCode, 2);
}

// The solve fixture: level 1 has its enemy in the open, level 2 behind cover (a ricochet is
// needed), level 3 sealed in a box of walls (it cannot be won).
TEST_F(SimSolve, SolveFindsTheRicochetAndGivesUpOnASealedEnemy) {
    const auto found = sim("--content " + fixture("solve") + " solve Classic_Level_1_2 --jobs 2 --json");
    ASSERT_EQ(found.exitCode, 0) << found.out;
    const auto solution = found.json();
    EXPECT_EQ(solution["fewest_throws"], 1);
    EXPECT_EQ(solution["needs_ricochet"], true);
    EXPECT_EQ(solution["three_star_plan"], true);
    EXPECT_GT(solution["one_throw_win_share"].get<double>(), 0);
    EXPECT_GE(solution["throws_simulated"].get<int>(), 360);
    // The plan inside the solver's answer is itself a replay file. Playing it back in a new
    // process shows that the solver's trials and an ordinary replay reach the same result.
    std::ofstream(path("plan.json")) << solution["plan"].dump();
    const auto replayed = sim("--content " + fixture("solve") + " replay " + quoted("plan.json") + " --json");
    EXPECT_EQ(replayed.json()["outcome"], "won");
    EXPECT_EQ(replayed.json()["matches"], true);

    const auto open = sim("--content " + fixture("solve") + " solve Classic_Level_1_1 --jobs 2 --json");
    EXPECT_EQ(open.json()["needs_ricochet"], false);

    const auto sealed = sim("--content " + fixture("solve") + " solve Classic_Level_1_3 --jobs 2");
    // Status 1 means the search ran and found nothing, unlike the 2 for arguments that cannot be
    // used. This run leaves out --json because the sentence for people is what is checked.
    EXPECT_EQ(sealed.exitCode, 1);
    EXPECT_NE(sealed.out.find("no winning plan within 4 throws"), std::string::npos) << sealed.out;
}

// The fixture breaks the curve as well: its open level and its cover level are won by a third
// of the circle or more, and one level of three needs a ricochet.
TEST_F(SimSolve, CheckFailsEachLevelAndTheSetOnTheirOwnRules) {
    const auto run = simBoth("--content " + fixture("solve") + " check --jobs 2 --json");
    EXPECT_EQ(run.exitCode, 1);
    // The report is the first line and the messages from stderr follow it, so only the text up to
    // the first newline is parsed. Parsing with exceptions off turns a bad line into a discarded
    // value, and the assertion can then show the whole output.
    const auto line = run.out.substr(0, run.out.find('\n'));
    const auto report = nlohmann::json::parse(line, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out;
    EXPECT_EQ(report["failed"],
              nlohmann::json({"Classic_Level_1_1", "Classic_Level_1_2", "Classic_Level_1_3"}));
    ASSERT_EQ(report["levels"].size(), 3u);
    // The first two levels can be won, so their one problem is being too easy: a winning share of
    // a third or more is above the limit of 0.25. The third fails for having no win.
    for (int i : {0, 1}) {
        const auto& problems = report["levels"][i]["problems"];
        ASSERT_EQ(problems.size(), 1u) << problems;
        EXPECT_NE(problems[0].get<std::string>().find(
                      "is above 0.25, the most for the first 3 levels of the first area"),
                  std::string::npos)
            << problems;
    }
    EXPECT_NE(report["levels"][2]["problems"][0].get<std::string>().find("no win"),
              std::string::npos);
    // One level in three is about 33%, below the required 50%. This is a fault of the set, so it
    // is kept apart from the problems of the levels.
    EXPECT_EQ(report["set_problems"],
              nlohmann::json({"1 of 3 levels need a ricochet; at least 50% must"}));
    EXPECT_NE(run.out.find("failed: Classic_Level_1_1, Classic_Level_1_2, Classic_Level_1_3"),
              std::string::npos);
    EXPECT_NE(run.out.find("fail together: 1 of 3 levels need a ricochet"), std::string::npos);

    // A level picked from the list answers for itself only.
    const auto one = sim("--content " + fixture("solve") + " check Classic_Level_1_2 --jobs 2 --json");
    const auto picked = nlohmann::json::parse(one.out.substr(0, one.out.find('\n')), nullptr, false);
    ASSERT_FALSE(picked.is_discarded()) << one.out;
    // The ricochet quota is not applied to a picked level, while its own winning share still fails
    // it.
    EXPECT_TRUE(picked["set_problems"].empty());
    EXPECT_EQ(picked["failed"], nlohmann::json({"Classic_Level_1_2"}));
}

TEST_F(SimSolve, BadSolveAndCheckArgumentsExitWithTwo) {
    // The list covers a missing level, an unknown one, zero or non-numeric values, two output
    // formats at once and an unknown flag. Status 2 keeps these apart from a check that ran and
    // failed, which gives 1.
    for (const char* arguments :
         {"solve", "solve Nowhere", "solve Classic_Level_1_1 --step 0", "solve Classic_Level_1_1 --jobs 0",
          "solve Classic_Level_1_1 --max-throws x", "check --json --markdown", "check --wat",
          "replay", "replay a.json --repeat 0"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(sim(arguments).exitCode, 2);
    }
}

}  // namespace
