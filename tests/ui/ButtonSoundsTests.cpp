/*
 * Checks when the click sound plays, using a test scene with one button and an object that carries
 * both the audio source and ButtonSounds. Taps go through the scene's screen input, while direct
 * calls on the button stand for clicks made in code.
 */
#include "ui/ButtonSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"
#include "services/AudioManager.h"

namespace Trellis::UI {
namespace {

class Clicks : public ::testing::Test {
protected:
    Clicks() {
        // 4800 samples at 48000 a second last 0.1 s. The source is a member, so it is already on
        // the object when ButtonSounds is added.
        source.SetClip(
            std::make_shared<Platform::AudioClip>("Click", std::vector<float>(4800, 0.0f), 48000));
        sounds.AddComponent<ButtonSounds>();
        scene.Element("Button").AddComponent<Platform::UIImage>();
        button = &scene.canvasObject.Find("Button")->AddComponent<Platform::Button>();
        engine.Step(1.0f / 60.0f);
    }

    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    Platform::SceneObject& sounds = engine.CreateObject("ButtonSounds");
    Platform::AudioSource& source = sounds.AddComponent<Platform::AudioSource>();
    Platform::Button* button = nullptr;
    // The test scene's screen is 414 x 896; the button stands in its middle.
    const glm::vec2 middle{207.0f, 448.0f};
};

TEST_F(Clicks, APlayersClickSoundsWhileSoundIsOn) {
    // The flag is static and outlives a test, so each test sets it first.
    AudioManager::AudioEnabled = true;
    scene.Tap({5.0f, 5.0f});
    EXPECT_FALSE(source.IsPlaying()) << "a tap beside the button";
    scene.Tap(middle);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(Clicks, NothingSoundsWithSoundOffOrForAClickMadeInCode) {
    AudioManager::AudioEnabled = false;
    scene.Tap(middle);
    EXPECT_FALSE(source.IsPlaying());
    AudioManager::AudioEnabled = true;
    button->PointerPressed();
    button->PointerReleased(true);
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace Trellis::UI
