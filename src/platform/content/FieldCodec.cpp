/*
 * Checks and converts single JSON values for the field codecs, and holds the small parts of
 * building and writing that are not templates. A Read call tests the JSON type first, then the
 * range or form, and reports trouble through Fail, which does not return. Names of objects,
 * components, templates, assets and enum values are handed to the FieldResolver together with the
 * input, so that its errors can carry the JSON pointer. Component slots read this way become live
 * pointers later, through BuildScope.
 */
#include "platform/content/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/content/detail/FieldResolver.h"

namespace Platform {
namespace {

// The library calls whole and fractional numbers alike "number", so 2.5 in an integer field gives
// "expected an integer, found number".
std::string Found(const nlohmann::json& value) {
    return std::string(", found ") + value.type_name();
}

// An empty text passes, so callers check the length themselves.
bool IsHexDigits(std::string_view text) {
    return text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

float HexChannel(std::string_view digits) {
    // The digits are copied because strtol needs a terminated string. Two digits give 0 to 255, so
    // "80" becomes 128 / 255, about 0.502.
    return static_cast<float>(std::strtol(std::string(digits).c_str(), nullptr, 16)) / 255.0f;
}

}  // namespace

void FieldInput::Fail(const std::string& message) const {
    // Callers use the value straight after their check, so control must not come back from here.
    _resolver->Fail(*this, message);
    std::abort();  // unreachable: the resolver throws
}

bool FieldInput::ReadBool() const {
    if (!_value->is_boolean()) {
        Fail("expected true or false" + Found(*_value));
    }
    return _value->get<bool>();
}

std::int64_t FieldInput::ReadInteger(std::int64_t min, std::int64_t max) const {
    // The JSON type decides, not the value: 2.0 is stored as a floating-point number and is
    // rejected.
    if (!_value->is_number_integer()) {
        Fail("expected an integer" + Found(*_value));
    }
    // The parser keeps non-negative integers as unsigned 64-bit values. Reading
    // 9223372036854775808 as signed would turn it negative, so it is caught first and fails even
    // when `max` is INT64_MAX.
    const bool tooLarge = _value->is_number_unsigned() &&
                          _value->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX);
    const std::int64_t value = tooLarge ? INT64_MAX : _value->get<std::int64_t>();
    if (tooLarge || value < min || value > max) {
        Fail("integer " + _value->dump() + " is out of range [" + std::to_string(min) + ", " +
             std::to_string(max) + "]");
    }
    return value;
}

double FieldInput::ReadNumber(double limit) const {
    if (!_value->is_number()) {
        Fail("expected a number" + Found(*_value));
    }
    const double value = _value->get<double>();
    // The finite test is needed besides the limit, because a comparison with NaN is false and
    // would let it through.
    if (!std::isfinite(value) || std::fabs(value) > limit) {
        Fail("number " + _value->dump() + " is out of range");
    }
    return value;
}

std::string FieldInput::ReadString() const {
    if (!_value->is_string()) {
        Fail("expected a string" + Found(*_value));
    }
    return _value->get<std::string>();
}

std::vector<float> FieldInput::ReadFloats(std::size_t count) const {
    if (!_value->is_array() || _value->size() != count) {
        // An array of the wrong length reports its size and any other value its type: [1, 2] for
        // three numbers gives "found 2".
        Fail("expected an array of " + std::to_string(count) + " numbers" +
             (_value->is_array() ? ", found " + std::to_string(_value->size()) : Found(*_value)));
    }
    std::vector<float> values;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Going through Element puts the index into the error's pointer. The float limit keeps the
        // narrowing cast in range.
        values.push_back(
            static_cast<float>(Element(i).ReadNumber(std::numeric_limits<float>::max())));
    }
    return values;
}

Color FieldInput::ReadColor() const {
    if (_value->is_string()) {
        const std::string text = _value->get<std::string>();
        // The view points into `text`, which must stay alive while the digits are used. An empty
        // text starts at 0, since substr(1) would throw on it.
        const std::string_view digits = std::string_view(text).substr(text.empty() ? 0 : 1);
        if (text.empty() || text[0] != '#' || (digits.size() != 6 && digits.size() != 8) ||
            !IsHexDigits(digits)) {
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
        }
        // Six digits leave alpha at 1, so "#FF8000" gives about (1, 0.502, 0, 1).
        return {HexChannel(digits.substr(0, 2)), HexChannel(digits.substr(2, 2)),
                HexChannel(digits.substr(4, 2)),
                digits.size() == 8 ? HexChannel(digits.substr(6, 2)) : 1.0f};
    }
    // The array form needs all four numbers, alpha included, and does not limit them to 0 to 1.
    const std::vector<float> c = ReadFloats(4);
    return {c[0], c[1], c[2], c[3]};
}

std::size_t FieldInput::ArraySize() const {
    if (!_value->is_array()) {
        Fail("expected an array" + Found(*_value));
    }
    return _value->size();
}

FieldInput FieldInput::Element(std::size_t index) const {
    // The index must be below the array's size, as the access is unchecked. The result points into
    // the same document and extends the pointer, for example from "/fields/sizes" to
    // "/fields/sizes/2".
    return {(*_value)[index], _pointer + "/" + std::to_string(index), *_resolver};
}

int FieldInput::ReadObjectReference() const {
    if (IsNull()) {
        return -1;
    }
    if (!_value->is_string()) {
        Fail("expected an object path or null" + Found(*_value));
    }
    return _resolver->ObjectNode(*this, _value->get_ref<const std::string&>());
}

ComponentSlot FieldInput::ReadComponentReference(const ComponentFilter& accepts) const {
    if (IsNull()) {
        return {};
    }
    // The order matters: the keys must be known to exist before the const lookups read them. The
    // size test rejects extra keys.
    const bool wellFormed = _value->is_object() && _value->size() == 2 &&
                            _value->contains("path") && _value->contains("type") &&
                            (*_value)["path"].is_string() && (*_value)["type"].is_string();
    if (!wellFormed) {
        Fail("expected a component reference {\"path\": \"...\", \"type\": \"...\"} or null");
    }
    return _resolver->ComponentAt(*this, (*_value)["path"].get_ref<const std::string&>(),
                                  (*_value)["type"].get_ref<const std::string&>(), accepts);
}

std::shared_ptr<const Template> FieldInput::ReadTemplate() const {
    if (IsNull()) {
        return nullptr;
    }
    if (!_value->is_string()) {
        Fail("expected a template file name or null" + Found(*_value));
    }
    return _resolver->TemplateNamed(*this, _value->get_ref<const std::string&>());
}

std::shared_ptr<void> FieldInput::ReadAsset(std::type_index kind) const {
    if (IsNull()) {
        return nullptr;
    }
    if (!_value->is_string()) {
        Fail("expected an asset name or null" + Found(*_value));
    }
    // The result is untyped and the codec casts it without a check, so `kind` must match the type
    // the caller casts to.
    return _resolver->AssetNamed(*this, kind, _value->get_ref<const std::string&>());
}

std::int64_t FieldInput::ReadEnum(std::type_index type) const {
    // Unlike the references above, an enum has no null form.
    if (!_value->is_string()) {
        Fail("expected an enum value name" + Found(*_value));
    }
    return _resolver->EnumValue(*this, type, _value->get_ref<const std::string&>());
}

Component* BuildScope::ComponentAt(const ComponentSlot& slot) const {
    SceneObject* object = Object(slot.node);
    // A null slot ends at the first test, and an index outside the component list gives null as
    // well. A node that is not negative must lie within the build.
    if (!object || slot.index < 0 ||
        static_cast<std::size_t>(slot.index) >= object->Components().size()) {
        return nullptr;
    }
    return object->Components()[static_cast<std::size_t>(slot.index)].get();
}

nlohmann::json FieldOutput::Float(float value) {
    if (value == 0.0f) {
        return 0.0;  // -0 reads back the same; a normal form writes it one way
    }
    // Through the shortest decimal form, so 0.1f is written "0.1", not 0.10000000149011612.
    char text[32];
    // The value must be passed as a float: the shortest digits for its double form would be the
    // long ones.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc{}) {
        return static_cast<double>(value);
    }
    *end = '\0';
    // strtod needs the terminator set above, as to_chars writes none. The double nearest to "0.1"
    // is then printed as 0.1 again.
    return std::strtod(text, nullptr);
}

}  // namespace Platform
