#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/base/FileDescriptor.h"

namespace Platform {
namespace {

std::string Failure(std::string_view step, const std::filesystem::path& file) {
    return std::string(step) + " " + file.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string WriteDurably(const std::filesystem::path& file, std::string_view contents) {
    FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        return Failure("cannot create", file);
    }
    if (!WriteAll(fd.Get(), contents)) {
        return Failure("cannot write", file);
    }
    if (::fsync(fd.Get()) != 0) {
        return Failure("cannot flush", file);
    }
    if (!fd.Close()) {
        return Failure("cannot close", file);
    }
    return {};
}

// Without this the rename may be lost on a power cut even though the data reached the disk.
void FlushFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.IsOpen()) {
        ::fsync(fd.Get());
    }
}

// Unique per process and per write: two writers of one file (two threads, or two instances
// that got past the folder lock) never write into each other's temporary file.
std::filesystem::path TemporaryPath(const std::filesystem::path& path) {
    static std::atomic<unsigned long> written{0};
    std::filesystem::path temporary = path;
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++written);
    return temporary;
}

}  // namespace

std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
    const std::filesystem::path temporary = TemporaryPath(path);
    if (std::string error = WriteDurably(temporary, contents); !error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string error = Failure("cannot replace", path);
        ::unlink(temporary.c_str());
        return error;
    }
    FlushFolder(path.parent_path());
    return {};
}

}  // namespace Platform
