#include "core/FrameWork.h"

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
    Game::Initialize();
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
    if (paused) {
        Save::TrySaveGame();
    }
}

}  // namespace Trellis::Core
