#pragma once

#include "platform/ui/SpriteAtlas.h"

namespace Platform {
class AssetTable;
}  // namespace Platform

namespace Brewline {

/// The pictures of the in-game HUD, drawn in code and packed into one atlas the first time they
/// are asked for. Sprites, by name: "Rewind" (an arrow curling back), "BonusRow" (three holder
/// slots and a plus), "Picker" (a claw lifting a cup), "Restart" (a circling arrow), "Trophy"
/// (the challenge levels). Drawn light on a dark outline, so a tinted button shows them.
[[nodiscard]] const Platform::SpriteAtlas& HudIcons();

/// Makes every HUD picture a sprite asset that content names ("sprite": "Rewind").
void RegisterHudIcons(Platform::AssetTable& assets);

}  // namespace Brewline
