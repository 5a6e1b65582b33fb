/*
 * Answers questions about a dynamically typed save value: which type it holds, how that type is
 * spelled, what its zero is, how it converts and how it reads as text. Types and names are matched
 * through one table used in both directions, while conversion and text visit the alternative held.
 * The functions keep no state, and a conversion or name lookup that fails gives nullopt instead of
 * throwing.
 */
#include "save/SaveValue.h"

#include <array>
#include <charconv>
#include <limits>
#include <type_traits>
#include <utility>

namespace Trellis {
namespace {

// Each type and each spelling appears once, which makes the lookups in both directions inverse to
// each other. A new type needs a row here, or TypeName calls it "unknown".
constexpr std::array<std::pair<SaveValueType, std::string_view>, 10> kTypeNames{{
    {SaveValueType::None, "none"},
    {SaveValueType::Bool, "bool"},
    {SaveValueType::Int32, "int32"},
    {SaveValueType::UInt32, "uint32"},
    {SaveValueType::UInt8, "uint8"},
    {SaveValueType::Float, "float32"},
    {SaveValueType::Double, "float64"},
    {SaveValueType::BoolArray, "bool[]"},
    {SaveValueType::Int32Array, "int32[]"},
    {SaveValueType::FloatArray, "float32[]"},
}};

template <typename T>
std::string NumberText(T number) {
    std::array<char, 64> buffer{};
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // number, whatever the locale. It adds no terminator, so the string is cut at the returned
    // end.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

std::string ScalarText(bool value) {
    return value ? "true" : "false";
}
// Widened to unsigned so that the byte is written as a number: 7 gives "7".
std::string ScalarText(std::uint8_t value) {
    return NumberText(static_cast<unsigned>(value));
}
template <typename T>
std::string ScalarText(T value) {
    return NumberText(value);
}

// Integer targets are range-checked, so 300 to uint8 or -1 to uint32 gives nullopt instead of
// wrapping. Floating targets accept every integer but may round: 16777217 becomes 16777216 as a
// float.
template <typename Target>
std::optional<SaveValue> IntegerTo(long long integer) {
    if constexpr (std::is_floating_point_v<Target>) {
        return SaveValue{static_cast<Target>(integer)};
    } else {
        if (integer < static_cast<long long>(std::numeric_limits<Target>::min()) ||
            integer > static_cast<long long>(std::numeric_limits<Target>::max())) {
            return std::nullopt;
        }
        return SaveValue{static_cast<Target>(integer)};
    }
}

std::optional<SaveValue> ConvertInteger(long long integer, SaveValueType type) {
    switch (type) {
        case SaveValueType::Int32:
            return IntegerTo<std::int32_t>(integer);
        case SaveValueType::UInt32:
            return IntegerTo<std::uint32_t>(integer);
        case SaveValueType::UInt8:
            return IntegerTo<std::uint8_t>(integer);
        case SaveValueType::Float:
            return IntegerTo<float>(integer);
        case SaveValueType::Double:
            return IntegerTo<double>(integer);
        // No value, bool and the arrays are not made from an integer.
        default:
            return std::nullopt;
    }
}

// long long holds the whole range of int32, uint32 and uint8, so one path serves all three. bool
// is integral in C++ and is excluded by name, so true never turns into 1.
std::optional<long long> AsInteger(const SaveValue& value) {
    return std::visit(
        [](const auto& held) -> std::optional<long long> {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
                return static_cast<long long>(held);
            } else {
                return std::nullopt;
            }
        },
        value);
}

}  // namespace

SaveValueType TypeOf(const SaveValue& value) {
    // Valid only while the enumerators stand in the order of the variant's alternatives; inserting
    // into one without the other would shift every later type.
    return static_cast<SaveValueType>(value.index());
}

bool IsArray(SaveValueType type) {
    return type == SaveValueType::BoolArray || type == SaveValueType::Int32Array ||
           type == SaveValueType::FloatArray;
}

std::string_view TypeName(SaveValueType type) {
    for (const auto& [known, name] : kTypeNames) {
        if (known == type) {
            return name;
        }
    }
    return "unknown";
}

std::optional<SaveValueType> ParseSaveValueType(std::string_view name) {
    for (const auto& [type, known] : kTypeNames) {
        if (known == name) {
            return type;
        }
    }
    return std::nullopt;
}

SaveValue ZeroValue(SaveValueType type) {
    switch (type) {
        case SaveValueType::None:
            return std::monostate{};
        case SaveValueType::Bool:
            return false;
        case SaveValueType::Int32:
            return std::int32_t{0};
        case SaveValueType::UInt32:
            return std::uint32_t{0};
        case SaveValueType::UInt8:
            return std::uint8_t{0};
        case SaveValueType::Float:
            return 0.0f;
        case SaveValueType::Double:
            return 0.0;
        case SaveValueType::BoolArray:
            return std::vector<bool>{};
        case SaveValueType::Int32Array:
            return std::vector<std::int32_t>{};
        case SaveValueType::FloatArray:
            return std::vector<float>{};
    }
    // Reached only by a number that is no enumerator, since each one returns above.
    return std::monostate{};
}

std::optional<SaveValue> ConvertTo(const SaveValue& value, SaveValueType type) {
    if (TypeOf(value) == type) {
        return value;
    }
    // For an integer the answer is final, including nullopt when it does not fit.
    if (const auto integer = AsInteger(value)) {
        return ConvertInteger(*integer, type);
    }
    // Only the widening way is offered, as every float is exact as a double; a double asked to
    // become a float falls through to nullopt.
    if (const auto* single = std::get_if<float>(&value); single && type == SaveValueType::Double) {
        return SaveValue{static_cast<double>(*single)};
    }
    return std::nullopt;
}

std::string ToText(const SaveValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_arithmetic_v<T>) {
                return ScalarText(held);
            } else {
                std::string text = "[";
                // Indexed and cast to the element type because vector<bool> yields proxies, which
                // would not select the bool overload of ScalarText.
                for (std::size_t i = 0; i < held.size(); ++i) {
                    text += (i == 0 ? "" : ", ") +
                            ScalarText(static_cast<typename T::value_type>(held[i]));
                }
                return text + "]";
            }
        },
        value);
}

}  // namespace Trellis
