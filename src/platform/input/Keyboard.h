#pragma once

#include <cstdint>

namespace Platform {

/// Keys the game can read: the debug controls and the tools' shortcuts.
enum class KeyCode : std::uint8_t {
    Space,
    Escape,
    Return,
    Tab,
    Backspace,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F11,
    LeftAlt,
    RightAlt,
    Count
};

/// Keyboard state as the game sees it in a frame. The input system reports the window's key
/// events in the frame's Input phase; a test reports changes between frames with SetKey, and a
/// key that goes down then counts as pressed in the next frame that Engine::Step runs. Main
/// thread only.
class Keyboard {
public:
    Keyboard() = delete;

    /// Whether `key` is held.
    [[nodiscard]] static bool GetKey(KeyCode key);
    /// Whether `key` went down in the current frame.
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    /// Whether `key` went up in the current frame.
    [[nodiscard]] static bool GetKeyUp(KeyCode key);

    /// Reports, between frames, that `key` went down (true) or up (false).
    static void SetKey(KeyCode key, bool down);
    /// Reports a change that counts in frame `frame` (Time::FrameCount() numbering).
    static void SetKey(KeyCode key, bool down, std::int64_t frame);
};

}  // namespace Platform
