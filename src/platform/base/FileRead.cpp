/*
 * Reads a whole regular file into memory under a size cap, and reports a failed system call or a
 * refusal as a status with a message. The path is opened once, then inspected and read through the
 * descriptor, so the checks apply to the very file that is read even if the path is replaced
 * meanwhile. Reads go through one replaceable process-wide call, which a scoped object swaps and
 * restores.
 */
#include "platform/base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/base/FileDescriptor.h"

namespace Platform {
namespace {

// A replacement must keep the contract of read: 0 ends the loop, and a negative value means
// failure with errno set.
FileReadCall& ReadCall() {
    static FileReadCall call = [](int fd, void* buffer, std::size_t size) {
        return static_cast<long>(::read(fd, buffer, size));
    };
    return call;
}

FileReadResult Refused(FileReadStatus status, FileKind kind, const std::filesystem::path& path,
                       const std::string& why) {
    return {.status = status,
            .bytes = {},
            .error = std::string(kind.name) + " " + path.string() + ": " + why};
}

FileReadResult TooLarge(FileKind kind, const std::filesystem::path& path) {
    return Refused(FileReadStatus::TooLarge, kind, path,
                   "larger than " + std::to_string(kind.maxBytes) + " bytes, refused");
}

const char* KindOfNode(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

FileReadResult ReadOpen(int fd, FileKind kind, const std::filesystem::path& path,
                        std::size_t expected) {
    FileReadResult result{.status = FileReadStatus::Read, .bytes = {}, .error = {}};
    // Only a hint from the size seen earlier; the loop runs until a read returns 0, so a file that
    // has since shrunk still ends properly.
    result.bytes.reserve(expected);
    std::array<char, 1 << 16> chunk{};
    for (;;) {
        const long got = ReadCall()(fd, chunk.data(), chunk.size());
        if (got == 0) {
            return result;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Refused(FileReadStatus::IoError, kind, path,
                           std::string("cannot read: ") + std::strerror(errno));
        }
        // The file may grow while it is read; the cap holds for what is read, not what stat said.
        if (result.bytes.size() + static_cast<std::size_t>(got) > kind.maxBytes) {
            return TooLarge(kind, path);
        }
        // With a cap of 100 and 90 bytes held, a read of 10 is added, while 11 would be refused
        // and the 90 dropped.
        result.bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, FileKind kind) {
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        if (errno == ENOENT) {
            return Refused(FileReadStatus::Missing, kind, path, "no such file");
        }
        // Opening a socket gives ENXIO. A directory can be opened for reading without an error and
        // is then turned away by the type check further down.
        if (errno == EISDIR || errno == ENXIO) {
            return Refused(FileReadStatus::NotRegular, kind, path, "not a regular file, refused");
        }
        return Refused(FileReadStatus::IoError, kind, path,
                       std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        return Refused(FileReadStatus::IoError, kind, path,
                       std::string("cannot inspect: ") + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Refused(FileReadStatus::NotRegular, kind, path,
                       std::string(KindOfNode(info.st_mode)) + ", not a regular file, refused");
    }
    // Turns a big file away before any of it is read; a size equal to the cap passes.
    if (static_cast<std::size_t>(info.st_size) > kind.maxBytes) {
        return TooLarge(kind, path);
    }
    // Back to blocking reads: a regular file never waits, and some file systems say EAGAIN.
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return ReadOpen(fd.Get(), kind, path, static_cast<std::size_t>(info.st_size));
}

// Nested scopes must end in the reverse order of their start, since each puts back the call it
// found.
ScopedFileReadCall::ScopedFileReadCall(FileReadCall call)
    : _previous(std::exchange(ReadCall(), std::move(call))) {}

ScopedFileReadCall::~ScopedFileReadCall() {
    ReadCall() = std::move(_previous);
}

}  // namespace Platform
