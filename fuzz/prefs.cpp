// The preferences store from untrusted bytes: the read path, the depth cap, the format and value
// checks, and setting a damaged file aside, then a write and a read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/Prefs.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        auto made = std::filesystem::temp_directory_path() /
                    ("brewline-fuzz-prefs-" + std::to_string(::getpid()));
        Platform::Application::SetPersistentDataPath(made);
        return made;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::LogCapture quiet;
    // A fresh folder each time: damaged files set aside would pile up otherwise.
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::ofstream(Platform::Prefs::FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Platform::StaticReset::ResetAll();
    (void)Platform::Prefs::GetInt("FreePicker", 0);
    Platform::Prefs::SetInt("FreePicker", 1);
    Platform::StaticReset::ResetAll();
    if (Platform::Prefs::GetInt("FreePicker", 0) != 1) {
        __builtin_trap();  // what was just written must read back
    }
    return 0;
}
