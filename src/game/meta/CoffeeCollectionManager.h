#pragma once

#include "core/Singleton.h"

namespace Brewline {

/// The coffee collection: the gallery of every coffee kind, opened from the HUD. Declared for the
/// HUD's collection button; the gallery itself is not built yet, so opening it does nothing.
class CoffeeCollectionManager final : public Trellis::Singleton<CoffeeCollectionManager> {
public:
    /// Opens the gallery (the HUD's collection button). Does nothing yet.
    void OpenCoffeeCollection() {}
};

}  // namespace Brewline
