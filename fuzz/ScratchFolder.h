// The folder a fuzz target writes its files in: one per process, emptied before each run and
// removed when the process ends normally (after a crash it stays, to be looked at).
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace BrewlineFuzz {

class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view target)
        : _path(Base() /
                ("brewline-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()))) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // A fresh, empty folder: files set aside by the last run would pile up otherwise.
    const std::filesystem::path& Empty() const {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
        return _path;
    }

private:
    // In memory where the system has a tmpfs (/dev/shm): there a run's writes, renames and the
    // flushes of the atomic writes cost no disk, which otherwise bounds a target to a few
    // hundred runs a second. TMPDIR, when set, still chooses the place.
    static std::filesystem::path Base() {
        std::error_code error;
        if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error)) {
            return "/dev/shm";
        }
        return std::filesystem::temp_directory_path();
    }

    std::filesystem::path _path;
};

}  // namespace BrewlineFuzz
