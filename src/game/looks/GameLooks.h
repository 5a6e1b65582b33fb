#pragma once

namespace Platform {
class AssetTable;
}  // namespace Platform

namespace Brewline {

/// Adds the game's looks to the asset kinds the engine declared, so that content names them like
/// the engine's own: the models of GameMeshes ("Cup", "Glyph/Heart", ...), the icons of CupIcons
/// ("Cup0", ...) and HudIcons ("Rewind", ...), and the sounds of GameSounds ("Pop", ...). Call
/// after Platform::RegisterPlatformComponents (RegisterGameComponents does).
void RegisterGameLooks(Platform::AssetTable& assets);

}  // namespace Brewline
