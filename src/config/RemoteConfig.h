#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdk/RemoteConfigSource.h"

namespace Trellis {

/// Tunable values from the analytics SDK's remote-configuration service: a closed set of keys,
/// each with a type and a built-in default, fetched once by Initialize() and then answered from
/// memory. Main thread only.
class RemoteConfig {
public:
    RemoteConfig() = delete;

    /// The keys; their names are also the key strings sent to the service.
    enum class Key : std::int32_t {
        LoopAfterRW = 0,          ///< int seconds, default 120
        LoopInterstitial = 1,     ///< int seconds, default 90
        IgnoredInterstitial = 2,  ///< int seconds, default 90
    };

    /// The value types a key may declare.
    enum class ValueType : std::uint8_t { Int, Float, String, Bool };

    /// A fetched value; std::monostate is "no value".
    using Value = std::variant<std::monostate, std::int32_t, float, std::string, bool>;

    /// The key string: the key's name exactly ("LoopAfterRW").
    [[nodiscard]] static std::string_view KeyName(Key key);

    /// Fetches every declared key once from Platform::Sdk::RemoteConfig(), in the order
    /// LoopInterstitial, LoopAfterRW, IgnoredInterstitial; a key the service has no value for
    /// keeps its default. A second call throws std::logic_error (duplicate key) and changes
    /// nothing.
    static void Initialize();
    /// Whether Initialize() has run.
    [[nodiscard]] static bool IsInitialized();

    /// The fetched value of `key`. Throws std::out_of_range when it was not fetched (Get before
    /// Initialize), std::invalid_argument when T is not the key's declared type.
    template <typename T>
    [[nodiscard]] static T Get(Key key) {
        const Value& value = Fetched(key);
        if (const T* typed = std::get_if<T>(&value)) {
            return *typed;
        }
        throw std::invalid_argument("RemoteConfig: " + std::string(KeyName(key)) +
                                    " does not hold a value of the requested type");
    }

    /// The value type `key` declares; answers before Initialize() too.
    [[nodiscard]] static ValueType GetType(Key key);

    /// One fetch from the SDK: the getter of `type` with `key`'s default. A type other than the
    /// key's declared one has no default to give and yields no value.
    [[nodiscard]] static Value ConfigValue(std::string_view keyString, Key key, ValueType type);

private:
    [[nodiscard]] static const Value& Fetched(Key key);
};

}  // namespace Trellis
