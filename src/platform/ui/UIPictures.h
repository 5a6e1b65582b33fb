#pragma once

#include <vector>

#include "platform/ui/SpriteAtlas.h"

namespace Platform {

/// Draws every picture of the default UI atlas (see SpriteAtlas for the list).
[[nodiscard]] std::vector<SpriteAtlas::Picture> DrawUIPictures();

}  // namespace Platform
