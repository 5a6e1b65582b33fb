/*
 * Carries the window's place and size from one run to the next through four integer preferences.
 * RunGame calls Recall before it opens the window and Remember after the frame loop has ended, so
 * a run that fails to start leaves the stored values as they were.
 */
#include "game/app/WindowMemory.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

namespace Brewline::WindowMemory {
namespace {

constexpr std::string_view kX = "WindowX";
constexpr std::string_view kY = "WindowY";
constexpr std::string_view kWidth = "WindowWidth";
constexpr std::string_view kHeight = "WindowHeight";

bool IsPlausibleSide(int side) {
    return side >= kSmallestSide && side <= kLargestSide;
}

}  // namespace

Platform::WindowDef Recall(Platform::WindowDef window) {
    using Platform::Prefs;
    // One missing key drops the whole set, without a warning, since a first run has none of them.
    for (const std::string_view key : std::array{kX, kY, kWidth, kHeight}) {
        if (!Prefs::HasKey(key)) {
            return window;
        }
    }
    const int width = Prefs::GetInt(kWidth);
    const int height = Prefs::GetInt(kHeight);
    // Both sides must pass before anything is copied: a stored 1280 x 150 fails on 150, below 200,
    // and the stored place is dropped with it.
    if (!IsPlausibleSide(width) || !IsPlausibleSide(height)) {
        Platform::Log::Warning("preferences " + Prefs::FilePath().string() +
                               ": the remembered window size " + std::to_string(width) + " x " +
                               std::to_string(height) + " is not plausible; using the default");
        return window;
    }
    window.width = width;
    window.height = height;
    window.position = glm::ivec2(Prefs::GetInt(kX), Prefs::GetInt(kY));
    return window;
}

void Remember(const Platform::WindowPlacement& placement) {
    using Platform::Prefs;
    Prefs::SetInt(kX, placement.position.x);
    Prefs::SetInt(kY, placement.position.y);
    Prefs::SetInt(kWidth, placement.size.x);
    Prefs::SetInt(kHeight, placement.size.y);
}

}  // namespace Brewline::WindowMemory
