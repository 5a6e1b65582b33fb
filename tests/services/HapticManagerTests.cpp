/*
 * Checks that HapticManager turns each HapticType into one platform preset, and requests nothing
 * while switched off. Haptics::Record supplies a recorder in which the presets played can be read
 * back, so a test calls Play and compares the recorded list. The enabled switch is static, so each
 * test sets it before relying on it.
 */
#include "services/HapticManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/Haptics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using Platform::HapticPreset;
using Trellis::HapticManager;
using Trellis::HapticType;

class Haptic : public ::testing::Test {
protected:
    Platform::Engine engine;
    HapticManager& manager = engine.CreateObject("HapticManager").AddComponent<HapticManager>();
    Platform::RecordingHaptics& recorded = Platform::Haptics::Record();
};

TEST_F(Haptic, EachKindPlaysItsPreset) {
    HapticManager::HapticEnabled = true;
    const std::vector<std::pair<HapticType, HapticPreset>> table{
        {HapticType::SelectionChange, HapticPreset::Selection},
        {HapticType::Light, HapticPreset::LightImpact},
        {HapticType::Medium, HapticPreset::MediumImpact},
        {HapticType::Heavy, HapticPreset::HeavyImpact},
        {HapticType::Success, HapticPreset::Success},
        {HapticType::Warning, HapticPreset::Warning},
        {HapticType::Failure, HapticPreset::Failure},
        {HapticType::Rigid, HapticPreset::RigidImpact},
        {HapticType::Soft, HapticPreset::SoftImpact},
    };
    for (const auto& [type, preset] : table) {
        // Without clearing, the list would still hold the presets of earlier rows, and the
        // comparison with a one-element vector would fail from the second row on.
        recorded.Clear();
        manager.Play(type);
        EXPECT_EQ(recorded.Played(), std::vector{preset}) << Platform::HapticPresetName(preset);
    }
}

TEST_F(Haptic, SwitchedOffRequestsNothingUntilSwitchedOnAgain) {
    HapticManager::HapticEnabled = false;
    manager.Play(HapticType::Medium);
    manager.Play(HapticType::Failure);
    EXPECT_TRUE(recorded.Played().empty());
    HapticManager::HapticEnabled = true;
    manager.Play(HapticType::Light);
    // Comparing the whole list also shows that the two requests made while off were dropped, not
    // held back and played later.
    EXPECT_EQ(recorded.Played(), std::vector{HapticPreset::LightImpact});
}

}  // namespace
