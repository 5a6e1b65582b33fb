#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Trellis::Extension {

/// Short texts for numbers on screen: below a thousand a value is shown in full; above, it is
/// divided by a power of a thousand and carries a suffix (K, M, B, T, then AA, BB, CC, DD, EE),
/// with two, one or no decimals so that it shows at most three integer digits. 1234 is "1.23K",
/// 12345 "12.3K", 123456 "123K".
///
/// The magnitude (Significance) is chosen from the unrounded value, so rounding may carry a value
/// over a boundary without changing its suffix: 999.5 is "1000", 999999 is "1000K". Rounding is
/// half away from zero on the value's decimal digits (a double taken to 15 significant digits,
/// a float to 7, an int exactly). The decimal separator is always a point; a negative value gets
/// a leading minus sign.
///
/// Values the tables do not reach have a text of their own rather than no text: 10^30 and more
/// use the largest suffix's form (10^30 is "1000EE"), infinity is "∞" (or "-∞") and
/// not-a-number is "NaN". Stateless; the tables are constant, so any thread may call it.
class Formatter {
public:
    enum class Variance : std::int32_t {
        /// Values below a thousand are whole numbers.
        A = 0,
        /// Values below a thousand keep up to two decimals (7 is "7.00", 12.345 is "12.3").
        B = 1,
    };

    /// Magnitudes the tables cover: index i serves 10^i up to 10^(i+1).
    static constexpr int kMagnitudes = 30;
    using FormatTable = std::array<std::string_view, kMagnitudes>;

    /// The format of each magnitude, in a small custom numeric notation: "0" or "#" (an integer
    /// digit is forced, or not), one comma per division by 1000, the point, one "0" per decimal,
    /// then a literal suffix.
    static constexpr FormatTable _formatterVarianceA{
        "0.",
        "0.",
        "0.",
        "#,.00K",
        "#,.0K",
        "#,.K",
        "#,,.00M",
        "#,,.0M",
        "#,,.M",
        "#,,,.00B",
        "#,,,.0B",
        "#,,,.B",
        "#,,,,.0T",
        "#,,,,.00T",
        "#,,,,.T",
        "#,,,,,.0AA",
        "#,,,,,.0AA",
        "#,,,,,.AA",
        "#,,,,,,.0BB",
        "#,,,,,,.0BB",
        "#,,,,,,.BB",
        "#,,,,,,,.0CC",
        "#,,,,,,,.0CC",
        "#,,,,,,,.CC",
        "#,,,,,,,,.0DD",
        "#,,,,,,,,.0DD",
        "#,,,,,,,,.DD",
        "#,,,,,,,,,.0EE",
        "#,,,,,,,,,.0EE",
        "#,,,,,,,,,.EE",
    };
    static constexpr FormatTable _formatterVarianceB{
        "0.00",           "0.0",           "0.",           "#,.00K",
        "#,.0K",          "#,.K",          "#,,.00M",      "#,,.0M",
        "#,,.M",          "#,,,.00B",      "#,,,.0B",      "#,,,.B",
        "#,,,,.00T",      "#,,,,.0T",      "#,,,,.T",      "#,,,,,.00AA",
        "#,,,,,.0AA",     "#,,,,,.AA",     "#,,,,,,.00BB", "#,,,,,,.0BB",
        "#,,,,,,.BB",     "#,,,,,,,.00CC", "#,,,,,,,.0CC", "#,,,,,,,.CC",
        "#,,,,,,,,.00DD", "#,,,,,,,,.0DD", "#,,,,,,,,.DD", "#,,,,,,,,,.00EE",
        "#,,,,,,,,,.0EE", "#,,,,,,,,,.EE",
    };
    static inline const std::map<Variance, const FormatTable*> _varianceToFormatter{
        {Variance::A, &_formatterVarianceA},
        {Variance::B, &_formatterVarianceB},
    };

    Formatter() = delete;

    /// The magnitude index: the floor of log10(d), never below 0. Values below 1, zero, negative
    /// values and not-a-number give 0; positive infinity gives the smallest int (no table has it).
    [[nodiscard]] static int Significance(double d);

    /// `prefix`, the formatted `coin`, then `suffix`, with nothing between them. A Variance other
    /// than A and B throws std::out_of_range naming it.
    [[nodiscard]] static std::string Format(float coin, Variance variance,
                                            std::string_view prefix = {},
                                            std::string_view suffix = {});
    [[nodiscard]] static std::string Format(int coin, Variance variance,
                                            std::string_view prefix = {},
                                            std::string_view suffix = {});
    [[nodiscard]] static std::string Format(double coin, Variance variance,
                                            std::string_view prefix = {},
                                            std::string_view suffix = {});
};

}  // namespace Trellis::Extension
