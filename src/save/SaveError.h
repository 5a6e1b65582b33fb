#pragma once

#include <stdexcept>
#include <string>

namespace Trellis {

/// A save file that cannot be written, read, decoded or applied. The message names the file (or
/// the field) and what is wrong with it.
class SaveError : public std::runtime_error {
public:
    explicit SaveError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Trellis
