#include "platform/prefs/Prefs.h"

#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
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
// An I/O error is often passing (a busy or waking disk); a damaged file reads the same each time.
constexpr int kReadAttempts = 3;

using Values = std::map<std::string, int, std::less<>>;

// What was removed while the file could not be read: the file beside it says so, so that taking
// its changes back does not bring back keys the player's game had already let go.
struct Removals {
    bool all = false;
    std::set<std::string, std::less<>> keys;
};

struct Stored {
    Values values;
    Removals removed;
};

std::optional<Stored>& Loaded() {
    static std::optional<Stored> stored;
    return stored;
}

// Where changes are written: beside the file while it cannot be read, nowhere while the file
// beside it cannot be read either, so that no write replaces values that could not be read.
enum class WriteTarget { File, Beside, Nowhere };

WriteTarget& Target() {
    static WriteTarget target = WriteTarget::File;
    return target;
}

const StaticReset resetPrefs{"Platform::Prefs", [] {
                                 Loaded().reset();
                                 Target() = WriteTarget::File;
                             }};

Removals DecodeRemovals(const nlohmann::json& document) {
    Removals removed;
    removed.all = document.value("removedAll", false);
    const auto keys = document.find("removed");
    if (keys == document.end()) {
        return removed;
    }
    if (!keys->is_array()) {
        throw std::runtime_error("\"removed\" is not a list of keys");
    }
    for (const nlohmann::json& key : *keys) {
        if (!key.is_string()) {
            throw std::runtime_error("\"removed\" holds a key that is not a string");
        }
        removed.keys.insert(key.get<std::string>());
    }
    return removed;
}

// Throws std::runtime_error with the reason when the document is not a store.
Stored Decode(const std::string& text) {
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
    return {std::move(decoded), DecodeRemovals(document)};
}

std::string Encode(const Stored& stored) {
    nlohmann::ordered_json document;
    document["format"] = kFormatVersion;
    document["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : stored.values) {
        document["values"][key] = value;
    }
    if (stored.removed.all) {
        document["removedAll"] = true;
    }
    if (!stored.removed.keys.empty()) {
        document["removed"] = stored.removed.keys;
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

std::filesystem::path BesidePath() {
    std::filesystem::path beside = Prefs::FilePath();
    beside += ".while-unreadable";
    return beside;
}

struct ReadStore {
    std::optional<Stored> stored;  // none when the system could not read the file
    std::string ioError;
};

// A file that is not a store reads as empty and is set aside; one the system cannot read is left.
ReadStore ReadFile(const std::filesystem::path& file) {
    FileReadResult read = ReadRegularFile(file, kPrefsFile);
    for (int attempt = 1; read.status == FileReadStatus::IoError && attempt < kReadAttempts;
         ++attempt) {
        read = ReadRegularFile(file, kPrefsFile);
    }
    if (read.status == FileReadStatus::IoError) {
        return {std::nullopt, read.error};
    }
    if (read.status == FileReadStatus::Missing) {
        return {Stored{}, {}};  // no store yet
    }
    if (!read.IsRead()) {
        SetAside(file, read.error);
        return {Stored{}, {}};
    }
    try {
        return {Decode(read.bytes), {}};
    } catch (const std::exception& fault) {
        SetAside(file, fault.what());
        return {Stored{}, {}};
    }
}

// The file could not be read: go on from what an earlier such start kept beside it, and keep
// changes there.
Stored OpenBeside(const std::string& ioError) {
    const std::filesystem::path beside = BesidePath();
    Target() = WriteTarget::Beside;
    Log::Error(ioError + " after " + std::to_string(kReadAttempts) +
               " tries; it is left as it is and changes are kept in " + beside.string() +
               " until a later start can read it");
    if (!std::filesystem::exists(beside)) {
        return {};
    }
    ReadStore earlier = ReadFile(beside);
    if (!earlier.stored) {
        Target() = WriteTarget::Nowhere;
        Log::Error(earlier.ioError + "; no preference is saved in this run");
        return {};
    }
    return std::move(*earlier.stored);
}

// Changes kept beside the file while it could not be read are newer than the file's values:
// its removals go first, then its values.
void Apply(const Stored& newer, Values& values) {
    if (newer.removed.all) {
        values.clear();
    }
    for (const std::string& key : newer.removed.keys) {
        values.erase(key);
    }
    for (const auto& [key, value] : newer.values) {
        values.insert_or_assign(key, value);
    }
}

void TakeBackBeside(Stored& stored) {
    const std::filesystem::path beside = BesidePath();
    ReadStore newer = ReadFile(beside);
    if (!newer.stored) {
        Log::Error(newer.ioError + "; it is left for a later start");
        return;
    }
    Apply(*newer.stored, stored.values);
    if (std::string error = WriteFileAtomically(Prefs::FilePath(), Encode(stored));
        !error.empty()) {
        Target() = WriteTarget::Beside;
        Log::Error("preferences kept in " + beside.string() + " not taken back: " + error);
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(beside, ignored);
    Log::Info("preferences kept in " + beside.string() + " while " + Prefs::FilePath().string() +
              " could not be read are taken back into it");
}

Stored Open() {
    ReadStore read = ReadFile(Prefs::FilePath());
    if (!read.stored) {
        return OpenBeside(read.ioError);
    }
    read.stored->removed = {};  // only the file beside keeps removals
    if (std::filesystem::exists(BesidePath())) {
        TakeBackBeside(*read.stored);
    }
    return std::move(*read.stored);
}

Stored& Store() {
    std::optional<Stored>& loaded = Loaded();
    if (!loaded) {
        loaded = Open();
    }
    return *loaded;
}

void Persist() {
    if (Target() == WriteTarget::Nowhere) {
        return;  // said once, when the store was opened
    }
    const std::filesystem::path file =
        Target() == WriteTarget::Beside ? BesidePath() : Prefs::FilePath();
    if (std::string error = WriteFileAtomically(file, Encode(Store())); !error.empty()) {
        Log::Error("preferences not saved: " + error);
    }
}

}  // namespace

std::filesystem::path Prefs::FilePath() {
    return Application::PersistentDataPath() / kFileName;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const Values& values = Store().values;
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void Prefs::SetInt(std::string_view key, int value) {
    Values& values = Store().values;
    const auto found = values.find(key);
    if (found != values.end() && found->second == value) {
        return;
    }
    values.insert_or_assign(std::string(key), value);
    Persist();
}

bool Prefs::HasKey(std::string_view key) {
    return Store().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
    Stored& stored = Store();
    const auto found = stored.values.find(key);
    const bool held = found != stored.values.end();
    if (held) {
        stored.values.erase(found);
    }
    // Beside a file that could not be read, the key may still be in it: the removal is kept too.
    const bool unread = Target() != WriteTarget::File;
    if (unread) {
        stored.removed.keys.emplace(key);
    }
    if (held || unread) {
        Persist();
    }
}

void Prefs::DeleteAll() {
    Stored& stored = Store();
    stored.values.clear();
    stored.removed = {.all = Target() != WriteTarget::File, .keys = {}};
    Persist();
}

}  // namespace Platform
