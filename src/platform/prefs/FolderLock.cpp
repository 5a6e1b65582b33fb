/*
 * Takes an exclusive flock on a file inside the folder without waiting, and hands the open
 * descriptor to the returned object, which holds the lock by keeping it open.
 */
#include "platform/prefs/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace Platform {

std::unique_ptr<FolderLock> FolderLock::Take(const std::filesystem::path& folder,
                                             std::string& error) {
    std::error_code made;
    // The error code goes unread: if the folder is still absent, the open below fails and reports
    // why.
    std::filesystem::create_directories(folder, made);
    const std::filesystem::path file = folder / ".lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK
                    ? "the data folder " + folder.string() + " is in use by another process"
                    : "cannot lock " + file.string() + ": " + std::strerror(why);
        return nullptr;
    }
    return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

}  // namespace Platform
