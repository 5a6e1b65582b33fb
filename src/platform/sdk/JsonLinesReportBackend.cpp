#include "platform/sdk/JsonLinesReportBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/base/Application.h"
#include "platform/base/FileDescriptor.h"
#include "platform/base/Log.h"

namespace Platform {
namespace {

// Reports are data about when things happened to a player, so this is wall-clock time.
std::string UtcTimestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", static_cast<int>(millis));
    return text;
}

// A process killed during an append leaves a partial last line; the next report must not be
// glued to it, or that report is lost with it.
bool EndsMidLine(int fd) {
    struct stat info {};
    char last = '\n';
    return ::fstat(fd, &info) == 0 && info.st_size > 0 &&
           ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

// Writes as much of `bytes` as the disk takes; returns how many went.
std::size_t WriteSome(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    return done;
}

struct Appended {
    std::size_t bytes = 0;  // of `text`, from its start
    bool failed = false;
};

// `endPartial`: a partial line in the file is someone else's and is ended first.
Appended Append(const std::filesystem::path& file, std::string_view text, bool endPartial) {
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.IsOpen()) {
        return {.bytes = 0, .failed = true};
    }
    bool failed = endPartial && EndsMidLine(fd.Get()) && WriteSome(fd.Get(), "\n") != 1;
    const std::size_t written = failed ? 0 : WriteSome(fd.Get(), text);
    failed = !fd.Close() || failed || written < text.size();
    return {.bytes = written, .failed = failed};
}

}  // namespace

JsonLinesReportBackend::JsonLinesReportBackend(std::filesystem::path file)
    : _file(std::move(file)) {}

JsonLinesReportBackend::~JsonLinesReportBackend() {
    Flush();
}

std::filesystem::path JsonLinesReportBackend::DefaultFile() {
    return Application::PersistentDataPath() / kDefaultFileName;
}

void JsonLinesReportBackend::Write(const SdkReport& report) {
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["sdk"] = report.sdk;
    line["kind"] = report.kind;
    for (const auto& [name, value] : report.fields.items()) {
        line[name] = value;
    }
    _buffer += line.dump();
    _buffer += '\n';
    // Every so many lines, not at each line past the mark: a disk that stays full is retried
    // (and reported) once per batch.
    if (++_bufferedLines % kMaxBufferedLines == 0) {
        Flush();
    }
}

void JsonLinesReportBackend::Flush() {
    if (_buffer.empty()) {
        return;
    }
    const Appended appended = Append(_file, _buffer, !_resumesLine);
    const std::string_view written(_buffer.data(), appended.bytes);
    _bufferedLines -= static_cast<std::size_t>(std::count(written.begin(), written.end(), '\n'));
    if (!written.empty()) {
        _resumesLine = written.back() != '\n';
    }
    _buffer.erase(0, appended.bytes);
    if (appended.failed) {
        Log::Error("analytics reports not written to " + _file.string() + "; " +
                   std::to_string(_bufferedLines) + " kept for the next flush");
        while (_bufferedLines > kMaxPendingLines) {
            DropOldest();
        }
    }
}

// The line whose head is already in the file stays, so the file never keeps a broken line.
void JsonLinesReportBackend::DropOldest() {
    const std::size_t first = _resumesLine ? _buffer.find('\n') + 1 : 0;
    const std::size_t end = _buffer.find('\n', first) + 1;
    _buffer.erase(first, end - first);
    --_bufferedLines;
    if (_droppedLines++ == 0) {
        Log::Warning("analytics reports dropped: more than " + std::to_string(kMaxPendingLines) +
                     " could not be written to " + _file.string() + "; the oldest go first");
    }
}

}  // namespace Platform
