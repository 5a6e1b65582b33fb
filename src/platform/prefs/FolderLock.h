#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/base/FileDescriptor.h"

namespace Platform {

/// One process per data folder: while a FolderLock lives, no other can be taken on the same
/// folder, so two instances never save over each other. The lock is the system's (flock on
/// "<folder>/.lock"), released when the process ends in any way, kill -9 included, so a crash
/// never leaves a stale lock behind.
class FolderLock {
public:
    /// The lock on `folder` (made if missing), or null with `error` saying why: another process
    /// holds it, or the lock file cannot be made.
    [[nodiscard]] static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder,
                                                          std::string& error);
    ~FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : _fd(fd) {}
    FileDescriptor _fd;  // closing it releases the lock
};

}  // namespace Platform
