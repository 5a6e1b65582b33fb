#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

/// The replacement character, given for every malformed UTF-8 sequence.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes the code point that starts at `index` and moves `index` past it. Overlong forms,
/// surrogates, values above U+10FFFF and truncated or stray bytes give U+FFFD (consuming one
/// byte), so every input decodes without loss of the text that follows.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);

}  // namespace Platform
