#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/app/GameApp.h"
#include "platform/base/Application.h"

namespace Testing {

/// A fresh, empty persistent data folder for one test, removed afterwards.
class DataFolder {
public:
    DataFolder() : _previous(Platform::Application::PersistentDataPath()) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                ("brewline-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        Platform::Application::SetPersistentDataPath(_path);
    }
    ~DataFolder() {
        // A level-end save may still be writing into the folder, and reports still buffered
        // belong in this folder, not wherever the next test puts its own.
        Brewline::SettleDataFolder();
        Platform::Application::SetPersistentDataPath(_previous);
        std::filesystem::remove_all(_path);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }
    [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
        return _path / name;
    }

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(_path / name, std::ios::binary) << text;
    }
    [[nodiscard]] std::string Read(const std::string& name) const {
        std::ifstream in(_path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _previous;
    std::filesystem::path _path;
};

}  // namespace Testing
