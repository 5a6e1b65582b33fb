#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace Platform {

/// The one pointer of the game: the left mouse button and the first finger on a touch screen
/// are the same pointer, for the UI and world taps (TapRouter). Positions are Screen's pixels.
/// While a finger is down a second finger is ignored; the pointer follows the finger that
/// pressed it. Main thread only.
class Pointer {
public:
    Pointer() = delete;

    /// Whether the pointer went down in the current frame.
    [[nodiscard]] static bool IsDown();
    /// Whether the pointer is held (pressed and not released yet).
    [[nodiscard]] static bool IsHeld();
    /// Whether the pointer went up in the current frame.
    [[nodiscard]] static bool IsUp();
    /// Where the pointer is, or was last seen.
    [[nodiscard]] static glm::vec2 Position();

    /// Reports a press or a release at `screenPixels`, counting in frame `frame`
    /// (Time::FrameCount() numbering; the next frame when omitted, for reports between frames).
    static void Press(glm::vec2 screenPixels);
    static void Press(glm::vec2 screenPixels, std::int64_t frame);
    static void Release(glm::vec2 screenPixels);
    static void Release(glm::vec2 screenPixels, std::int64_t frame);
    static void MoveTo(glm::vec2 screenPixels);
};

}  // namespace Platform
