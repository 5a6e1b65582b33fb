/*
 * Moves values between a registered static, known only by address and type tag, and the SaveValue
 * variant. Read, ReadInto and Write visit a variant to recover the C++ type and cast the address
 * to it, so tag and address must describe the same static.
 */
#include "save/SaveField.h"

#include <type_traits>

#include "save/SaveError.h"

namespace Trellis {
namespace {

constexpr std::string_view kScope = "::";

}  // namespace

std::string_view SaveField::DeclaringTypeName() const {
    const std::string_view name = _owner.qualifiedName;
    // For "Trellis::Core::FrameWork" the last "::" is at 13, so the name starts at 15. A name
    // without a scope is returned whole.
    const auto scope = name.rfind(kScope);
    return scope == std::string_view::npos ? name : name.substr(scope + kScope.size());
}

std::string_view SaveField::DeclaringNamespace() const {
    const std::string_view name = _owner.qualifiedName;
    const auto scope = name.rfind(kScope);
    // An owner outside any namespace gives an empty text, which fails the namespace test for
    // persisted fields.
    return scope == std::string_view::npos ? std::string_view{} : name.substr(0, scope);
}

std::string SaveField::QualifiedName() const {
    return _owner.qualifiedName + "." + _field.name;
}

SaveValue SaveField::Read() const {
    // The zero value carries the field's C++ type; visiting it reaches the static with that type.
    return std::visit(
        [this](const auto& zero) -> SaveValue {
            using T = std::decay_t<decltype(zero)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return zero;
            } else {
                return *static_cast<const T*>(_field.address);
            }
        },
        ZeroValue(_field.type));
}

void SaveField::ReadInto(SaveValue& into) const {
    std::visit(
        [this, &into](const auto& zero) {
            using T = std::decay_t<decltype(zero)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                into = zero;
            } else if (T* held = std::get_if<T>(&into)) {
                *held = *static_cast<const T*>(_field.address);
            } else {
                into = *static_cast<const T*>(_field.address);
            }
        },
        ZeroValue(_field.type));
}

void SaveField::Write(const SaveValue& value) const {
    // The cast below relies on this check: past it, the type held by the value is the type of the
    // static. A mismatch throws before the field is touched.
    if (TypeOf(value) != _field.type) {
        throw SaveError("cannot assign a " + std::string(TypeName(TypeOf(value))) + " value to " +
                        QualifiedName() + ", which is " + std::string(TypeName(_field.type)));
    }
    std::visit(
        [this](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            if constexpr (!std::is_same_v<T, std::monostate>) {
                *static_cast<T*>(_field.address) = held;
            }
        },
        value);
}

}  // namespace Trellis
