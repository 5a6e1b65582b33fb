#pragma once

namespace Platform {

class Scene;

/// Rasterises into the default font's atlas, ahead of the first layout, the glyphs that the
/// labels of `scene` (inactive ones included) show now, and every printable ASCII character
/// (the digits and Latin text that game code writes into labels when the scene wakes). Then the
/// frame that first lays the labels out adds no glyph and the atlas is refreshed on the GPU
/// before that frame. Does nothing without the default font.
void RasteriseLabelGlyphs(const Scene& scene);

}  // namespace Platform
