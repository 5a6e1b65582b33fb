/*
 * Delivers each message as one line, to the installed sink or else to stderr. Log::Write reads the
 * slot behind CurrentSink and Log::SetSink swaps it; LogCapture swaps itself in on construction
 * and puts back the sink it found on destruction. Nested captures must therefore end in reverse
 * order of their creation.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace Platform {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

std::string OneLine(std::string_view message) {
    std::string line(message);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

void Print(LogLevel level, std::string_view line) {
    // The length is passed explicitly because a string_view need not end in a null byte.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()),
                 line.data());
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (const Sink& sink = CurrentSink()) {
        sink(level, OneLine(message));
        return;
    }
    // A line printed as it is takes no copy: a game logs from frames that allocate nothing.
    const bool oneLine = message.find_first_of("\n\r") == std::string_view::npos;
    Print(level, oneLine ? message : OneLine(message));
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// The sink holds `this`, so the capture must stay at its address. _lines is declared before
// _previous and thus already exists when the sink goes live.
LogCapture::LogCapture()
    : _previous(Log::SetSink([this](LogLevel level, const std::string& text) {
          _lines.push_back({level, text});
      })) {}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

std::vector<std::string> LogCapture::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(_lines.size());
    for (const Line& line : _lines) {
        texts.push_back(line.text);
    }
    return texts;
}

int LogCapture::Count(std::string_view fragment) const {
    int count = 0;
    for (const Line& line : _lines) {
        if (line.text.find(fragment) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

}  // namespace Platform
