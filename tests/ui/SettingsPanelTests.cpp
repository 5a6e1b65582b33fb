// The gear and the settings panel: the switches write the stored flags, sound and vibration
// answer only when switched on, and the panel opens and closes with its scale animations.
#include "ui/SettingsPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/haptics/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITestScene.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "ui/SettingsButton.h"

namespace Trellis::UI {
namespace {

using Platform::HapticPreset;
using Platform::SceneObject;

// Exactly representable, so frame times add up without drift.
constexpr float kFrame = 1.0f / 64.0f;

// A HUD with the gear and the panel laid out as the game's content does: the gear's parent's
// parent holds the panel behaviour; the switches are designed on.
class Settings : public ::testing::Test {
protected:
    Settings() {
        // Both flags start switched on, matching the switches' design state, so a test that wants
        // a mismatch clears one before calling panel.Init().
        AudioManager::AudioEnabled = true;
        HapticManager::HapticEnabled = true;
        audio._pop.Clip =
            std::make_shared<Platform::AudioClip>("Pop", std::vector<float>(4800, 0.0f), 48000);
        audio.Init();

        SceneObject& panelRoot = scene.Element(hud, "Settings");
        // The gear sits two levels below the HUD object, which also holds the panel behaviour's
        // object as a direct child.
        gear = &scene.Element(scene.Element(hud, "TopBar"), "Gear", {.size = {80, 80}});
        gear->AddComponent<Platform::UIImage>();
        gear->AddComponent<Platform::Button>();
        gear->AddComponent<SettingsButton>();
        SceneObject& parent = scene.Element(panelRoot, "Parent");
        SceneObject& body = scene.Element(parent, "Body");
        // The panel is wired here but not initialised; tests call Init themselves, after setting
        // the stored flags they need.
        panel._parent = &parent;
        panel._panel = body.GetComponent<Platform::RectTransform>();
        panel._audioToggle = &Switch(body, "Sound");
        panel._hapticToggle = &Switch(body, "Vibration");
        panel._resume = &scene.Element(body, "Resume").AddComponent<Platform::Button>();
        // The panel starts closed, so Open() is false until a test activates it.
        parent.SetActive(false);
    }

    Platform::Toggle& Switch(SceneObject& parent, const char* name) {
        return scene.Element(parent, name).AddComponent<Platform::Toggle>();
    }
    void Run(float seconds) {
        // The slack keeps rounding in the requested time from adding a frame; a part of a frame
        // still counts as a whole one.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
            engine.Step(kFrame);
        }
    }
    // Presses and releases the control directly, with no screen position involved, so it works
    // even while the panel is scaled down.
    static void Click(Platform::Selectable& control) {
        control.PointerPressed();
        control.PointerReleased(true);
    }
    [[nodiscard]] bool Popped() const { return channel.IsPlaying(); }
    [[nodiscard]] float BodyScale() const {
        return panel._panel->Object().GetTransform().LocalScale().x;
    }
    // Reads the sound switch alone as a sample for the scale animation of the switches.
    [[nodiscard]] float ToggleScale() const {
        return panel._audioToggle->Object().GetTransform().LocalScale().x;
    }
    // Tells whether the panel object is still active. This differs from panel.IsOpen() during
    // closing: IsOpen() turns false at once, while this stays true until the body has shrunk.
    [[nodiscard]] bool Open() const { return panel._parent->ActiveSelf(); }

    // The scene comes first because the engine reference and the objects below are built from it,
    // in this order.
    Testing::UITestScene scene;
    Platform::Engine& engine = scene.engine;
    Platform::RecordingHaptics& haptics = Platform::Haptics::Record();
    SceneObject& managers = engine.CreateObject("Managers");
    Platform::AudioSource& channel = managers.AddComponent<Platform::AudioSource>();
    AudioManager& audio = managers.AddComponent<AudioManager>();
    HapticManager& vibration = managers.AddComponent<HapticManager>();
    SceneObject& hud = scene.Element("GameUI");
    SceneObject* gear = nullptr;
    SettingsPanel& panel = hud.CreateChild("Panel").AddComponent<SettingsPanel>();
};

TEST_F(Settings, StartUpSetsTheSwitchesFromTheStoredFlagsQuietly) {
    // The switch is designed on and the stored flag is off, so Init has to move the switch. The
    // vibration flag already agrees with its switch.
    AudioManager::AudioEnabled = false;
    panel.Init();
    EXPECT_FALSE(panel._audioToggle->IsOn());
    EXPECT_FALSE(AudioManager::AudioEnabled);
    EXPECT_FALSE(Popped()) << "switched off at start-up: no pop";
    EXPECT_TRUE(panel._hapticToggle->IsOn());
    EXPECT_TRUE(haptics.Played().empty()) << "the vibration switch already matched";
}

TEST_F(Settings, OnlySwitchingOnPopsOrBuzzes) {
    panel.Init();
    panel.Activate();
    // The switch starts on, so the first click turns it off and must stay silent; the second turns
    // it on again and must pop.
    Click(*panel._audioToggle);
    EXPECT_FALSE(AudioManager::AudioEnabled);
    EXPECT_FALSE(Popped());
    Click(*panel._audioToggle);
    EXPECT_TRUE(AudioManager::AudioEnabled);
    EXPECT_TRUE(Popped());

    Click(*panel._hapticToggle);
    EXPECT_FALSE(HapticManager::HapticEnabled);
    // Nothing recorded up to here, so the single preset expected at the end can come only from
    // switching vibration back on.
    EXPECT_TRUE(haptics.Played().empty());
    Click(*panel._hapticToggle);
    EXPECT_TRUE(HapticManager::HapticEnabled);
    EXPECT_EQ(haptics.Played(), std::vector{HapticPreset::MediumImpact});
}

TEST_F(Settings, OpensGrowingAndClosesShrinkingOnResumeOnce) {
    panel.Init();
    panel.Activate();
    EXPECT_TRUE(Open());
    EXPECT_TRUE(panel.IsOpen());
    // A single frame is enough to show that the body grows gradually and does not jump to full
    // size.
    engine.Step(kFrame);
    EXPECT_GT(BodyScale(), SettingsPanel::kClosedBodyScale);
    EXPECT_LT(BodyScale(), 1.0f);
    // Long enough for the switches to finish, and the body has to be at full size by then too.
    Run(SettingsPanel::kTogglesSeconds);
    EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
    EXPECT_FLOAT_EQ(ToggleScale(), 1.0f);

    Click(*panel._resume);
    EXPECT_FALSE(panel._resume->Interactable()) << "a second tap cannot close twice";
    EXPECT_FALSE(panel.IsOpen());
    // Stops one frame short of the end of the shrinking; the two frames after that carry it past
    // the end, so the moment of hiding is bracketed.
    Run(SettingsPanel::kBodySeconds - kFrame);
    EXPECT_TRUE(Open()) << "still shrinking";
    Run(2 * kFrame);
    EXPECT_FALSE(Open());
    // The panel is already hidden, but the switches must still reach zero scale.
    Run(SettingsPanel::kTogglesSeconds);
    EXPECT_FLOAT_EQ(ToggleScale(), 0.0f) << "so they grow in from nothing next time";
}

TEST_F(Settings, OpeningAgainWhileItClosesKeepsItOpen) {
    panel.Init();
    panel.Activate();
    Run(SettingsPanel::kTogglesSeconds);
    panel.Deactivate();
    // Halfway through closing, with the hiding of the panel still to come. If that still took
    // effect after the new Activate, Open() would be false at the end.
    Run(SettingsPanel::kBodySeconds / 2);
    panel.Activate();
    Run(SettingsPanel::kTogglesSeconds);
    EXPECT_TRUE(Open());
    EXPECT_FLOAT_EQ(BodyScale(), 1.0f);
    EXPECT_FLOAT_EQ(ToggleScale(), 1.0f);
}

TEST_F(Settings, TheGearOpensThePanelAndTurnsAQuarterEachTap) {
    panel.Init();
    engine.Step(kFrame);  // the gear's first frame wires it
    Click(*gear->GetComponent<Platform::Button>());
    EXPECT_TRUE(panel.IsOpen());
    // The second tap comes in the middle of the first turn, to check that the unfinished part is
    // not lost.
    Run(SettingsButton::kTurnSeconds / 2);
    Click(*gear->GetComponent<Platform::Button>());
    EXPECT_FLOAT_EQ(BodyScale(), SettingsPanel::kClosedBodyScale)
        << "snaps to half and grows again";
    Run(SettingsButton::kTurnSeconds + kFrame);
    // Two full quarter turns take the x axis to -1. If the second tap had started from, say, 45
    // degrees, the gear would end at 135 and x would be about -0.71.
    const glm::vec3 side = gear->GetTransform().LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(side.x, -1.0f, 1e-4f) << "two quarter turns about the gear's forward axis";
    EXPECT_NEAR(side.z, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace Trellis::UI
