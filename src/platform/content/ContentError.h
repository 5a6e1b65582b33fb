#pragma once

#include <stdexcept>
#include <string>

namespace Platform {

/// Bad content: a missing file, a JSON syntax error, an unknown component type or field, a value
/// of the wrong type, an unknown enum value, asset or template, a dangling or ambiguous path, a
/// prefab cycle, input nested too deeply.
///
/// what() is one line: "FILE:LINE:COLUMN: MESSAGE" for syntax errors, "FILE: POINTER: MESSAGE"
/// otherwise, where POINTER is the JSON pointer of the offending value ("/objects/0/children/2").
/// When content fails to load or build, nothing of it is left in any scene.
class ContentError : public std::runtime_error {
public:
    /// `pointer` may be empty (the file as a whole).
    ContentError(std::string file, std::string pointer, std::string message);
    /// A syntax error at 1-based `line` and `column`.
    ContentError(std::string file, int line, int column, std::string message);

    /// The content-relative file name, as it was asked for ("prefabs/Cup.json").
    [[nodiscard]] const std::string& File() const { return _file; }
    /// JSON pointer of the offending value; empty for syntax errors and whole-file errors.
    [[nodiscard]] const std::string& Pointer() const { return _pointer; }
    /// 1-based position of a syntax error, else 0.
    [[nodiscard]] int Line() const { return _line; }
    [[nodiscard]] int Column() const { return _column; }
    /// The message without file and position.
    [[nodiscard]] const std::string& Message() const { return _message; }

private:
    std::string _file;
    std::string _pointer;
    int _line = 0;
    int _column = 0;
    std::string _message;
};

}  // namespace Platform
