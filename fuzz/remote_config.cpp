// Remote configuration from untrusted bytes, through the game's own read path: the regular-file
// check, the size cap, the depth cap, the object check and each getter's conversion and warning
// (which shows the value bounded). The bytes live in a memory file, so nothing touches the disk.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/Log.h"
#include "platform/sdk/RemoteConfigSource.h"

namespace {

struct MemoryFile {
    int fd = ::memfd_create("remote_config", 0);
    std::string path = "/proc/self/fd/" + std::to_string(fd);
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::LogCapture quiet;
    static const MemoryFile file;
    if (::ftruncate(file.fd, 0) != 0 ||
        ::pwrite(file.fd, data, size, 0) != static_cast<ssize_t>(size)) {
        return 0;
    }
    const auto config = Platform::JsonRemoteConfig::FromFile(file.path);
    for (const char* key : {"LoopInterstitial", "Speed", "Greeting", "Enabled", ""}) {
        (void)config->GetInt(key, 1);
        (void)config->GetFloat(key, 1.0f);
        (void)config->GetString(key, "x");
        (void)config->GetBool(key, true);
    }
    return 0;
}
