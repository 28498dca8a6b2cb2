/*
 * Checks which taps make ButtonSounds play, and which clip its audio source then holds. The
 * fixture builds a world with a null audio output, one open and one locked button and two silent
 * clips; the test taps by screen position and reads the AudioSource that sits on the same object
 * as ButtonSounds. The refused sound is asked for through a static call, so the caller needs no
 * reference to the component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/GameState.h"
#include "game/objects/ButtonSounds.h"
#include "platform/audio/audio_system.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"
#include "../test_world.h"

using namespace platform;

namespace {

std::shared_ptr<const AudioClip> silence(const char* name) {
    // 2205 samples at 22050 a second last 0.1 s, longer than the 1/60 s frame a tap runs, so a
    // clip that started is still playing when the test looks.
    return std::make_shared<const AudioClip>(name, 1, 22050, std::vector<std::int16_t>(2205));
}

// Two buttons on a canvas, one locked, and the interface's sounds beside them.
class ButtonSoundsTest : public testing::Test {
protected:
    ButtonSoundsTest() {
        resetGameState();
        world.screen().resize(1080, 1920);
        world.addModule(std::make_unique<AudioSystem>(world, AudioOutput::Null));
        Object& canvas = world.createObject("Canvas");
        canvas.addComponent<Canvas>();
        open = &button(canvas, "Open", -300);
        locked = &button(canvas, "Locked", 300);
        locked->interactable = false;
        Object& holder = world.createObject("Sounds");
        sounds = &holder.addComponent<ButtonSounds>();
        sounds->_clickClip = silence("click");
        sounds->_refusedClip = silence("locked");
        world.frame(1.0f / 60);
    }

    Button& button(Object& canvas, const char* name, float x) {
        Object& o = world.createObject(name, &canvas);
        auto& rect = o.addComponent<RectTransform>();
        rect.setSizeDelta({200, 100});
        rect.setAnchoredPosition({x, 0});
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    void tap(float x) {
        // The buttons are offset from the middle of the 1080 by 1920 screen: x = -300 taps at 240,
        // the centre of the open button.
        const Vec2 at{540 + x, 960};
        world.input().beginFrame();
        world.input().pressMouse(0, at);
        world.input().releaseMouse(0, at);
        world.frame(1.0f / 60);
    }
    // The fixture adds no AudioSource itself, so this relies on ButtonSounds having brought one.
    const AudioSource& source() { return *sounds->getComponent<AudioSource>(); }

    rebound_test::TestWorld world;
    Button* open = nullptr;
    Button* locked = nullptr;
    ButtonSounds* sounds = nullptr;
};

// Clicks sound by themselves; a refused press only when its control asks (a locked level does,
// a shop tab that is already open does not).
TEST_F(ButtonSoundsTest, AClickSoundsItsClipAndALockedControlItsOwn) {
    EXPECT_FALSE(source().isPlaying());
    tap(300);
    EXPECT_FALSE(source().isPlaying());
    tap(-300);
    ASSERT_TRUE(source().isPlaying());
    EXPECT_EQ(source().clip()->name(), "click");
    ButtonSounds::PlayRefused();
    // Opens a frame with no new press, so the earlier tap can't put the click clip back.
    world.input().beginFrame();
    world.frame(1.0f / 60);
    ASSERT_TRUE(source().isPlaying());
    EXPECT_EQ(source().clip()->name(), "locked");
    EXPECT_EQ(source().spatialBlend(), 0) << "heard the same wherever the camera is";
}

}  // namespace
