#pragma once

#include <glm/glm.hpp>

#include <string_view>

namespace Platform {
class Behaviour;
class Selectable;
class Transform;
class UIImage;
}  // namespace Platform

namespace Trellis::UI {

/// Throws ScreenSetupError naming `screen` and `field` unless `isSet`.
void RequireField(const Platform::Behaviour& screen, bool isSet, std::string_view field);

/// The parts that both level-end screens animate in the same way: a full-screen tint, a title
/// block that pops in and then pulses, a middle decoration and the screen's one button. Every
/// pointer is designer-set and must be set (the screens check at Init).
struct LevelEndLook {
    Platform::Selectable* button = nullptr;
    Platform::UIImage* background = nullptr;
    Platform::Transform* header = nullptr;
    Platform::Transform* middleIcons = nullptr;

    /// Throws ScreenSetupError naming `screen` and the first unset part; the button's field is
    /// called `buttonField` on that screen.
    void Check(const Platform::Behaviour& screen, std::string_view buttonField) const;

    /// Completes every tween of the header (which ends its pulse), clears the tint and shrinks
    /// the button, the header and the middle icons to nothing.
    void Reset() const;
    /// From now: the background tints to `tint` over 0.25 s; the middle icons pop in after
    /// 0.35 s (0.5 s, OutBack); the header pops in at once (0.25 s, OutBack) and then pulses
    /// between 1 and 0.95 (1 s each way, InOutSine) until the next Reset; the button pops in
    /// after 1 s (0.25 s, OutBack), so it cannot be tapped during the first second.
    void Start(const glm::vec4& tint) const;
};

}  // namespace Trellis::UI
