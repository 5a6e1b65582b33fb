#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/Application.h"

#include "platform/base/StaticReset.h"

namespace {

// Every test starts from the statics a fresh process has.
class FreshStatics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Platform::StaticReset::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
    // A test without a data folder of its own must not write saves or reports into the
    // player's: it gets one folder for the whole run.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("brewline-tests-" + std::to_string(::getpid()));
    Platform::Application::SetPersistentDataPath(data);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return result;
}
