#pragma once

#include <cstdint>

namespace Platform {

/// A key or button as the game sees it: held now, and the frames in which it last went down
/// and up. Shared by the keyboard, the mouse and the pointer.
struct ButtonState {
    bool held = false;
    std::int64_t downFrame = -1;
    std::int64_t upFrame = -1;

    /// A change that counts in `frame`; repeats of the same state change nothing.
    void Set(bool down, std::int64_t frame) {
        if (down == held) {
            return;
        }
        held = down;
        (down ? downFrame : upFrame) = frame;
    }
    [[nodiscard]] bool WentDown(std::int64_t frame) const { return downFrame == frame; }
    [[nodiscard]] bool WentUp(std::int64_t frame) const { return upFrame == frame; }
};

}  // namespace Platform
