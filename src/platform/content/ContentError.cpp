/*
 * Builds the one-line what() text of a content error in its two forms, by place in the JSON tree
 * or by line and column, and keeps the parts for the getters.
 */
#include "platform/content/ContentError.h"

#include <utility>

namespace Platform {
namespace {

std::string Describe(const std::string& file, const std::string& pointer,
                     const std::string& message) {
    return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
}

}  // namespace

// The base class is initialised first, so Describe reads the strings before the members below move
// them away.
ContentError::ContentError(std::string file, std::string pointer, std::string message)
    : std::runtime_error(Describe(file, pointer, message)),
      _file(std::move(file)),
      _pointer(std::move(pointer)),
      _message(std::move(message)) {}

ContentError::ContentError(std::string file, int line, int column, std::string message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                         message),
      _file(std::move(file)),
      _line(line),
      _column(column),
      _message(std::move(message)) {}

}  // namespace Platform
