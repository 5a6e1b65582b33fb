#pragma once

#include <cstdint>

#include "core/Singleton.h"

namespace Trellis {

/// Souvenirs. Today it holds the persisted souvenir level; the souvenirs arrive with the
/// progression services.
class SouvenirManager : public Singleton<SouvenirManager> {
public:
    /// Souvenir level. Persisted, default 0.
    static inline std::int32_t _souvenirLevel = 0;
};

}  // namespace Trellis
