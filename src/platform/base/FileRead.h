#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

/// What a file is read as: its name in messages ("save file", "preferences file") and the most
/// bytes a file of that kind may hold. A larger file is refused before it is read whole.
struct FileKind {
    std::string_view name;
    std::size_t maxBytes = 0;
};

enum class FileReadStatus {
    Read,        // `bytes` holds the whole file
    Missing,     // no file at the path
    NotRegular,  // a directory, FIFO, socket or device: never opened for reading
    TooLarge,    // more than the kind's maxBytes
    IoError,     // the system failed to read it (EIO and the like): the file may well be sound
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
    /// Names the kind, the path and what went wrong; empty when read.
    std::string error;

    [[nodiscard]] bool IsRead() const { return status == FileReadStatus::Read; }
};

/// Reads a whole file that the game depends on (save, preferences, remote configuration,
/// content). Only a regular file is read: the path is opened without blocking and checked
/// before any byte is read, so a FIFO cannot hang the start and a directory is no stream error.
/// Never throws for what the file system does; EINTR is retried.
[[nodiscard]] FileReadResult ReadRegularFile(const std::filesystem::path& path, FileKind kind);

/// The read(2) call ReadRegularFile makes; tests replace it to inject faults such as EIO.
using FileReadCall = std::function<long(int fd, void* buffer, std::size_t size)>;

/// Replaces the read call of ReadRegularFile for its lifetime (tests only; one at a time).
class ScopedFileReadCall {
public:
    explicit ScopedFileReadCall(FileReadCall call);
    ~ScopedFileReadCall();
    ScopedFileReadCall(const ScopedFileReadCall&) = delete;
    ScopedFileReadCall& operator=(const ScopedFileReadCall&) = delete;

private:
    FileReadCall _previous;
};

}  // namespace Platform
