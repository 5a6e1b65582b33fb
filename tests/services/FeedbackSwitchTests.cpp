#include <gtest/gtest.h>

#include "save/Save.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "support/DataFolder.h"

namespace {

using Trellis::AudioManager;
using Trellis::HapticManager;

// The two switches of the settings panel: on at a first start, kept across a save and a load.
TEST(FeedbackSwitches, StartOnAndArePersisted) {
    const Testing::DataFolder folder;
    Trellis::Save::Load();
    EXPECT_TRUE(AudioManager::AudioEnabled);
    EXPECT_TRUE(HapticManager::HapticEnabled);

    AudioManager::AudioEnabled = false;
    HapticManager::HapticEnabled = false;
    Trellis::Save::SaveGame();
    AudioManager::AudioEnabled = true;
    HapticManager::HapticEnabled = true;
    Trellis::Save::Load();
    EXPECT_FALSE(AudioManager::AudioEnabled);
    EXPECT_FALSE(HapticManager::HapticEnabled);
}

}  // namespace
