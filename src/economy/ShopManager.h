#pragma once

#include "core/IInit.h"
#include "core/Singleton.h"

namespace Platform {
class Transform;
}

namespace Trellis {

/// The shop: a place in the scene for it and nothing more yet.
class ShopManager final : public Singleton<ShopManager>, public IInit {
public:
    /// Designer-set; nothing reads them yet.
    Platform::Transform* _parent = nullptr;
    Platform::Transform* _shopParent = nullptr;

    /// Nothing to set up yet.
    void Init() override {}
};

}  // namespace Trellis
