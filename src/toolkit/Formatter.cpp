/*
 * Turns a number into short text by picking a table entry from its magnitude, parsing that entry
 * into a Pattern and applying it to the number's decimal digits. Scaling and rounding work on the
 * digit string, so dividing by a thousand only shifts the decimal point and adds no binary error.
 * The Format overloads differ in how they get the digits; the float and double ones also answer
 * NaN and infinity before a magnitude is computed.
 */
#include "toolkit/Formatter.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace Trellis::Extension {
namespace {

// Digits past these limits are mostly binary noise: 0.1f widened to double is 0.10000000149, but
// at seven digits it reads 0.1000000.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;

// A number as decimal digits: |value| = 0.digits × 10^pointPosition.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int pointPosition = 0;
};

// The value taken to `significantDigits` digits first, as the rounding rule asks.
DecimalDigits DigitsOf(double value, int significantDigits) {
    char buffer[48];
    // "%e" prints one digit before the point, hence the precision of one less. At seven digits
    // 1234.5 gives "1.234500e+03", which becomes digits "1234500" and pointPosition 4.
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, std::fabs(value));
    DecimalDigits number;
    number.negative = value < 0.0;
    const char* exponent = buffer;
    for (; *exponent != 'e'; ++exponent) {
        if (*exponent != '.') {
            number.digits += *exponent;
        }
    }
    number.pointPosition = std::atoi(exponent + 1) + 1;
    return number;
}

DecimalDigits DigitsOf(int value) {
    // Widened first because negating the smallest int would overflow an int.
    const long long wide = value;
    std::string digits = std::to_string(wide < 0 ? -wide : wide);
    const auto length = static_cast<int>(digits.size());
    return {.negative = value < 0, .digits = std::move(digits), .pointPosition = length};
}

// One entry of the format tables, taken apart.
struct Pattern {
    bool forcesIntegerDigit = false;
    int thousands = 0;
    int decimals = 0;
    std::string_view suffix;
};

// Splits an entry from left to right: "#,,.00M" gives thousands 2, decimals 2 and suffix "M". The
// suffix is a view into `format`, so the entry's text must outlive the Pattern.
Pattern ParsePattern(std::string_view format) {
    assert((format.starts_with('0') || format.starts_with('#')) && format.find('.') != 0 &&
           "Formatter: a table entry must read [0#] commas . zeros suffix");
    Pattern pattern;
    pattern.forcesIntegerDigit = format.front() == '0';
    std::size_t at = 1;
    for (; at < format.size() && format[at] == ','; ++at) {
        ++pattern.thousands;
    }
    ++at;  // the point
    for (; at < format.size() && format[at] == '0'; ++at) {
        ++pattern.decimals;
    }
    // An entry without a point, such as "0", leaves `at` beyond the end, where substr would throw;
    // the clamp yields an empty suffix.
    pattern.suffix = format.substr(std::min(at, format.size()));
    return pattern;
}

// Adds one to the last digit and carries leftwards: "1299" becomes "1300" and "999" becomes
// "1000". An empty string becomes "1", which is how 0.5 rounds to 1 with no decimals.
void Increment(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of round(0.digits × 10^kept), half away from zero (the sign is kept apart).
std::string RoundedDigits(const std::string& digits, int kept) {
    // The value is below a tenth of the last shown place, so it rounds to zero: 0.04 with no
    // decimals has kept = -1.
    if (kept < 0) {
        return "0";
    }
    const auto keep = static_cast<std::size_t>(kept);
    std::string rounded = digits.substr(0, std::min(keep, digits.size()));
    rounded.append(keep > digits.size() ? keep - digits.size() : 0, '0');
    if (keep < digits.size() && digits[keep] >= '5') {
        Increment(rounded);
    }
    return rounded;
}

std::string Apply(const Pattern& pattern, const DecimalDigits& number) {
    // Counts the digits that survive: 12345 under "#,.0K" keeps 5 - 3 + 1 = 3, so "123" is later
    // split into "12" and "3".
    const int kept = number.pointPosition - 3 * pattern.thousands + pattern.decimals;
    std::string scaled = RoundedDigits(number.digits, kept);
    scaled.erase(0, std::min(scaled.find_first_not_of('0'), scaled.size()));
    const auto decimals = static_cast<std::size_t>(pattern.decimals);
    // Restores zeros after the point and keeps the subtraction below from wrapping: 0.05 with two
    // decimals arrives as "5" and becomes "05".
    if (scaled.size() < decimals) {
        scaled.insert(0, decimals - scaled.size(), '0');
    }
    std::string text = number.negative ? "-" : "";
    const std::string integer = scaled.substr(0, scaled.size() - decimals);
    text += integer.empty() && pattern.forcesIntegerDigit ? "0" : integer;
    if (decimals > 0) {
        text += '.';
        text += scaled.substr(scaled.size() - decimals);
    }
    text += pattern.suffix;
    return text;
}

const Formatter::FormatTable& TableOf(Formatter::Variance variance) {
    const auto found = Formatter::_varianceToFormatter.find(variance);
    if (found == Formatter::_varianceToFormatter.end()) {
        throw std::out_of_range("Formatter: no format table for Variance " +
                                std::to_string(static_cast<int>(variance)));
    }
    return *found->second;
}

// The largest suffix's form serves every value past the tables, so a huge balance still shows.
std::string FormatFinite(const Formatter::FormatTable& table, double magnitudeOf,
                         const DecimalDigits& number) {
    // Negative values have magnitude 0, so -1234 is not abbreviated and reads "-1234" under
    // Variance A. Only the top needs a clamp, since infinity, the one source of a negative index,
    // is handled in FormatFloating.
    const int magnitude =
        std::min(Formatter::Significance(magnitudeOf), Formatter::kMagnitudes - 1);
    return Apply(ParsePattern(table[static_cast<std::size_t>(magnitude)]), number);
}

std::string FormatFloating(const Formatter::FormatTable& table, double value,
                           int significantDigits) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0.0 ? "∞" : "-∞";
    }
    return FormatFinite(table, value, DigitsOf(value, significantDigits));
}

std::string Joined(std::string_view prefix, const std::string& number, std::string_view suffix) {
    std::string text;
    text.reserve(prefix.size() + number.size() + suffix.size());
    text.append(prefix).append(number).append(suffix);
    return text;
}

}  // namespace

int Formatter::Significance(double d) {
    if (std::isinf(d) && d > 0.0) {
        return INT_MIN;
    }
    // Written as a negation so that NaN, for which every comparison is false, also returns here
    // and never reaches log10.
    if (!(d >= 1.0)) {
        return 0;
    }
    return static_cast<int>(std::floor(std::log10(d)));
}

std::string Formatter::Format(float coin, Variance variance, std::string_view prefix,
                              std::string_view suffix) {
    return Joined(prefix, FormatFloating(TableOf(variance), coin, kFloatDigits), suffix);
}

std::string Formatter::Format(int coin, Variance variance, std::string_view prefix,
                              std::string_view suffix) {
    return Joined(prefix, FormatFinite(TableOf(variance), coin, DigitsOf(coin)), suffix);
}

std::string Formatter::Format(double coin, Variance variance, std::string_view prefix,
                              std::string_view suffix) {
    return Joined(prefix, FormatFloating(TableOf(variance), coin, kDoubleDigits), suffix);
}

}  // namespace Trellis::Extension
