#pragma once

#include <stdexcept>
#include <string>

namespace Trellis::Extension {

/// A required argument was null or empty; ParamName() names it as the operation's signature
/// does ("enumarable", "closest").
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& paramName)
        : std::invalid_argument("Value cannot be null. (Parameter '" + paramName + "')"),
          _paramName(paramName) {}

    [[nodiscard]] const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

/// A search over a sequence found no element that matched.
class NoMatchingElementError : public std::logic_error {
public:
    NoMatchingElementError() : std::logic_error("Sequence contains no matching element") {}
};

}  // namespace Trellis::Extension
