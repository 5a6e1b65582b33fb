#pragma once

#include "platform/tween/TweenTargets.h"
#include "platform/ui/UIImage.h"

namespace Platform {

/// A bar: a nine-sliced sprite drawn over its rectangle and cut off at its fill amount.
///
/// The sprite's border (Sprite::border, pixels) keeps its corners and edges at their size, one
/// canvas unit a pixel, while the middle stretches; a rectangle smaller than the borders shrinks
/// them in proportion. The picture as sliced for the whole rectangle is then cut: with fill
/// amount f only the first fraction f of the rectangle along the fill direction shows, so a
/// rounded bar keeps its rounded start and is cut straight at the fill's end. A sprite with no
/// border stretches whole, as UIImage does.
class SlicedFilledImage final : public UIImage, public IFillable {
public:
    enum class FillDirection : std::uint8_t { Right, Left, Up, Down };

    /// 0 (nothing drawn) to 1 (whole); values outside are clamped. Default 1.
    [[nodiscard]] float FillAmount() const override { return _fillAmount; }
    void SetFillAmount(float amount) override;
    /// Towards where the bar grows. Default Right (it fills from the left edge).
    [[nodiscard]] FillDirection Direction() const { return _direction; }
    void SetDirection(FillDirection direction) { _direction = direction; }

    void Populate(UIMeshBuilder& mesh) const override;

private:
    float _fillAmount = 1.0f;
    FillDirection _direction = FillDirection::Right;
};

}  // namespace Platform
