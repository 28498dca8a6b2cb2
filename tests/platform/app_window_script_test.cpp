/*
 * Checks the text scripts that drive a windowed run: lines are parsed into steps sorted by time,
 * the steps are taken out as the clock passes them, and faults are reported with file and line.
 * The run's statistics are checked as one line of JSON. Scripts are parsed from memory under a
 * fixed file name, which is why the expected errors begin with it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/window_runner.h"

using namespace platform;

namespace {

std::optional<RunScript> parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    return RunScript::parse(in, "throw.txt", error);
}

TEST(AppWindowScript, LinesAreReadInTimeOrder) {
    std::string error;
    auto script = parse(
        "# a throw\n"
        "at 2.5 shot out/after.png\n"
        "\n"
        "at 1 down 270 700   # on the hero\n"
        "at 1.2 move 300 400\n"
        "at 1.5 up 300 400\n"
        "at 1 key D\n"
        "at 3 quit\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& steps = script->steps();
    // Eight lines of text give six steps, since the comment line and the blank one yield none.
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::Down);
    EXPECT_EQ(steps[0].point, (Vec2{270, 700}));
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::Key);  // same time: the file's order
    EXPECT_EQ(steps[1].key, Key::D);
    EXPECT_EQ(steps[4].kind, ScriptStep::Kind::Shot);
    EXPECT_EQ(steps[4].path, "out/after.png");
    EXPECT_EQ(steps[5].kind, ScriptStep::Kind::Quit);

    // take() hands out the steps due up to and including the given time, and each one once: at 1.2
    // the two steps of time 1 and the move, nothing on the repeat, then up, shot and quit.
    EXPECT_EQ(script->take(0.5).size(), 0u);
    EXPECT_EQ(script->take(1.2).size(), 3u);
    EXPECT_EQ(script->take(1.2).size(), 0u);
    EXPECT_EQ(script->take(10).size(), 3u);
    EXPECT_TRUE(script->finished());
}

TEST(AppWindowScript, BadLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : {
             // The first line is good, so the 2 in the message shows that lines count from 1 and
             // that one bad line fails the whole script.
             Case{"at 1 quit\nafter 2 quit\n", "throw.txt:2: expected \"at SECONDS COMMAND\""},
             Case{"at x quit\n", "throw.txt:1: expected \"at SECONDS COMMAND\""},
             Case{"at -1 quit\n", "throw.txt:1: the time must not be negative"},
             Case{"at 1\n", "throw.txt:1: expected a command after the time"},
             Case{"at 1 down 10\n", "throw.txt:1: down needs the pixel X Y"},
             Case{"at 1 key Hyper\n", "throw.txt:1: no key named \"Hyper\""},
             Case{"at 1 shot\n", "throw.txt:1: shot needs a file path"},
             // The view goes to NAME.json: a shot of that name would be overwritten by it.
             Case{"at 1 shot flight.json\n", "throw.txt:1: shot needs a file name ending in .png"},
             Case{"at 1 shot flight\n", "throw.txt:1: shot needs a file name ending in .png"},
             Case{"at nan quit\n", "throw.txt:1: expected \"at SECONDS COMMAND\""},
             Case{"at 1 jump\n", "throw.txt:1: unknown command \"jump\""},
             Case{"at 1 quit now\n", "throw.txt:1: unexpected \"now\" at the end of the line"},
         }) {
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

TEST(AppWindowScript, StatsAreOneJsonLine) {
    // Filled by position, while the keys come out in alphabetical order. Values are rounded to two
    // decimals, so 7.126 reads 7.13 and 1.234 reads 1.23.
    RunStats stats{120, 59.94, 1.234, 2.5, 280.0, 96.5, 7.126, {}};
    EXPECT_EQ(stats.json(),
              R"({"cpu_ms_max":7.13,"cpu_ms_median":1.23,"cpu_ms_p99":2.5,)"
              R"("first_frame_ms":280.0,"fps":59.94,)"
              R"("frames":120,"peak_rss_mb":96.5})");
}

}  // namespace
