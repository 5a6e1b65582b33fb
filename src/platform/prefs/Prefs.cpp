#include "platform/prefs/Prefs.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/base/Application.h"
#include "platform/base/FileRead.h"
#include "platform/base/JsonRead.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/AtomicFile.h"

namespace Platform {
namespace {

// Bump when the layout of the file changes; older versions are then converted on load.
constexpr int kFormatVersion = 1;
constexpr const char* kFileName = "prefs.json";
// A store of a few dozen integer keys: anything near these limits is not one of ours.
constexpr FileKind kPrefsFile{.name = "preferences file", .maxBytes = 1u << 20};
constexpr int kMaxDepth = 8;

using Values = std::map<std::string, int, std::less<>>;

std::optional<Values>& Loaded() {
    static std::optional<Values> values;
    return values;
}

const StaticReset resetPrefs{"Platform::Prefs", [] { Loaded().reset(); }};

// Throws std::runtime_error with the reason when the document is not a store.
Values Decode(const std::string& text) {
    const nlohmann::json document = ParseJsonWithin(text, kMaxDepth);
    if (!document.is_object() || document.value("format", 0) != kFormatVersion) {
        throw std::runtime_error("expected {\"format\": 1, \"values\": {...}}");
    }
    const auto values = document.find("values");
    if (values == document.end() || !values->is_object()) {
        throw std::runtime_error("\"values\" is missing or not an object");
    }
    Values decoded;
    for (const auto& [key, value] : values->items()) {
        if (!value.is_number_integer() ||
            value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
            value.get<std::int64_t>() > std::numeric_limits<int>::max()) {
            throw std::runtime_error("value of \"" + key + "\" is not a 32-bit integer");
        }
        decoded.emplace(key, value.get<int>());
    }
    return decoded;
}

std::string Encode(const Values& values) {
    nlohmann::ordered_json document;
    document["format"] = kFormatVersion;
    document["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values) {
        document["values"][key] = value;
    }
    return document.dump(2) + "\n";
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".corrupt";
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
    }
    return aside;
}

void SetAside(const std::filesystem::path& file, const std::string& reason) {
    const std::filesystem::path aside = FreeAsideName(file);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    Log::Warning(
        "preferences file " + file.string() + " is unreadable (" + reason +
        "); starting with empty preferences, the file is kept as " +
        (error ? std::string("is, renaming it failed: ") + error.message() : aside.string()));
}

Values ReadFile(const std::filesystem::path& file) {
    const FileReadResult read = ReadRegularFile(file, kPrefsFile);
    if (read.status == FileReadStatus::Missing) {
        return {};  // no store yet
    }
    if (!read.IsRead()) {
        SetAside(file, read.error);
        return {};
    }
    try {
        return Decode(read.bytes);
    } catch (const std::exception& fault) {
        SetAside(file, fault.what());
        return {};
    }
}

Values& Store() {
    std::optional<Values>& loaded = Loaded();
    if (!loaded) {
        loaded = ReadFile(Prefs::FilePath());
    }
    return *loaded;
}

void Persist() {
    const std::filesystem::path file = Prefs::FilePath();
    if (std::string error = WriteFileAtomically(file, Encode(Store())); !error.empty()) {
        Log::Error("preferences not saved: " + error);
    }
}

}  // namespace

std::filesystem::path Prefs::FilePath() {
    return Application::PersistentDataPath() / kFileName;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const Values& values = Store();
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    Values& values = Store();
    const auto found = values.find(key);
    if (found != values.end() && found->second == value) {
        return;
    }
    values.insert_or_assign(std::string(key), value);
    Persist();
}

bool Prefs::HasKey(std::string_view key) {
    return Store().contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Values& values = Store();
    if (const auto found = values.find(key); found != values.end()) {
        values.erase(found);
        Persist();
    }
}

void Prefs::DeleteAll() {
    Store().clear();
    Persist();
}

}  // namespace Platform
