/*
 * Connects the asset table to the game's own lookups for meshes, icons and sounds. Registering
 * passes functions along and looks nothing up.
 */
#include "game/looks/GameLooks.h"

#include <string_view>

#include "game/looks/CupIcons.h"
#include "game/looks/GameMeshes.h"
#include "game/looks/GameSounds.h"
#include "game/looks/HudIcons.h"
#include "platform/content/AssetTable.h"

namespace Brewline {

void RegisterGameLooks(Platform::AssetTable& assets) {
    assets.AddResolver<const Platform::Mesh>(&GameMeshes::Find);
    assets.AddResolver<const Platform::Sprite>(&CupIcons::Find);
    assets.AddResolver<const Platform::Sprite>(&HudIcons::Find);
    // Bank() is called inside the lambda, at lookup time and not during registration.
    assets.AddResolver<const Platform::AudioClip>(
        [](std::string_view name) { return GameSounds::Bank().Find(name); });
}

}  // namespace Brewline
