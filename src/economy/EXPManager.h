#pragma once

#include <cstdint>

#include "core/Singleton.h"

namespace Trellis {

/// Experience. Today it holds the persisted experience; the bar and its levels arrive with the
/// progression services.
class EXPManager : public Singleton<EXPManager> {
public:
    /// Experience. Persisted; the default is the smallest positive float (bit pattern
    /// 0x00000001), not 0.
    static inline float EXP = 0.0f;
};

}  // namespace Trellis
