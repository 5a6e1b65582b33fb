#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Trellis {

/// The exact types a persisted field may have. The order is that of SaveValue's alternatives.
enum class SaveValueType : std::uint8_t {
    None,
    Bool,
    Int32,
    UInt32,
    UInt8,
    Float,
    Double,
    BoolArray,
    Int32Array,
    FloatArray,
};

/// A dynamically typed persisted value: one scalar of an exact type, or an array with its
/// length. `std::monostate` is "no value". An empty array stands for "no array".
using SaveValue =
    std::variant<std::monostate, bool, std::int32_t, std::uint32_t, std::uint8_t, float, double,
                 std::vector<bool>, std::vector<std::int32_t>, std::vector<float>>;

/// The SaveValueType of a C++ type that a persisted field may have.
template <typename T>
inline constexpr SaveValueType SaveValueTypeOf = SaveValueType::None;
template <>
inline constexpr SaveValueType SaveValueTypeOf<bool> = SaveValueType::Bool;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::int32_t> = SaveValueType::Int32;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::uint32_t> = SaveValueType::UInt32;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::uint8_t> = SaveValueType::UInt8;
template <>
inline constexpr SaveValueType SaveValueTypeOf<float> = SaveValueType::Float;
template <>
inline constexpr SaveValueType SaveValueTypeOf<double> = SaveValueType::Double;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::vector<bool>> = SaveValueType::BoolArray;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::vector<std::int32_t>> =
    SaveValueType::Int32Array;
template <>
inline constexpr SaveValueType SaveValueTypeOf<std::vector<float>> = SaveValueType::FloatArray;

[[nodiscard]] SaveValueType TypeOf(const SaveValue& value);
[[nodiscard]] bool IsArray(SaveValueType type);

/// The stable spelling used in save files and messages: "bool", "int32", "uint32", "uint8",
/// "float32", "float64", "bool[]", "int32[]", "float32[]"; "none" for no value.
[[nodiscard]] std::string_view TypeName(SaveValueType type);
/// The inverse of TypeName; nullopt for an unknown spelling.
[[nodiscard]] std::optional<SaveValueType> ParseSaveValueType(std::string_view name);

/// The zero value of a type: false, 0, or an empty array.
[[nodiscard]] SaveValue ZeroValue(SaveValueType type);

/// Converts a declared default to a field's type. A value that already has the type is
/// returned unchanged; an integer becomes any numeric type whose range holds it (a float type
/// takes the nearest float); a 32-bit float widens to 64 bits. Anything else: nullopt.
[[nodiscard]] std::optional<SaveValue> ConvertTo(const SaveValue& value, SaveValueType type);

/// Readable text of a value: "true", "42", "0.5", "[1, 0, 0]"; "null" for no value. Floats are
/// written in their shortest exact form, so 1.4e-45 stays distinguishable from 0.
[[nodiscard]] std::string ToText(const SaveValue& value);

}  // namespace Trellis
