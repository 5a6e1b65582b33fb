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

/// The system could not read the save file (an I/O error): the file itself may be sound, so it
/// is neither set aside nor written over.
class SaveReadError : public SaveError {
public:
    using SaveError::SaveError;
};

}  // namespace Trellis
