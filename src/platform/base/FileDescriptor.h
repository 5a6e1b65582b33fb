#pragma once

#include <unistd.h>

#include <utility>

namespace Platform {

/// Owns a POSIX file descriptor (negative: none) and closes it on every path out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int Get() const { return _fd; }
    [[nodiscard]] bool IsOpen() const { return _fd >= 0; }
    /// Closes now so that the caller sees a failing close (delayed write errors surface there).
    bool Close() { return ::close(std::exchange(_fd, -1)) == 0; }

private:
    int _fd;
};

}  // namespace Platform
