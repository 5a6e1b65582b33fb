#pragma once

#include "core/IInit.h"
#include "core/Singleton.h"

namespace Trellis {

namespace UI {
class EXPBar;
}

/// Experience: loaded, saved and shown on the experience bar at start-up. Nothing earns it yet.
class EXPManager final : public Singleton<EXPManager>, public IInit {
public:
    /// Experience. Persisted; the default is the smallest positive float (bit pattern
    /// 0x00000001), not 0.
    static inline float EXP = 0.0f;

    /// Designer-set: where experience is shown.
    UI::EXPBar* _expBar = nullptr;

    /// Shows the loaded EXP on `_expBar`, animated. Throws std::logic_error naming the object
    /// when `_expBar` is not set.
    void Init() override;
    /// Throws std::logic_error when _expBar is unset (Init checks).
    void RequireSetUp() const override;
};

}  // namespace Trellis
