#include "game/looks/GameLooks.h"

#include "game/looks/CupIcons.h"
#include "game/looks/GameMeshes.h"
#include "platform/content/AssetTable.h"

namespace Brewline {

void RegisterGameLooks(Platform::AssetTable& assets) {
    assets.AddResolver<const Platform::Mesh>(&GameMeshes::Find);
    assets.AddResolver<const Platform::Sprite>(&CupIcons::Find);
}

}  // namespace Brewline
