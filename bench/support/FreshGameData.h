#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/app/GameApp.h"
#include "platform/base/Application.h"
#include "platform/base/StaticReset.h"

namespace Bench {

/// One run of the game as a fresh process on a fresh install starts it: the game's statics
/// reset, and the save and preferences in a new temporary folder, removed with this object.
class FreshGameData {
public:
    FreshGameData() : _folder(MakeFolder()) {
        Platform::StaticReset::ResetAll();
        Platform::Application::SetPersistentDataPath(_folder);
    }
    ~FreshGameData() {
        Brewline::SettleDataFolder();
        std::filesystem::remove_all(_folder);
    }
    FreshGameData(const FreshGameData&) = delete;
    FreshGameData& operator=(const FreshGameData&) = delete;

private:
    static std::filesystem::path MakeFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brewline-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            return std::filesystem::temp_directory_path() / "brewline-bench";
        }
        return pattern;
    }

    std::filesystem::path _folder;
};

}  // namespace Bench
