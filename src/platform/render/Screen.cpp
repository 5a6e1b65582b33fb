/*
 * Holds the drawable's size, the reference resolution and the full-screen flag in one shared
 * state. The letterbox is worked out from it on each call, so a resize needs no refresh.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/base/StaticReset.h"

namespace Platform {
namespace {

constexpr glm::vec2 kDefaultReference{828.0f, 1792.0f};

struct ScreenState {
    int width = static_cast<int>(kDefaultReference.x);
    int height = static_cast<int>(kDefaultReference.y);
    glm::vec2 reference = kDefaultReference;
    bool fullScreen = false;
};

ScreenState g_screen;

const StaticReset reset{"Platform::Screen", [] { g_screen = ScreenState{}; }};

}  // namespace

int Screen::Width() {
    return g_screen.width;
}
int Screen::Height() {
    return g_screen.height;
}

void Screen::SetSize(int width, int height) {
    g_screen.width = std::max(width, 1);
    g_screen.height = std::max(height, 1);
}

glm::vec2 Screen::ReferenceResolution() {
    return g_screen.reference;
}

void Screen::SetReferenceResolution(glm::vec2 resolution) {
    // A zero or negative side is ignored, keeping the old value, because ViewportRect divides by
    // both the height and the aspect.
    if (resolution.x > 0.0f && resolution.y > 0.0f) {
        g_screen.reference = resolution;
    }
}

ScreenRect Screen::ViewportRect() {
    const auto w = static_cast<float>(g_screen.width);
    const auto h = static_cast<float>(g_screen.height);
    const float aspect = g_screen.reference.x / g_screen.reference.y;
    // Whole pixels, so the scene's edges fall on pixel boundaries.
    const float fitWidth = std::min(w, std::round(h * aspect));
    // Height follows from the rounded width. A 1920 x 1080 drawable with the default reference
    // gives a width of 499, a height of 1080 and x = floor(710.5) = 710.
    const float fitHeight = std::min(h, std::round(fitWidth / aspect));
    return {std::floor((w - fitWidth) * 0.5f), std::floor((h - fitHeight) * 0.5f), fitWidth,
            fitHeight};
}

bool Screen::FullScreen() {
    return g_screen.fullScreen;
}

void Screen::SetFullScreen(bool fullScreen) {
    g_screen.fullScreen = fullScreen;
}

}  // namespace Platform
