/*
 * Pins down the text that Formatter makes of numbers in its two styles, through tables of values
 * and a few direct tests. Each table row runs as a test of its own via FormatterTable; the direct
 * tests cover prefix and suffix, float and int values, the significance of a number and an invalid
 * style. Expected texts are compared in full, so a changed decimal count or suffix fails.
 */
#include "toolkit/Formatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Trellis::Extension {
namespace {

using Variance = Formatter::Variance;

struct Case {
    double value;
    Variance variance;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show a failing row; without it
// a Case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.variance == Variance::A ? "A " : "B ") << c.value << " -> \"" << c.text << "\"";
}

class FormatterTable : public ::testing::TestWithParam<Case> {};

TEST_P(FormatterTable, FormatsTheDoubleAsTheTableSays) {
    EXPECT_EQ(Formatter::Format(GetParam().value, GetParam().variance), GetParam().text);
}

// The decimals depend on the size as well as on the digits before the point: 1.5e12 keeps one,
// 1.5e13 keeps two. 9999.6 is 9.9996 thousands, which two decimals round to 10.00. The negative
// number gets no suffix, and -1234.5 rounds away from zero.
INSTANTIATE_TEST_SUITE_P(
    StyleA, FormatterTable,
    ::testing::Values(Case{0, Variance::A, "0"}, Case{0.4, Variance::A, "0"},
                      Case{0.5, Variance::A, "1"}, Case{999, Variance::A, "999"},
                      // The suffix is chosen before rounding, so these carry over a boundary.
                      Case{999.5, Variance::A, "1000"}, Case{9999.6, Variance::A, "10.00K"},
                      Case{999999, Variance::A, "1000K"}, Case{1000, Variance::A, "1.00K"},
                      Case{1234, Variance::A, "1.23K"}, Case{12345, Variance::A, "12.3K"},
                      Case{123456, Variance::A, "123K"}, Case{1234567, Variance::A, "1.23M"},
                      Case{1.5e12, Variance::A, "1.5T"}, Case{1.5e13, Variance::A, "15.00T"},
                      Case{1.234e15, Variance::A, "1.2AA"}, Case{1.234e16, Variance::A, "12.3AA"},
                      Case{9.99e29, Variance::A, "999EE"}, Case{-1234.5, Variance::A, "-1235"}));

INSTANTIATE_TEST_SUITE_P(
    StyleB, FormatterTable,
    ::testing::Values(Case{0, Variance::B, "0.00"}, Case{7, Variance::B, "7.00"},
                      Case{12.345, Variance::B, "12.3"}, Case{999, Variance::B, "999"},
                      Case{1234, Variance::B, "1.23K"}, Case{1.5e12, Variance::B, "1.50T"},
                      Case{1.5e13, Variance::B, "15.0T"}, Case{1.234e15, Variance::B, "1.23AA"},
                      Case{-1234.5, Variance::B, "-1234.50"}));

// Past the tables: the largest suffix's form, never an exception out of a label's update.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheTables, FormatterTable,
    ::testing::Values(Case{1e30, Variance::A, "1000EE"}, Case{2.5e31, Variance::B, "25000EE"},
                      Case{std::numeric_limits<double>::infinity(), Variance::A, "∞"},
                      Case{-std::numeric_limits<double>::infinity(), Variance::B, "-∞"},
                      Case{std::nan(""), Variance::A, "NaN"}));

TEST(Formatter, PrefixAndSuffixSurroundTheNumberWithNothingBetween) {
    EXPECT_EQ(Formatter::Format(1234.0, Variance::A, "x", "<sprite=0>"), "x1.23K<sprite=0>");
    EXPECT_EQ(Formatter::Format(1234.0, Variance::A), "1.23K") << "missing ones count as empty";
}

TEST(Formatter, FloatAndIntFormatInTheirOwnPrecision) {
    EXPECT_EQ(Formatter::Format(1234, Variance::A), "1.23K");
    EXPECT_EQ(Formatter::Format(999999, Variance::A), "1000K");
    // INT_MIN has ten digits, more than a float's seven, so an int must not be formatted in float
    // precision.
    EXPECT_EQ(Formatter::Format(INT_MIN, Variance::A), "-2147483648");
    EXPECT_EQ(Formatter::Format(12.345f, Variance::B), "12.3");
    EXPECT_EQ(Formatter::Format(1.5e13f, Variance::A), "15.00T");
    // Rounding works on the decimal digits of the value's own precision: 2.675f is
    // 2.67499995... in binary, but 2.675000 to a float's 7 digits; the double 2.675 is
    // 2.67499999999999982..., but 2.67500000000000 to 15 digits.
    EXPECT_EQ(Formatter::Format(2.675f, Variance::B), "2.68");
    EXPECT_EQ(Formatter::Format(2.675, Variance::B), "2.68");
    EXPECT_EQ(Formatter::Format(std::numeric_limits<float>::infinity(), Variance::A), "∞");
}

TEST(Formatter, SignificanceIsTheFlooredLogNeverBelowZero) {
    EXPECT_EQ(Formatter::Significance(0.0), 0);
    EXPECT_EQ(Formatter::Significance(0.5), 0);
    // A negative number counts as having no size, which matches its missing suffix in the tables.
    EXPECT_EQ(Formatter::Significance(-5000.0), 0);
    EXPECT_EQ(Formatter::Significance(std::nan("")), 0);
    EXPECT_EQ(Formatter::Significance(999.0), 2);
    EXPECT_EQ(Formatter::Significance(1000.0), 3);
    EXPECT_EQ(Formatter::Significance(1e30), 30);
    // Infinity is the exception to the floor at zero.
    EXPECT_EQ(Formatter::Significance(std::numeric_limits<double>::infinity()), INT_MIN);
}

TEST(Formatter, AnUnknownVarianceIsAnErrorNamingIt) {
    // FAIL is reached when nothing is thrown; an exception of another type passes the catch and
    // fails the test too.
    try {
        (void)Formatter::Format(5.0, static_cast<Variance>(7));
        FAIL() << "expected std::out_of_range";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("Variance 7"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Trellis::Extension
