#pragma once

#include "core/Singleton.h"
#include "services/HapticType.h"

namespace Trellis {

/// Vibration feedback: each HapticType plays one preset pattern of the platform's haptics.
class HapticManager : public Singleton<HapticManager> {
public:
    /// Vibration on or off. Persisted, default true.
    static inline bool HapticEnabled = false;

    /// Plays the preset of `hapticType` when HapticEnabled is true.
    void Play(HapticType hapticType);
};

}  // namespace Trellis
