#pragma once

#include <cstdint>

namespace Platform {

/// Keys the game reads (debug controls only, today).
enum class KeyCode : std::uint8_t { Space };

/// Keyboard state as the game sees it in a frame. The window layer (or a test) reports key
/// changes between frames with SetKey; a key that goes down counts as pressed in the next frame
/// that Engine::Step runs. Main thread only.
class Keyboard {
public:
    Keyboard() = delete;

    /// Whether `key` is held.
    [[nodiscard]] static bool GetKey(KeyCode key);
    /// Whether `key` went down at the start of the current frame.
    [[nodiscard]] static bool GetKeyDown(KeyCode key);

    /// Reports that `key` went down (true) or up (false).
    static void SetKey(KeyCode key, bool down);
};

}  // namespace Platform
