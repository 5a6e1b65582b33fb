#pragma once

#include <glm/vec2.hpp>

#include "core/Singleton.h"
#include "platform/base/Event.h"

namespace Trellis {

/// The hub of single-pointer drag input, for the camera controls and the on-screen joystick.
///
/// A touch is told in this order, and only in this order:
///
/// | step                | vectors before the event                     | event                 |
/// |---------------------|----------------------------------------------|-----------------------|
/// | TouchDown(p)        | start = now = p, Pan = Move = 0              | OnPointerDown(p)      |
/// | TouchMove(p), each  | now = p, Pan and Move of this drag (below)   | OnPointer(p)          |
/// |   frame it lasts    |                                              |                       |
/// | TouchUp()           | Pan, Move and the delta back to 0            | OnPointerUp()         |
///
/// Positions are Screen's pixels. `Pan` is the drag from where the touch began in screen
/// heights (both axes, so a drag keeps its shape): a drag across the whole height is 1, which
/// the camera controls scale by their pan power. `Move` is the same drag as a stick, reaching
/// length 1 at kFullTiltDrag and clamped there. A move or up without a touch is ignored.
///
/// Nothing feeds it unless a producer does: with `_readPointer` set (per scene, in content) it
/// reads Platform::Pointer each frame (down, then the held or released position, then up);
/// otherwise the consumers stay idle. The game's own scene leaves it off: cups are tapped
/// through their colliders.
class InputManager : public Singleton<InputManager> {
public:
    /// The drag, in screen heights, at which Move reaches full length: the joystick's knob
    /// radius (100) over its reference canvas height (1792).
    static constexpr float kFullTiltDrag = 100.0f / 1792.0f;

    static inline Platform::Event<glm::vec2> OnPointerDown;
    static inline Platform::Event<glm::vec2> OnPointer;
    static inline Platform::Event<> OnPointerUp;

    [[nodiscard]] glm::vec2 Pan() const { return _pan; }
    void SetPan(glm::vec2 value) { _pan = value; }
    [[nodiscard]] glm::vec2 Move() const { return _move; }
    void SetMove(glm::vec2 value) { _move = value; }

    [[nodiscard]] bool ReadPointer() const { return _readPointer; }
    void SetReadPointer(bool on) { _readPointer = on; }
    /// Whether a touch is in progress.
    [[nodiscard]] bool Touching() const { return _touch; }

    void TouchDown(glm::vec2 screenPixels);
    void TouchMove(glm::vec2 screenPixels);
    void TouchUp();

    void Update() override;

private:
    glm::vec2 _touchStartPosition{0.0f};
    glm::vec2 _touchPosition{0.0f};
    glm::vec2 _delta{0.0f};
    glm::vec2 _move{0.0f};
    glm::vec2 _pan{0.0f};
    bool _touch = false;
    bool _readPointer = false;
};

}  // namespace Trellis
