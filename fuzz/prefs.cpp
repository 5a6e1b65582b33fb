// The preferences store from untrusted bytes: the read path, the depth cap, the format and value
// checks, and setting a damaged file aside, then a write and a read back.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "ScratchFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BrewlineFuzz::ScratchFolder folder("prefs");
    const Platform::LogCapture quiet;
    Platform::Application::SetPersistentDataPath(folder.Empty());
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
