#pragma once

#include <glm/vec2.hpp>

namespace Platform {

/// A rectangle in screen pixels: (x, y) is its bottom-left corner.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] bool Contains(glm::vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
};

/// The size of the picture the game draws into and where the scene sits in it.
///
/// Screen coordinates are pixels of the drawable with the origin at the bottom-left corner and
/// y up; pixel (i, j) covers [i, i + 1) x [j, j + 1). This is the engine's one screen
/// convention: the pointer, the mouse, the UI, cameras and world taps all speak it, and only the
/// input system converts (from the window's rows counted from the top). The window sets the
/// size; with no window (tests, tools) it keeps what was set, by default the reference
/// resolution.
///
/// The scene is letterboxed: it is drawn in the largest rectangle of the reference aspect that
/// fits the drawable, centred; the bars stay black. Cameras map through that rectangle.
class Screen {
public:
    [[nodiscard]] static int Width();
    [[nodiscard]] static int Height();
    /// Called by the window on creation and resize (pixels); tests set it directly.
    static void SetSize(int width, int height);

    /// The designer's reference resolution (portrait 828 x 1792 by default); only its aspect
    /// shapes the letterbox.
    [[nodiscard]] static glm::vec2 ReferenceResolution();
    static void SetReferenceResolution(glm::vec2 resolution);

    /// The letterboxed rectangle the scene is drawn in.
    [[nodiscard]] static ScreenRect ViewportRect();

    /// Whether the game asks to fill the display. The window applies a change when it next
    /// presents a frame (and reports a change made by the window manager back here); with no
    /// window it is only a flag. False at start.
    [[nodiscard]] static bool FullScreen();
    static void SetFullScreen(bool fullScreen);
};

}  // namespace Platform
