#pragma once

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/tween/TweenTargets.h"

namespace Platform {

// Components that only hold the value a tween drives: stand-ins for the UI widgets (images,
// canvas groups, bars, rectangles) in tween tests and benchmarks.

class ColorHolder : public Component, public IColored {
public:
    [[nodiscard]] glm::vec4 Color() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
    glm::vec4 color{1.0f};
};

class AlphaHolder : public Component, public IFadable {
public:
    [[nodiscard]] float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    float alpha = 1.0f;
};

class FillHolder : public Component, public IFillable {
public:
    [[nodiscard]] float FillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
    float fill = 0.0f;
};

class AnchorHolder : public Component, public IAnchored {
public:
    [[nodiscard]] glm::vec2 AnchoredPosition() const override { return position; }
    void SetAnchoredPosition(const glm::vec2& p) override { position = p; }
    glm::vec2 position{0.0f};
};

}  // namespace Platform
