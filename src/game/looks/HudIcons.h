#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/SpriteAtlas.h"

/// The pictures of the in-game HUD, drawn in code and packed into an atlas of their own the first
/// time they are asked for. Content names them once RegisterGameLooks has added them to the
/// "sprite" kind: "Rewind" (an arrow curling back), "BonusRow" (three holder slots and a plus),
/// "Picker" (a claw lifting a cup), "Restart" (a circling arrow), "Trophy" (the challenge
/// levels), drawn light on a dark outline so a tinted button shows them; and "Legendary", a violet
/// backdrop that stretches behind the legendary challenge tab; "SwitchOn" and "SwitchOff", the
/// two looks of a settings switch; "Ribbon", the banner behind a level-end title (sliced: its ends
/// keep their shape at any width).
namespace Brewline::HudIcons {

[[nodiscard]] const Platform::SpriteAtlas& Atlas();
/// The picture called `name`, or null.
[[nodiscard]] std::shared_ptr<const Platform::Sprite> Find(std::string_view name);

}  // namespace Brewline::HudIcons
