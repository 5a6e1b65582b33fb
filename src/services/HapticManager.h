#pragma once

#include "core/Singleton.h"

namespace Trellis {

/// Vibration feedback. Today it holds the persisted vibration switch; the patterns arrive with the
/// haptics services.
class HapticManager : public Singleton<HapticManager> {
public:
    /// Vibration on or off. Persisted, default true.
    static inline bool HapticEnabled = false;
};

}  // namespace Trellis
