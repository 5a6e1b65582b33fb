#pragma once

#include "platform/ui/SpriteAtlas.h"

namespace Platform {
class AssetTable;
}  // namespace Platform

namespace Brewline {

/// The pictures of the in-game HUD, drawn in code and packed into one atlas the first time they
/// are asked for. Sprites, by name: "Rewind" (an arrow curling back), "BonusRow" (three holder
/// slots and a plus), "Picker" (a claw lifting a cup), "Restart" (a circling arrow), "Trophy"
/// (the challenge levels), drawn light on a dark outline so a tinted button shows them; and
/// "Legendary", a violet backdrop that stretches behind the legendary challenge tab.
[[nodiscard]] const Platform::SpriteAtlas& HudIcons();

/// Makes every HUD picture a sprite asset that content names ("sprite": "Rewind").
void RegisterHudIcons(Platform::AssetTable& assets);

}  // namespace Brewline
