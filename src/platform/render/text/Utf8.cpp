/*
 * Decodes one code point per call, taking the sequence length from the lead byte's high bits and
 * moving the caller's index past the continuation bytes only once the whole sequence has proved
 * valid.
 */
#include "platform/render/text/Utf8.h"

namespace Platform {

char32_t DecodeUtf8(std::string_view text, std::size_t& index) {
    // The index must lie inside the text, since this read is unchecked.
    const auto lead = static_cast<unsigned char>(text[index]);
    ++index;
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacementCharacter;  // a continuation byte or 0xF8.. with no lead
    }
    std::size_t i = index;
    for (int k = 0; k < length; ++k, ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kReplacementCharacter;
        }
        value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    // Bytes C0 AF carry 0x2F, below the two-byte minimum 0x80, so the overlong form is refused.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacementCharacter;
    }
    index = i;
    return value;
}

}  // namespace Platform
