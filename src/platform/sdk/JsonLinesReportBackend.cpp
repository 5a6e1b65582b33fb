#include "platform/sdk/JsonLinesReportBackend.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/base/Application.h"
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
bool EndsMidLine(std::FILE* file) {
    if (std::fseek(file, -1, SEEK_END) != 0) {
        return false;  // empty
    }
    const int last = std::fgetc(file);
    return last != EOF && last != '\n';
}

bool Append(const std::filesystem::path& file, const std::string& text) {
    std::FILE* out = std::fopen(file.c_str(), "ab+");
    if (!out) {
        return false;
    }
    const bool needsBreak = EndsMidLine(out);
    // Append mode writes at the end whatever the position; the seek only switches from reading.
    bool written = std::fseek(out, 0, SEEK_END) == 0;
    written = written && (!needsBreak || std::fputc('\n', out) == '\n');
    written = written && std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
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
    if (++_bufferedLines >= kMaxBufferedLines) {
        Flush();
    }
}

void JsonLinesReportBackend::Flush() {
    if (_buffer.empty()) {
        return;
    }
    if (!Append(_file, _buffer)) {
        Log::Error("analytics reports not written to " + _file.string() + "; " +
                   std::to_string(_bufferedLines) + " kept for the next flush");
        return;
    }
    _buffer.clear();
    _bufferedLines = 0;
}

}  // namespace Platform
