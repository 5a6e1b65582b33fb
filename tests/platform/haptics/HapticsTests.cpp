/*
 * Plays haptic presets through each kind of backend: one that records, one that stays silent and
 * one that rumbles a controller. The static entry point passes a preset to the current backend,
 * while the controller tests create their backend directly. A virtual SDL joystick stands in for
 * the hardware and stores each rumble request, so the motor values can be compared as numbers.
 */
#include "platform/haptics/Haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Platform::HapticPreset;
using Platform::Haptics;

// A new preset has to be added here as well, because the distinct entries are counted against
// kHapticPresetCount below.
constexpr HapticPreset kAllPresets[] = {
    HapticPreset::Selection,   HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::RigidImpact, HapticPreset::SoftImpact,
};

TEST(Haptics, TheRecordingBackendReceivesTheRequestedPresetsInOrder) {
    Platform::RecordingHaptics& recorded = Haptics::Record();
    Haptics::Play(HapticPreset::MediumImpact);
    Haptics::Play(HapticPreset::Failure);
    Haptics::Play(HapticPreset::MediumImpact);
    EXPECT_EQ(recorded.Played(), (std::vector{HapticPreset::MediumImpact, HapticPreset::Failure,
                                              HapticPreset::MediumImpact}));
}

TEST(Haptics, EveryPresetHasItsOwnFeelWithinMotorLimits) {
    // Sets drop duplicates, so two presets sharing a motor mix or a name would leave fewer entries
    // than there are presets.
    std::set<std::pair<float, float>> motorMixes;
    std::set<std::string> names;
    for (HapticPreset preset : kAllPresets) {
        const Platform::RumblePattern pattern = Platform::RumbleFor(preset);
        EXPECT_GT(pattern.durationMs, 0u) << Platform::HapticPresetName(preset);
        EXPECT_LT(pattern.durationMs, 250u) << "feedback must stay short";
        EXPECT_GT(pattern.lowFrequency + pattern.highFrequency, 0.0f);
        EXPECT_LE(std::max(pattern.lowFrequency, pattern.highFrequency), 1.0f);
        motorMixes.emplace(pattern.lowFrequency, pattern.highFrequency);
        names.insert(Platform::HapticPresetName(preset));
    }
    EXPECT_EQ(motorMixes.size(), Platform::kHapticPresetCount);
    EXPECT_EQ(names.size(), Platform::kHapticPresetCount);
    EXPECT_LT(Platform::RumbleFor(HapticPreset::LightImpact).lowFrequency,
              Platform::RumbleFor(HapticPreset::HeavyImpact).lowFrequency);
}

// A controller that SDL drives like a real one, with its rumble requests recorded.
class VirtualController {
public:
    VirtualController() {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        // SDL hands this pointer back to the rumble callback, which has to be a plain function and
        // so can't capture the object.
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
            // Zero tells SDL that the rumble succeeded.
            return 0;
        };
        _index = SDL_JoystickAttachVirtualEx(&desc);
    }
    ~VirtualController() {
        // The device is detached while the subsystem that owns it is still running.
        SDL_JoystickDetachVirtual(_index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // SDL keeps the address of this object, and a copy would detach the same device a second time.
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    [[nodiscard]] bool IsAttached() const { return _index >= 0; }
    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    int _index = -1;
};

// Until the game asks for the device, no preset reaches a controller that is plugged in.
TEST(Haptics, TheDefaultBackendIsSilent) {
    VirtualController pad;
    ASSERT_TRUE(pad.IsAttached()) << SDL_GetError();
    for (HapticPreset preset : kAllPresets) {
        Haptics::Play(preset);
    }
    EXPECT_TRUE(pad.rumbles.empty());
    EXPECT_NE(dynamic_cast<Platform::SilentHaptics*>(&Haptics::Backend()), nullptr);
}

TEST(ControllerRumble, EachPresetRumblesWithItsPattern) {
    VirtualController pad;
    ASSERT_TRUE(pad.IsAttached()) << SDL_GetError();
    // Created after the pad is attached, so it has a controller from the start.
    auto rumble = Platform::ControllerRumbleHaptics::Create();
    ASSERT_NE(rumble, nullptr) << SDL_GetError();
    ASSERT_TRUE(rumble->HasController());

    rumble->Play(HapticPreset::HeavyImpact);
    rumble->Play(HapticPreset::RigidImpact);
    ASSERT_EQ(pad.rumbles.size(), 2u);
    // A strength from 0 to 1 is scaled to 16 bits and rounded, low motor first: 0.85 × 65535 =
    // 55704.75, which gives 55705.
    EXPECT_EQ(pad.rumbles[0], std::make_pair(Uint16{55705}, Uint16{45875}));  // 0.85, 0.70
    EXPECT_EQ(pad.rumbles[1], std::make_pair(Uint16{6554}, Uint16{65535}));   // 0.10, 1.00
}

TEST(ControllerRumble, WithNoControllerPlayIsSilentAndALaterOneIsPickedUp) {
    auto rumble = Platform::ControllerRumbleHaptics::Create();
    ASSERT_NE(rumble, nullptr) << SDL_GetError();
    EXPECT_FALSE(rumble->HasController());
    rumble->Play(HapticPreset::Success);

    VirtualController pad;
    ASSERT_TRUE(pad.IsAttached()) << SDL_GetError();
    // No call announces the new pad, so Play itself has to find it.
    rumble->Play(HapticPreset::SoftImpact);
    // One request, not two: the preset played without a controller is lost and not repeated later.
    ASSERT_EQ(pad.rumbles.size(), 1u);
    // Half strength is 32767.5, rounded up to 32768, and the high motor stays off.
    EXPECT_EQ(pad.rumbles[0], std::make_pair(Uint16{32768}, Uint16{0}));
}

}  // namespace
