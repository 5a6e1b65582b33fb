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
/// destruction. A failed append logs an error naming the file and keeps the lines for the next try.
/// A partial last line (a process killed mid-append) is ended before new lines go after it.
class JsonLinesReportBackend : public ReportBackend {
public:
    static constexpr std::size_t kMaxBufferedLines = 32;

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

private:
    std::filesystem::path _file;
    std::string _buffer;
    std::size_t _bufferedLines = 0;
};

}  // namespace Platform
