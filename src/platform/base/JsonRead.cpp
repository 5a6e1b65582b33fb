/*
 * Limits how deep JSON may nest before it is parsed, and renders values for short messages.
 * ParseJsonWithin hands the text to the library only after the scan in FindTooDeep has found
 * nothing.
 */
#include "platform/base/JsonRead.h"

namespace Platform {

JsonTooDeep::JsonTooDeep(int maxDepth)
    : std::runtime_error("JSON nested deeper than " + std::to_string(maxDepth) + " levels") {}

std::optional<std::size_t> FindTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // The byte after a backslash is skipped, so \" leaves the string open, while in \\"
            // the quote closes it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, the text [{ returns 1: the bracket raises depth to 1, the brace to
            // 2.
            if (++depth > maxDepth) {
                return at;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

nlohmann::json ParseJsonWithin(std::string_view text, int maxDepth) {
    if (FindTooDeep(text, maxDepth)) {
        throw JsonTooDeep(maxDepth);
    }
    return nlohmann::json::parse(text.begin(), text.end());
}

std::string PreviewJson(const nlohmann::json& value, std::size_t maxChars) {
    if (value.is_array()) {
        return "an array of " + std::to_string(value.size()) + " values";
    }
    if (value.is_object()) {
        return "an object of " + std::to_string(value.size()) + " keys";
    }
    // The replace handler substitutes invalid UTF-8; with the default one, dump would throw.
    std::string shown = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dots come on top of the cut: 64 gives at most 67 bytes.
    if (shown.size() > maxChars) {
        shown.resize(maxChars);
        shown += "...";
    }
    return shown;
}

}  // namespace Platform
