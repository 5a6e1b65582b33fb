#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

/// Thrown by ParseJsonWithin for text nested deeper than its cap.
class JsonTooDeep : public std::runtime_error {
public:
    explicit JsonTooDeep(int maxDepth);
};

/// The byte offset of the first `[` or `{` that opens a level deeper than `maxDepth` (1 is a
/// flat array or object), if there is one. One linear pass that skips strings; it does not
/// check the syntax.
[[nodiscard]] std::optional<std::size_t> FindTooDeep(std::string_view text, int maxDepth);

/// Parses JSON nested at most `maxDepth` deep. The depth is checked by FindTooDeep before the
/// library's (iterative) parser builds the value, so the cost stays linear in the size: a
/// million siblings cost what their bytes cost, and a deep value is refused before anything
/// could recurse over it. Throws JsonTooDeep, or nlohmann::json::parse_error for bad syntax.
[[nodiscard]] nlohmann::json ParseJsonWithin(std::string_view text, int maxDepth);

/// A value as a warning line shows it: a scalar as JSON, cut to `maxChars` with "..."; an array
/// or object by its size alone ("an array of 3 values"), so that printing never recurses.
[[nodiscard]] std::string PreviewJson(const nlohmann::json& value, std::size_t maxChars = 64);

}  // namespace Platform
