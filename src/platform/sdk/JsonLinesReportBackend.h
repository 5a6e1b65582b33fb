#pragma once

#include <filesystem>
#include <string>

#include "platform/sdk/SdkReport.h"

namespace Platform {

/// The embedded SDK back end: each report becomes one JSON line appended to a file,
///
///     {"time":"2026-12-23T18:04:05.120Z","sdk":"analytics","kind":"level_completed","level":4}
///
/// (time in UTC to the millisecond, then sdk, kind and the report's fields). Lines are buffered
/// and appended when kMaxBufferedLines are waiting, on Flush (pause and quit) and on
/// destruction. A failed append (a full disk) logs an error naming the file and keeps what was
/// not written for the next try: the bytes that reached the file are never written again, so no
/// report is doubled and a line cut by the failure is completed by the next append. While
/// appends keep failing at most kMaxPendingLines wait; beyond that the oldest are dropped and
/// counted (DroppedLines, and one warning when dropping starts). A partial last line that this
/// writer did not leave (a process killed mid-append) is ended before new lines go after it.
class JsonLinesReportBackend : public ReportBackend {
public:
    static constexpr std::size_t kMaxBufferedLines = 32;
    static constexpr std::size_t kMaxPendingLines = 1024;

    explicit JsonLinesReportBackend(std::filesystem::path file);
    ~JsonLinesReportBackend() override;
    JsonLinesReportBackend(const JsonLinesReportBackend&) = delete;
    JsonLinesReportBackend& operator=(const JsonLinesReportBackend&) = delete;

    /// The name of the default file.
    static constexpr const char* kDefaultFileName = "analytics.jsonl";

    /// The default file: kDefaultFileName in Application::PersistentDataPath().
    [[nodiscard]] static std::filesystem::path DefaultFile();

    void Write(const SdkReport& report) override;
    void Flush() override;

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// Lines waiting for an append, a partly written one included.
    [[nodiscard]] std::size_t PendingLines() const { return _bufferedLines; }
    /// Lines dropped unwritten since this writer was made, because appends kept failing.
    [[nodiscard]] std::size_t DroppedLines() const { return _droppedLines; }

private:
    void DropOldest();

    std::filesystem::path _file;
    std::string _buffer;  // whole lines, except that the first may have its head in the file
    std::size_t _bufferedLines = 0;
    std::size_t _droppedLines = 0;
    bool _resumesLine = false;  // the file ends with the head of the buffer's first line
};

}  // namespace Platform
