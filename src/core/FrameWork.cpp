/*
 * Starts the game when the behaviour wakes, then keeps the application version as one byte among
 * the saved fields, and saves when the app is paused. Awake() compares versions only after
 * Game::Initialize(), because loading the save there sets `_version`.
 */
#include "core/FrameWork.h"

#include <exception>

#include <charconv>
#include <string>

#include "core/Game.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "save/Save.h"
#include "save/SaveField.h"

namespace Trellis::Core {
namespace {

const SaveFields<FrameWork> savedFields{
    Saved(FrameWork::_version, "_version", {0}),
};

}  // namespace

std::optional<std::uint8_t> FrameWork::VersionNumber(std::string_view version) {
    std::string digits;
    for (const char c : version) {
        if (c != '.') {
            digits += c;
        }
    }
    // Wider than the result, so that a number too large for a byte is refused and does not wrap.
    // "1.2.3" becomes "123" and gives 123; "2.5.6" becomes 256 and gives nothing; "1.2b" gives
    // nothing because parsing stops at the b, before the end.
    unsigned number = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || error != std::errc{} || stop != end || number > 255) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(number);
}

void FrameWork::Awake() {
    const std::string& version = Platform::Application::Version();
    const std::optional<std::uint8_t> number = VersionNumber(version);
    try {
        Game::Initialize();
    } catch (const std::exception& error) {
        // A game half started (no level, no save) must not be played, or saved over the player's.
        Platform::Application::QuitWithError(std::string("the game could not start: ") +
                                             error.what());
        return;
    }
    // Comes after the start on purpose: an unusable version string costs only the record, and the
    // game is already running.
    if (!number) {
        Platform::Log::Warning("the application version \"" + version +
                               "\" is no number from 0 to 255 once its dots are removed; the "
                               "recorded version stays " +
                               std::to_string(_version));
        return;
    }
    if (_version != *number) {
        _version = *number;
    }
}

void FrameWork::OnApplicationPause(bool paused) {
    // After a failed start the values in memory are not the player's progress.
    if (paused && Platform::Application::ExitCode() == 0) {
        Save::TrySaveGame();
    }
}

}  // namespace Trellis::Core
