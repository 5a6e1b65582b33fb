#pragma once

#include "platform/render/Color.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class FrameBuilder;

/// Draws a solid band of OutlineWidth() pixels round the silhouette of every mesh renderer on
/// its object and below it (a model made of primitives is outlined as one), where the model
/// itself does not cover the screen. Drawn while enabled with a width above 0, and only for the
/// renderers that draw themselves (enabled, on active objects).
///
/// The width is in screen pixels of the drawn frame, whatever the distance; the cups use 5 and
/// the bombs 3.
class Outline : public Behaviour {
public:
    Outline();
    ~Outline() override;
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    [[nodiscard]] float OutlineWidth() const { return _width; }
    /// Negative widths are taken as 0.
    void SetOutlineWidth(float width) { _width = width > 0.0f ? width : 0.0f; }
    [[nodiscard]] const Color& OutlineColor() const { return _color; }
    void SetOutlineColor(const Color& color) { _color = color; }

    /// Adds the hulls of the outlined meshes to the frame.
    void Collect(FrameBuilder& frame) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _width = 2.0f;
    Color _color{1.0f};
    bool _counted = false;  // in the render system's count of outlines made
};

}  // namespace Platform
