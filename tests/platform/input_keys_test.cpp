#include <gtest/gtest.h>

#include "platform/input/input.h"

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
    for (int index = 0; index < static_cast<int>(Key::Unknown); ++index) {
        auto key = static_cast<Key>(index);
        EXPECT_EQ(keyFromName(keyName(key)), key) << keyName(key);
    }
    EXPECT_EQ(keyName(Key::Unknown), "Unknown");
}

}  // namespace
}  // namespace platform
