/*
 * Answers typed look-ups from a JSON object held in memory. FromFile turns a file it cannot use
 * into an empty object, so later look-ups simply find no keys. Each getter hands its default to
 * Lookup, which finds the key and lets the ConvertTo specialization for that type accept or refuse
 * the value. The const getters still write to the set of keys already warned about, so look-ups
 * from several threads need outside locking.
 */
#include "platform/sdk/RemoteConfigSource.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/base/Application.h"
#include "platform/base/FileRead.h"
#include "platform/base/JsonRead.h"
#include "platform/base/Log.h"

namespace Platform {
namespace {

// Keys and values a designer types: far below these limits, which a damaged or hostile file is not.
constexpr FileKind kRemoteConfigFile{.name = "remote configuration", .maxBytes = 1u << 20};
// The byte limit alone would leave room for about a million nested brackets.
constexpr int kMaxDepth = 32;

// The whole text must be the number: "45s" or " 45" is not 45.
template <typename T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars reports a number too large for T as an error, so "3000000000" read as int gives
    // nothing instead of a wrapped value. It also refuses a leading plus sign.
    if (error != std::errc() || stop != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// There is no general definition, so a new getter type needs its own specialization below.
template <typename T>
std::optional<T> ConvertTo(const nlohmann::json& value);

template <>
std::optional<int> ConvertTo<int>(const nlohmann::json& value) {
    if (value.is_string()) {
        return ParseNumber<int>(value.get<std::string>());
    }
    // A number written as 45.0 is held as floating point and is refused here, although its value
    // is whole.
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const auto wide = value.get<std::int64_t>();
    // Values above the signed 64-bit range must be caught while still unsigned:
    // 18446744073709551615 reads as -1 in `wide` and would pass the range check below.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(wide);
}

template <>
std::optional<float> ConvertTo<float>(const nlohmann::json& value) {
    if (value.is_string()) {
        return ParseNumber<float>(value.get<std::string>());
    }
    if (!value.is_number()) {
        return std::nullopt;
    }
    return value.get<float>();
}

template <>
std::optional<std::string> ConvertTo<std::string>(const nlohmann::json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

template <>
std::optional<bool> ConvertTo<bool>(const nlohmann::json& value) {
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    // Comparing a non-string with these texts is just false, so the number 1 gives nothing, and so
    // does "True", since case counts.
    if (value == "true" || value == "false") {
        return value == "true";
    }
    return std::nullopt;
}

nlohmann::json ReadObject(const std::filesystem::path& file) {
    const FileReadResult read = ReadRegularFile(file, kRemoteConfigFile);
    // Having no file is an ordinary state, so it is answered without a warning.
    if (read.status == FileReadStatus::Missing) {
        return nlohmann::json::object();
    }
    if (!read.IsRead()) {
        Log::Warning(read.error + "; using defaults for every key");
        return nlohmann::json::object();
    }
    // Parse errors end here as a warning, which keeps a damaged file from throwing into whoever
    // asked for the configuration.
    try {
        nlohmann::json document = ParseJsonWithin(read.bytes, kMaxDepth);
        if (document.is_object()) {
            return document;
        }
        Log::Warning("remote configuration " + file.string() +
                     " is not a JSON object of keys and values; using defaults for every key");
    } catch (const std::exception& fault) {
        Log::Warning("remote configuration " + file.string() + " is malformed (" + fault.what() +
                     "); using defaults for every key");
    }
    return nlohmann::json::object();
}

}  // namespace

// The parentheses around the initial value of _values matter: with braces, nlohmann::json may read
// it as a list and wrap the object in an array.
JsonRemoteConfig::JsonRemoteConfig(nlohmann::json values, std::string origin)
    : _values(values.is_object() ? std::move(values) : nlohmann::json::object()),
      _origin(std::move(origin)) {}

std::unique_ptr<JsonRemoteConfig> JsonRemoteConfig::FromFile(const std::filesystem::path& file) {
    nlohmann::json values = ReadObject(file);
    return std::make_unique<JsonRemoteConfig>(std::move(values), file.string());
}

std::unique_ptr<JsonRemoteConfig> JsonRemoteConfig::FromPersistentData() {
    return FromFile(Application::PersistentDataPath() / "remote_config.json");
}

// With "45s" stored and a default of 30, GetInt gets no number from ConvertTo, logs the warning
// and returns 30. A missing key returns the default silently.
template <typename T>
T JsonRemoteConfig::Lookup(std::string_view key, T defaultValue, const char* typeName) const {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return defaultValue;
    }
    if (std::optional<T> converted = ConvertTo<T>(*found)) {
        return *std::move(converted);
    }
    // Only the first insertion of a key succeeds, and the set is shared by all getters: a key that
    // fails in GetInt and later in GetBool is logged once.
    if (_warnedKeys.emplace(key).second) {
        Log::Warning("remote configuration " + _origin + ": \"" + std::string(key) + "\" = " +
                     PreviewJson(*found) + " is not a " + typeName + "; using the default");
    }
    return defaultValue;
}

int JsonRemoteConfig::GetInt(std::string_view key, int defaultValue) const {
    return Lookup(key, defaultValue, "32-bit integer");
}

float JsonRemoteConfig::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup(key, defaultValue, "number");
}

std::string JsonRemoteConfig::GetString(std::string_view key, std::string_view defaultValue) const {
    // The default is copied into a string because its type selects the ConvertTo specialization,
    // and the result must not depend on the caller's view.
    return Lookup(key, std::string(defaultValue), "string");
}

bool JsonRemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    return Lookup(key, defaultValue, "bool");
}

}  // namespace Platform
