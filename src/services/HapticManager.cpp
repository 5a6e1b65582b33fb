/*
 * Turns a HapticType into a platform preset by table lookup and plays it, unless the saved switch
 * is off.
 */
#include "services/HapticManager.h"

#include <array>

#include "platform/haptics/Haptics.h"
#include "save/SaveField.h"

namespace Trellis {
namespace {

const SaveFields<HapticManager> savedFields{
    Saved(HapticManager::HapticEnabled, "HapticEnabled", {true}),
};

// Indexed by HapticType.
constexpr std::array<Platform::HapticPreset, 9> _hapticDictionary{
    Platform::HapticPreset::Selection,    Platform::HapticPreset::LightImpact,
    Platform::HapticPreset::MediumImpact, Platform::HapticPreset::HeavyImpact,
    Platform::HapticPreset::Success,      Platform::HapticPreset::Warning,
    Platform::HapticPreset::Failure,      Platform::HapticPreset::RigidImpact,
    Platform::HapticPreset::SoftImpact,
};

}  // namespace

void HapticManager::Play(HapticType hapticType) {
    const auto index = static_cast<std::size_t>(hapticType);
    // The cast to size_t makes a negative value huge, so this one comparison rejects both ends: -1
    // and 9 fail, while 8 plays SoftImpact.
    if (HapticEnabled && index < _hapticDictionary.size()) {
        Platform::Haptics::Play(_hapticDictionary[index]);
    }
}
}  // namespace Trellis
