#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

/// The readable, namespace-qualified name of a type as the compiler spells it
/// ("Trellis::Core::FrameWork"); the mangled name if it cannot be demangled.
[[nodiscard]] std::string TypeNameOf(const std::type_info& type);

template <typename T>
[[nodiscard]] std::string TypeNameOf() {
    return TypeNameOf(typeid(T));
}

}  // namespace Platform
