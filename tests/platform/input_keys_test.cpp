/*
 * Checks key presses, key names and window focus as a frame loop meets them. Each frame opens with
 * beginFrame(), then takes events, then answers queries; that order matters because beginFrame()
 * clears what lasts one frame, such as a key press or a focus loss. Whether the window has focus
 * is kept across frames.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/input/input_script.h"

namespace platform {
namespace {

TEST(InputKeys, KeyDownLastsOneFrame) {
    Input input;
    input.beginFrame();
    input.pressKey(Key::D);
    EXPECT_TRUE(input.keyDown(Key::D));
    EXPECT_FALSE(input.keyDown(Key::E));
    input.beginFrame();
    EXPECT_FALSE(input.keyDown(Key::D));
}

TEST(InputKeys, UnknownKeyIsNeverDown) {
    Input input;
    input.pressKey(Key::Unknown);
    EXPECT_FALSE(input.keyDown(Key::Unknown));
}

TEST(InputKeys, NamesMapToKeysIgnoringCase) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // A digit answers to two forms, "Num0" and the bare "7". The whole name has to match, so "DD"
    // and "10" give nothing, and "Unknown" is refused although keyName() returns it.
    const Case cases[] = {
        {"D", Key::D},           {"d", Key::D},         {"A", Key::A},
        {"z", Key::Z},           {"F1", Key::F1},       {"f12", Key::F12},
        {"Escape", Key::Escape}, {"SPACE", Key::Space}, {"backspace", Key::Backspace},
        {"Num0", Key::Num0},     {"7", Key::Num7},      {"Down", Key::Down},
        {"", std::nullopt},      {"F13", std::nullopt}, {"Unknown", std::nullopt},
        {"DD", std::nullopt},    {"Esc", std::nullopt}, {"10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';
    }
}

TEST(InputKeys, EveryKeyNameReadsBackAsItsKey) {
    // Relies on the real keys running from 0 without gaps up to Unknown; a key placed after
    // Unknown would go untested.
    for (int index = 0; index < static_cast<int>(Key::Unknown); ++index) {
        auto key = static_cast<Key>(index);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyName(Key::Unknown), "Unknown");
}

// The window going out of sight is seen once, in the frame it happens, however often the system
// says so; coming back re-arms it. Forgetting the input keeps the focus.
TEST(InputFocus, ALossShowsForOneFrameAndOnlyOncePerAbsence) {
    Input input;
    EXPECT_TRUE(input.hasFocus());
    input.beginFrame();
    input.loseFocus(FocusLoss::Minimised);
    input.loseFocus(FocusLoss::Unfocused);
    EXPECT_TRUE(input.focusLost());
    EXPECT_FALSE(input.hasFocus());
    input.beginFrame();
    input.loseFocus(FocusLoss::Hidden);
    EXPECT_FALSE(input.focusLost());
    input.reset();
    EXPECT_FALSE(input.hasFocus());

    // Without this return the scripted loss below would belong to the same absence and would not
    // show.
    input.regainFocus();
    EXPECT_TRUE(input.hasFocus());
    InputScript script;
    script.add({0.5, InputEvent::Kind::FocusLost});
    script.add({0.7, InputEvent::Kind::FocusGained});
    // The loss at 0.5 and the return at 0.7 are fed in separate frames, so the second frame sees
    // neither a loss nor an absence.
    input.beginFrame();
    script.feedUntil(0.5, input);
    EXPECT_TRUE(input.focusLost());
    input.beginFrame();
    script.feedUntil(0.7, input);
    EXPECT_FALSE(input.focusLost());
    EXPECT_TRUE(input.hasFocus());
}

}  // namespace
}  // namespace platform
