/*
 * Fetches a fixed table of typed keys from the SDK's configuration source into one map, then
 * answers reads from that map. Initialize() walks the table and stores what ConfigValue() returns
 * for each row; Get() reaches the stored values through Fetched(). An empty map is what marks the
 * values as not yet fetched, so clearing it is a full reset.
 */
#include "config/RemoteConfig.h"

#include <algorithm>
#include <array>

#include "platform/base/StaticReset.h"
#include "platform/sdk/Sdk.h"

namespace Trellis {
namespace {

using Key = RemoteConfig::Key;
using ValueType = RemoteConfig::ValueType;
using Value = RemoteConfig::Value;

struct Declaration {
    Key key;
    ValueType type;
    // Must hold the alternative that `type` names, hence the explicit std::int32_t{90}:
    // ConfigValue() looks the default up by type, and on a mismatch it asks the source for
    // nothing.
    Value defaultValue;
};

// In insertion order: the order the keys are fetched in.
const std::array<Declaration, 3> _valueInfo{{
    {Key::LoopInterstitial, ValueType::Int, std::int32_t{90}},
    {Key::LoopAfterRW, ValueType::Int, std::int32_t{120}},
    {Key::IgnoredInterstitial, ValueType::Int, std::int32_t{90}},
}};

std::map<Key, Value> _value;

// Lets Initialize() run again after a reset; with old values left in the map it would throw.
const Platform::StaticReset resetRemoteConfig{"Trellis::RemoteConfig", [] { _value.clear(); }};

// GetType() and ConfigValue() both come through here, so a key without a row, such as a number
// cast to Key, makes either of them throw.
const Declaration& DeclarationOf(Key key) {
    const auto* at = std::find_if(_valueInfo.begin(), _valueInfo.end(),
                                  [key](const Declaration& d) { return d.key == key; });
    if (at == _valueInfo.end()) {
        throw std::out_of_range("RemoteConfig: key " + std::to_string(static_cast<int>(key)) +
                                " is not declared");
    }
    return *at;
}

template <typename T>
const T* DefaultAs(const Declaration& declaration) {
    return std::get_if<T>(&declaration.defaultValue);
}

}  // namespace

std::string_view RemoteConfig::KeyName(Key key) {
    switch (key) {
        case Key::LoopAfterRW:
            return "LoopAfterRW";
        case Key::LoopInterstitial:
            return "LoopInterstitial";
        case Key::IgnoredInterstitial:
            return "IgnoredInterstitial";
    }
    // Reached only by a number cast to Key; the error messages that call this can still be built.
    return "?";
}

void RemoteConfig::Initialize() {
    // Checked before the first fetch, so a refused call leaves the map as it was. The message
    // names the first row's key, the one a second walk would meet first.
    if (!_value.empty()) {
        throw std::logic_error("RemoteConfig: duplicate key " +
                               std::string(KeyName(_valueInfo.front().key)) +
                               ": the values were fetched already");
    }
    for (const Declaration& declaration : _valueInfo) {
        _value.emplace(declaration.key,
                       ConfigValue(KeyName(declaration.key), declaration.key, declaration.type));
    }
}

bool RemoteConfig::IsInitialized() {
    return !_value.empty();
}

RemoteConfig::ValueType RemoteConfig::GetType(Key key) {
    return DeclarationOf(key).type;
}

RemoteConfig::Value RemoteConfig::ConfigValue(std::string_view keyString, Key key, ValueType type) {
    const Declaration& declaration = DeclarationOf(key);
    // Looked up at every fetch, never kept: the SDK may replace its source at any time, and a
    // kept reference would then read the freed one.
    const Platform::RemoteConfigSource& config = Platform::Sdk::RemoteConfig();
    // The default is looked up before the source is asked. LoopAfterRW as Int calls GetInt with
    // 120 as the fallback; as Float it finds no float default, leaves the switch and ends as
    // std::monostate.
    switch (type) {
        case ValueType::Int:
            if (const auto* fallback = DefaultAs<std::int32_t>(declaration)) {
                return config.GetInt(keyString, *fallback);
            }
            break;
        case ValueType::Float:
            if (const auto* fallback = DefaultAs<float>(declaration)) {
                return config.GetFloat(keyString, *fallback);
            }
            break;
        case ValueType::String:
            if (const auto* fallback = DefaultAs<std::string>(declaration)) {
                return config.GetString(keyString, *fallback);
            }
            break;
        case ValueType::Bool:
            if (const auto* fallback = DefaultAs<bool>(declaration)) {
                return config.GetBool(keyString, *fallback);
            }
            break;
    }
    return std::monostate{};
}

const RemoteConfig::Value& RemoteConfig::Fetched(Key key) {
    // Uses find, since operator[] would insert an empty value for a missing key and so make
    // IsInitialized() true.
    const auto at = _value.find(key);
    if (at == _value.end()) {
        throw std::out_of_range("RemoteConfig: " + std::string(KeyName(key)) +
                                " was not fetched; call RemoteConfig::Initialize() first");
    }
    return at->second;
}

}  // namespace Trellis
