#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace Platform {

enum class MouseButton : std::uint8_t { Left, Right, Middle, Count };

/// Mouse state as the game sees it in a frame (the cursor overlay reads it). Positions are
/// Screen's pixels. The input system reports the window's events in the Input phase; a test
/// reports changes between frames, and they count in the next frame. A touch screen's synthetic
/// mouse events are not reported here (touches are the Pointer's). Main thread only.
class Mouse {
public:
    Mouse() = delete;

    [[nodiscard]] static bool GetButton(MouseButton button);
    /// Whether `button` went down in the current frame.
    [[nodiscard]] static bool GetButtonDown(MouseButton button);
    /// Whether `button` went up in the current frame.
    [[nodiscard]] static bool GetButtonUp(MouseButton button);
    /// Where the cursor was last seen.
    [[nodiscard]] static glm::vec2 Position();

    /// Reports, between frames, a button change.
    static void SetButton(MouseButton button, bool down);
    /// Reports a change that counts in frame `frame` (Time::FrameCount() numbering).
    static void SetButton(MouseButton button, bool down, std::int64_t frame);
    static void SetPosition(glm::vec2 screenPixels);
};

}  // namespace Platform
