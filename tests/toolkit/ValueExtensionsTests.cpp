/*
 * Checks the value helpers for vectors, numbers, equality and colours with fixed inputs and worked
 * results, without a scene. Results that go through trigonometry, normalising or colour conversion
 * are compared within a tolerance by the ExpectNear overloads, and plain component copies are
 * compared exactly. The colour setters share one table of cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/ColorExtensions.h"
#include "toolkit/NumberExtensions.h"
#include "toolkit/Vector2Extensions.h"
#include "toolkit/Vector3Extensions.h"

namespace Trellis::Extension {
namespace {

// An absolute margin per component. Exact comparison would fail on rounding: the cosine of 90
// degrees in floats is a tiny number, not zero.
constexpr float kTolerance = 1e-5f;

void ExpectNear(glm::vec2 actual, glm::vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

void ExpectNear(const Platform::Color& actual, const Platform::Color& expected) {
    // Runs over all four channels, so an unexpected alpha fails as well.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << "channel " << i;
    }
}

TEST(VectorExtensions, RotateTurnsCounterClockwise) {
    ExpectNear(Vector2Extensions::Rotate({1, 0}, 90), {0, 1});
    // A quarter turn maps (x, y) to (-y, x), so (0, 2) becomes (-2, 0). The angle is in degrees.
    ExpectNear(Vector2Extensions::Rotate({0, 2}, 90), {-2, 0});
    ExpectNear(Vector2Extensions::Rotate({3, -4}, 0), {3, -4});
}

TEST(VectorExtensions, TopDownAndBackDropTheHeight) {
    // The flat y becomes the depth z with height 0. On the way back the height 5 is lost.
    EXPECT_EQ(Vector2Extensions::TopDown({2, 3}), glm::vec3(2, 0, 3));
    EXPECT_EQ(Vector3Extensions::FromTopDown({2, 5, 3}), glm::vec2(2, 3));
}

TEST(VectorExtensions, RemapMagnitudeKeepsTheDirectionAndDoesNotClamp) {
    // (3, 4) has length 5, which is halfway through 0 to 10 and so maps to 0.5; the direction
    // (0.6, 0.8) times 0.5 gives (0.3, 0.4).
    ExpectNear(Vector2Extensions::RemapMagnitude({3, 4}, 0, 10, 0, 1), {0.3f, 0.4f});
    ExpectNear(Vector2Extensions::RemapMagnitude({3, 4}, 0, 1, 0, 2), {6, 8});
    // Length 2 lies one full range below 4 to 6 and maps to -1, which turns the vector round.
    ExpectNear(Vector2Extensions::RemapMagnitude({0, 2}, 4, 6, 0, 1), {0, -1});
    // The length alone would map to about 6, but a vector this short gives no usable direction, so
    // zero is expected.
    ExpectNear(Vector2Extensions::RemapMagnitude({0.000001f, 0}, -5, 5, 3, 9), {0, 0});
}

TEST(VectorExtensions, SetChangesTheCallersVectorAndAsCopies) {
    glm::vec2 flat{1, 2};
    EXPECT_EQ(Vector2Extensions::AsX(flat, 9), glm::vec2(9, 2));
    EXPECT_EQ(flat, glm::vec2(1, 2));
    EXPECT_EQ(Vector2Extensions::SetY(flat, 7), glm::vec2(1, 7));
    EXPECT_EQ(flat, glm::vec2(1, 7));

    glm::vec3 space{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::AsZ(space, 9), glm::vec3(1, 2, 9));
    EXPECT_EQ(space, glm::vec3(1, 2, 3));
    Vector3Extensions::SetX(space, 4);
    Vector3Extensions::SetY(space, 5);
    EXPECT_EQ(Vector3Extensions::SetZ(space, 6), glm::vec3(4, 5, 6));
    EXPECT_EQ(space, glm::vec3(4, 5, 6));
}

TEST(NumberExtensions, RemapIsLinearAndUnclampedAndApproximatelyCountsEquality) {
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(5, 0, 10, 100, 200), 150);
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(15, 0, 10, 100, 200), 250);
    // The target range runs downwards: -2 is halfway from -4 to 0, and halfway from 10 to 0 is 5.
    EXPECT_FLOAT_EQ(FloatExtensions::Remap(-2, -4, 0, 10, 0), 5);
    // 1, 1.5 and 0.5 are exact in binary, so this really tests that a difference equal to the
    // tolerance counts.
    EXPECT_TRUE(FloatExtensions::Approximately(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(FloatExtensions::Approximately(1.0f, 1.5f, 0.49f));
    EXPECT_TRUE(FloatExtensions::Approximately(-3.0f, -3.0f, 0.0f));
}

TEST(NumberExtensions, IntegerComparisonsAtTheBoundary) {
    EXPECT_FALSE(IntegerExtensions::LessThan(2, 2));
    EXPECT_TRUE(IntegerExtensions::LessThanOrEqual(2, 2));
    EXPECT_FALSE(IntegerExtensions::GreaterThan(2, 2));
    EXPECT_TRUE(IntegerExtensions::GreaterThanOrEqual(2, 2));
    EXPECT_TRUE(IntegerExtensions::LessThan(1, 2));
    EXPECT_TRUE(IntegerExtensions::GreaterThan(3, 2));
}

// Equal by value though two distinct objects: NotEquals asks the type, not identity.
struct Money {
    explicit Money(int value) : cents(value) {}
    virtual ~Money() = default;
    int cents;
    virtual bool operator==(const Money& other) const { return cents == other.cents; }
};

TEST(ObjectExtensions, NotEqualsNegatesTheTypesOwnEquality) {
    const Money a{100};
    const Money b{100};
    const Money c{5};
    EXPECT_FALSE(ObjectExtensions::NotEquals(a, b));
    EXPECT_TRUE(ObjectExtensions::NotEquals(a, c));
}

TEST(ColorExtensions, HsvSettersConvertBackOpaque) {
    struct Case {
        const char* what;
        Platform::Color before;
        // A plain function pointer lets one table drive the hue, saturation and value setters.
        void (*set)(Platform::Color&, float);
        float value;
        Platform::Color after;
    };
    // Alpha ends at 1 even where it began at 0.5 or 0.2. Halving the saturation of red keeps its
    // value 1 and lifts the other channels to 1 * (1 - 0.5) = 0.5.
    const std::vector<Case> cases{
        {"hue of half-transparent red to a third",
         {1, 0, 0, 0.5f},
         ColorExtensions::SetHue,
         1.0f / 3.0f,
         {0, 1, 0, 1}},
        {"hue of red to two thirds",
         {1, 0, 0, 1},
         ColorExtensions::SetHue,
         2.0f / 3.0f,
         {0, 0, 1, 1}},
        {"saturation of red to a half",
         {1, 0, 0, 0.2f},
         ColorExtensions::SetSaturation,
         0.5f,
         {1, 0.5f, 0.5f, 1}},
        {"value of yellow to a half",
         {1, 1, 0, 1},
         ColorExtensions::SetValue,
         0.5f,
         {0.5f, 0.5f, 0, 1}},
        {"value above one is not clamped",
         {0, 0.5f, 0.5f, 1},
         ColorExtensions::SetValue,
         2.0f,
         {0, 2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setters write in place and the cases are const, so each works on a copy.
        Platform::Color color = c.before;
        c.set(color, c.value);
        ExpectNear(color, c.after);
    }
}

TEST(ColorExtensions, SetAlphaChangesTheAlphaOnly) {
    Platform::Color color{0.2f, 0.4f, 0.6f, 1.0f};
    ColorExtensions::SetAlpha(color, 0.25f);
    ExpectNear(color, {0.2f, 0.4f, 0.6f, 0.25f});
}

}  // namespace
}  // namespace Trellis::Extension
