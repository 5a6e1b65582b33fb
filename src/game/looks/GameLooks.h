#pragma once

namespace Platform {
class AssetTable;
}  // namespace Platform

namespace Brewline {

/// Adds the game's models to the asset kinds the engine declared, so content names them like
/// the engine's own: the meshes of GameMeshes ("Cup", "Glyph/Heart", ...). Call after
/// Platform::RegisterPlatformComponents (RegisterGameComponents does).
void RegisterGameLooks(Platform::AssetTable& assets);

}  // namespace Brewline
