#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

namespace Platform {

/// The remote-configuration service of the analytics SDK: typed look-ups of values that the
/// service supplied, each with a default that answers when it supplied none (or a value that
/// does not convert to the getter's type). Look-ups never fail.
class RemoteConfigSource {
public:
    virtual ~RemoteConfigSource() = default;

    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue) const = 0;
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue) const = 0;
    [[nodiscard]] virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
};

/// Remote values held as JSON, converted per getter:
/// - int: an integer number in 32-bit range, or a string holding exactly such a number;
/// - float: any number, or a string holding exactly one;
/// - string: a string;
/// - bool: true/false, or the strings "true"/"false".
/// Anything else answers the default and logs one warning per key that names the key, the
/// origin and the value.
class JsonRemoteConfig : public RemoteConfigSource {
public:
    /// `values` must be a JSON object (anything else holds no values); `origin` names where the
    /// values came from, for warnings.
    JsonRemoteConfig(nlohmann::json values, std::string origin);

    /// Reads `file` once. A missing file holds no values; a file that is not a JSON object holds
    /// no values and logs one warning naming the file and the fault.
    static std::unique_ptr<JsonRemoteConfig> FromFile(const std::filesystem::path& file);

    /// The embedded default: `remote_config.json` in Application::PersistentDataPath(), for
    /// example {"LoopInterstitial": 45}.
    static std::unique_ptr<JsonRemoteConfig> FromPersistentData();

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override;
    [[nodiscard]] std::string GetString(std::string_view key,
                                        std::string_view defaultValue) const override;
    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const override;

private:
    template <typename T>
    T Lookup(std::string_view key, T defaultValue, const char* typeName) const;

    nlohmann::json _values;
    std::string _origin;
    mutable std::set<std::string, std::less<>> _warnedKeys;
};

}  // namespace Platform
