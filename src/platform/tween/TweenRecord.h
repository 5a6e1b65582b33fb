#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"

namespace Platform {

class SceneObject;

/// The property a tween writes. Values travel as a vec4 whatever their width.
enum class TweenChannel : std::uint8_t {
    LocalScale,
    Position,
    LocalPosition,
    LocalRotation,  // a quaternion as (x, y, z, w)
    Tint,           // a colour (IColored)
    Alpha,
    Fill,
    AnchoredPosition,
    Float,
};

/// How a tween moves its property from the start value.
enum class TweenMotion : std::uint8_t {
    Lerp,    // from the start value to `to`
    Rotate,  // adds `shape.w` degrees about the local axis `shape.xyz`, step by step
    Jump,    // to `to` in `shape.y` arcs of height `shape.x` above the straight line
    Punch,   // swings by `to` around the start value, `shape.x` times, back swings × `shape.y`
};

/// Mask of every vec4 component.
inline constexpr std::uint8_t kAllComponents = 0b1111;

/// One tween's state, owned by TweenSystem's pool. Internal to the tween library: game code
/// holds Tween handles.
struct TweenRecord {
    /// The playing state after an advance.
    enum class Progress : std::uint8_t { Running, Done };

    /// Writes the value at eased progress `eased` (0 start, 1 end) into the property.
    void Apply(float eased);
    /// Reads the start value and fixes a speed-based duration; runs once, when the delay ends.
    void Begin();
    /// Moves to `now` seconds (on the tween's own clock) and writes the value. Done once the
    /// last loop has ended; the end value is then not yet written (see ApplyEnd).
    Progress AdvanceTo(double now);
    /// Writes the value the tween ends on, starting it first if it still waited.
    void ApplyEnd();

    // Hot fields first, the rarely touched std::functions last: the pass walks every record.
    std::uint32_t serial = 0;  // 0 while the slot is free
    std::uint32_t slot = 0;    // place in the pool, fixed
    TweenChannel channel = TweenChannel::Float;
    TweenMotion motion = TweenMotion::Lerp;
    std::uint8_t axisMask = kAllComponents;  // which vec4 components the tween writes
    bool started = false;
    float applied = 0.0f;    // Rotate: eased progress already turned
    float duration = 0.0f;   // seconds, or a speed until Begin when speed-based
    void* access = nullptr;  // the written object, of the type the channel names (see As)
    Ref<Tracked> target;     // the tween ends when this is destroyed
    // The object of the target; the tween also ends when it leaves the game on its way to
    // destruction (SceneObject::IsRetired), so no callback reaches a tree the game is done with.
    const SceneObject* holder = nullptr;
    double createdAt = 0.0;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec4 shape{0.0f};
    TweenOptions options;
    std::function<float()> getter;  // Float channel only
    std::function<void(float)> setter;

private:
    // The channel fixes the type: Transform for the transform channels, IColored for Color,
    // IFadable for Alpha, IFillable for Fill, IAnchored for AnchoredPosition.
    template <typename T>
    [[nodiscard]] T& As() const {
        return *static_cast<T*>(access);
    }
    [[nodiscard]] glm::vec4 Read() const;
    void Write(const glm::vec4& value);
    [[nodiscard]] float Distance() const;
    [[nodiscard]] float EndProgress() const;
};

}  // namespace Platform
