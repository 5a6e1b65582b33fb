#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/SpriteAtlas.h"

/// The drink-cup icons of the UI: one per kind of drink, told apart by colour, top (a flat lid,
/// a straw or whipped cream) and sleeve, packed into an atlas of their own that is drawn in code
/// the first time it is asked for. Content names them "Cup0" to "Cup16" once RegisterGameLooks
/// has added them to the "sprite" kind.
namespace Brewline::CupIcons {

/// "Cup" followed by `index` (0 to kCoffeeTypeCount - 1).
[[nodiscard]] std::string Name(std::size_t index);
[[nodiscard]] const Platform::SpriteAtlas& Atlas();
/// The icon called `name`, or null.
[[nodiscard]] std::shared_ptr<const Platform::Sprite> Find(std::string_view name);

}  // namespace Brewline::CupIcons
