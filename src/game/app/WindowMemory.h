#pragma once

#include "platform/render/GlRenderBackend.h"

/// The game window's place and size kept between runs in the preferences store, under
/// "WindowX", "WindowY", "WindowWidth" and "WindowHeight" (desktop points). Deleting the save
/// empties the store, and the next run opens centred at the default size.
namespace Brewline::WindowMemory {

/// The smallest and largest remembered window side taken, in points; a stored size outside is
/// ignored with a warning (a hand-edited or damaged preferences file).
inline constexpr int kSmallestSide = 200;
inline constexpr int kLargestSide = 16384;

/// `window` with the remembered place and size when all four keys are stored and the size is
/// plausible; otherwise `window` as given. The window itself centres a place that fits no
/// display. Call after the data folder is chosen.
[[nodiscard]] Platform::WindowDef Recall(Platform::WindowDef window);

/// Stores `placement` (written through to the preferences file at once).
void Remember(const Platform::WindowPlacement& placement);

}  // namespace Brewline::WindowMemory
