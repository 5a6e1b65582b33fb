#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FramePacket.h"
#include "platform/scene/Behaviour.h"

namespace Platform {

class FrameBuilder;
class Graphic;
class RectTransform;

/// The root of a screen-space UI: its RectTransform covers the whole screen and its subtree
/// draws over the scene.
///
/// The canvas is laid out at a reference resolution (portrait 828 x 1792 by default) and scaled
/// uniformly so that the whole reference rectangle fits the screen: scale factor =
/// min(screen width / reference width, screen height / reference height). The canvas rectangle
/// is the screen divided by that factor, so on a screen of another aspect it is longer than the
/// reference on one axis and anchored elements keep to the screen's edges. World space under a
/// canvas is Screen's pixels: Transform::Position() of any element is where it stands on screen.
///
/// Canvases draw by sorting order (lower first; ties in the order they were enabled) and the
/// pointer tries them the other way round. A canvas below another canvas's object draws its
/// own subtree, not its parent canvas.
class Canvas final : public Behaviour {
public:
    static constexpr glm::vec2 kDefaultReferenceResolution{828.0f, 1792.0f};

    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order);
    [[nodiscard]] glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    /// Both components must be positive.
    void SetReferenceResolution(glm::vec2 resolution);

    /// Screen pixels per canvas unit, for the screen last fitted to.
    [[nodiscard]] float ScaleFactor() const { return _scaleFactor; }
    /// The canvas's own rectangle (covers the screen).
    [[nodiscard]] RectTransform& Rect() const;

    /// Places and scales the canvas over a screen of `screenSize` pixels; the UI system calls
    /// it when the canvas is enabled and whenever the screen size changes.
    void FitToScreen(glm::vec2 screenSize);

    /// The graphics this canvas draws, in drawing order (active and enabled ones only).
    void CollectGraphics(std::vector<Graphic*>& into) const;
    /// The topmost graphic hit at `screenPoint`, or null.
    [[nodiscard]] Graphic* Raycast(glm::vec2 screenPoint) const;
    /// Adds every quad of the canvas to the frame's screen overlay, back to front.
    void Build(FrameBuilder& frame) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        float groupAlpha = 1.0f;
    };

    template <typename Visit>
    void VisitGraphics(Visit&& visit) const;
    /// Fills _drawn with the graphics in drawing order.
    void CollectDrawn() const;

    int _sortingOrder = 0;
    glm::vec2 _referenceResolution = kDefaultReferenceResolution;
    glm::vec2 _screenSize{0.0f};
    float _scaleFactor = 1.0f;
    // Reused every frame: no allocation in steady state. The pointer searches the list that
    // drawing fills, so a tap finds it grown to the canvas already.
    mutable std::vector<DrawnGraphic> _drawn;
    mutable std::vector<QuadVertex> _vertices;
};

}  // namespace Platform
