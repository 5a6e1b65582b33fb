#pragma once

#include <glm/glm.hpp>

namespace Platform {

// Interfaces that components implement so that tweens can drive them. A tween holds the
// implementing component through a Ref, so each of these must be implemented by a Component
// (the tween library asserts otherwise); the tween ends quietly when that component is destroyed.

/// Something with an opacity: canvas groups, and through IColored every coloured component.
class IFadable {
public:
    virtual ~IFadable() = default;
    /// Opacity, 0 (invisible) to 1 (opaque).
    [[nodiscard]] virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

/// Something drawn in a colour: images, texts, sprites. Alpha is the colour's fourth component.
class IColored : public IFadable {
public:
    /// Linear RGBA, each component nominally 0 to 1.
    [[nodiscard]] virtual glm::vec4 Color() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;

    [[nodiscard]] float Alpha() const override { return Color().a; }
    void SetAlpha(float alpha) override {
        glm::vec4 color = Color();
        color.a = alpha;
        SetColor(color);
    }
};

/// Something drawn up to a fill amount: bars, radial timers, sliced filled images.
class IFillable {
public:
    virtual ~IFillable() = default;
    /// 0 (empty) to 1 (full).
    [[nodiscard]] virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};

/// A UI rectangle placed by an anchored position (pixels from its anchor, +y up).
class IAnchored {
public:
    virtual ~IAnchored() = default;
    [[nodiscard]] virtual glm::vec2 AnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(const glm::vec2& position) = 0;
};

}  // namespace Platform
