#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/render/Mesh.h"

/// The game's own models, next to the engine's primitives (Platform::Meshes): content names them
/// like the primitives ("Cup", "Glyph/Heart") once RegisterGameLooks has added them. Sizes follow
/// the primitives' rule: each fits a unit box centred on the origin (Y up) unless it says
/// otherwise; segment counts are around the Y axis.
namespace Brewline::GameMeshes {

/// A coffee cup: open tapered body with a wall, a flat inside floor and a side handle on +X.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Cup(int segments = 32);
/// An open tapered drinking cup without a handle: radius 0.34 at the foot, 0.5 at the rim.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Tumbler(int segments = 32);
/// Half a sphere of radius 0.5 on a flat base: from y 0 (the base) to y 0.5.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Dome(int segments = 32, int rings = 8);
/// `count` bars side by side along X, 1 apart and centred on the origin, each 0.6 wide (X),
/// 0.1 high and 1 deep (Z): the slats of a conveyor belt, which can slide a long way while
/// one mesh keeps it covered.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Slats(int count = 240);

/// The names of the symbols that mark the kinds apart without colour ("Heart", "Star", ...).
/// Each is an Extrusion that fits the unit square in X and Z, 0.2 thick, its top at +Z (the
/// top of the screen seen from above); content names it "Glyph/Heart".
[[nodiscard]] std::span<const std::string_view> GlyphNames();
/// The symbol `name` (one of GlyphNames()), built once and shared; null if unknown.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Glyph(std::string_view name);

/// A model by its content name ("Cup", "Tumbler", "Dome", "Slats", or "Glyph/" and a glyph
/// name) with default parameters, built once and shared; null if unknown.
[[nodiscard]] std::shared_ptr<const Platform::Mesh> Find(std::string_view name);

}  // namespace Brewline::GameMeshes
