// The symbols of GameMeshes::Glyph: outlines drawn in a unit square with +y at the top, then fitted
// and extruded. Shapes are chosen to read apart at a glance in grey: each has its own
// silhouette, not just its own size.
#include "game/looks/GameMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace Brewline::GameMeshes {
namespace {

using Platform::Mesh;

using Outline = std::vector<glm::vec2>;
using Outlines = std::vector<Outline>;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kThickness = 0.2f;
// Points on a full circle: a symbol is a few dozen pixels across on a phone, where 24 points stay
// within a fifth of a pixel of the circle.
constexpr int kRound = 24;

glm::vec2 Polar(float radius, float angle) {
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Points on the arc of `radius` about `centre` from angle `from` to `to` (radians, either way).
Outline Arc(glm::vec2 centre, float radius, float from, float to, int steps) {
    Outline points;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(centre + Polar(radius, from + (to - from) * t));
    }
    return points;
}

Outline Circle(glm::vec2 centre, float radius) {
    Outline points = Arc(centre, radius, 0.0f, 2.0f * kPi, kRound);
    points.pop_back();  // the last point repeats the first
    return points;
}

// A closed curve r(angle) about the origin.
template <typename Radius>
Outline PolarCurve(int steps, Radius radius) {
    Outline points;
    for (int i = 0; i < steps; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(steps) * 2.0f * kPi;
        points.push_back(Polar(radius(angle), angle + 0.5f * kPi));
    }
    return points;
}

Outline StarPoints(int points, float inner) {
    Outline star;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(points) * kPi + 0.5f * kPi;
        star.push_back(Polar(i % 2 == 0 ? 0.5f : 0.5f * inner, angle));
    }
    return star;
}

// A bar of `length` and `width` through `centre`, turned by `angle`.
Outline Bar(glm::vec2 centre, float length, float width, float angle) {
    const glm::vec2 along = Polar(0.5f * length, angle);
    const glm::vec2 across = Polar(0.5f * width, angle + 0.5f * kPi);
    return {centre - along - across, centre + along - across, centre + along + across,
            centre - along + across};
}

// The band between two arcs about one centre, from angle `from` to `to`.
Outline ArcBand(glm::vec2 centre, float outer, float inner, float from, float to) {
    Outline band = Arc(centre, outer, from, to, kRound / 2);
    const Outline back = Arc(centre, inner, to, from, kRound / 2);
    band.insert(band.end(), back.begin(), back.end());
    return band;
}

Outline Turned(Outline outline, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (glm::vec2& p : outline) {
        p = {c * p.x - s * p.y, s * p.x + c * p.y};
    }
    return outline;
}

Outlines Heart() {
    Outline heart;
    for (int i = 0; i < kRound; ++i) {
        const float t = static_cast<float>(i) / kRound * 2.0f * kPi;
        const float s = std::sin(t);
        heart.push_back({16.0f * s * s * s, 13.0f * std::cos(t) - 5.0f * std::cos(2.0f * t) -
                                                2.0f * std::cos(3.0f * t) - std::cos(4.0f * t)});
    }
    return {heart};
}

Outlines Drop() {
    Outline drop;
    for (int i = 0; i < kRound; ++i) {
        const float t = static_cast<float>(i) / kRound * 2.0f * kPi;
        const float half = std::sin(0.5f * t);
        drop.push_back({0.6f * std::sin(t) * half * half, std::cos(t)});
    }
    return {drop};
}

// The pointed lens of two circle arcs (a leaf or a lemon), laid diagonally.
Outlines Leaf() {
    constexpr float kRadius = 0.625f;
    constexpr float kOffset = 0.375f;  // centres off the axis: the lens is 0.5 thick
    const float tip = std::asin(0.5f / kRadius);
    Outline lens = Arc({0.0f, -kOffset}, kRadius, 0.5f * kPi - tip, 0.5f * kPi + tip, kRound / 2);
    const Outline lower =
        Arc({0.0f, kOffset}, kRadius, -0.5f * kPi - tip, -0.5f * kPi + tip, kRound / 2);
    lens.pop_back();
    lens.insert(lens.end(), lower.begin(), lower.end() - 1);
    return {Turned(lens, 0.25f * kPi), Bar({0.3f, -0.3f}, 0.35f, 0.07f, -0.25f * kPi)};
}

Outlines Lemon() {
    Outline lemon = PolarCurve(kRound, [](float angle) {
        // An ellipse across with a small nub at each end.
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const float ellipse = 1.0f / std::sqrt(s * s / 0.25f + c * c / 0.14f);
        return ellipse + 0.12f * std::pow(std::abs(s), 12.0f);
    });
    return {lemon};
}

Outlines Crescent() {
    // Outer circle through its left side; the inner circle passes through the outer arc's ends.
    const glm::vec2 innerCentre(0.18f, 0.0f);
    const glm::vec2 top = Polar(0.5f, kPi / 3.0f);
    const float innerRadius = glm::length(top - innerCentre);
    const float innerAngle = std::atan2(top.y, top.x - innerCentre.x);
    Outline moon = Arc({0.0f, 0.0f}, 0.5f, kPi / 3.0f, 5.0f * kPi / 3.0f, kRound);
    const Outline inner =
        Arc(innerCentre, innerRadius, -innerAngle, -2.0f * kPi + innerAngle, kRound);
    moon.insert(moon.end(), inner.begin() + 1, inner.end() - 1);
    return {moon};
}

Outlines Bolt() {
    return {{{0.12f, 0.5f},
             {-0.3f, -0.05f},
             {-0.02f, -0.05f},
             {-0.14f, -0.5f},
             {0.3f, 0.1f},
             {0.02f, 0.1f}}};
}

Outlines Rainbow() {
    return {ArcBand({0.0f, -0.25f}, 0.5f, 0.22f, 0.0f, kPi)};
}

Outlines Snowflake() {
    Outlines flake;
    for (int i = 0; i < 3; ++i) {
        flake.push_back(Bar({0.0f, 0.0f}, 1.0f, 0.13f, static_cast<float>(i) * kPi / 3.0f));
    }
    // Little chevrons near the tips of each arm.
    for (int i = 0; i < 6; ++i) {
        const float arm = static_cast<float>(i) * kPi / 3.0f;
        const glm::vec2 at = Polar(0.3f, arm);
        flake.push_back(Bar(at, 0.28f, 0.1f, arm + kPi / 3.0f));
        flake.push_back(Bar(at, 0.28f, 0.1f, arm - kPi / 3.0f));
    }
    return flake;
}

Outlines Flower() {
    Outline flower = PolarCurve(kRound * 2, [](float angle) {
        return 0.5f * (0.45f + 0.55f * std::abs(std::cos(2.5f * angle)));
    });
    return {flower};
}

Outlines Sun() {
    Outlines sun{Circle({0.0f, 0.0f}, 0.27f)};
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) / 8.0f * 2.0f * kPi;
        sun.push_back(
            {Polar(0.5f, angle), Polar(0.33f, angle + 0.22f), Polar(0.33f, angle - 0.22f)});
    }
    return sun;
}

Outlines Cloud() {
    return {{{-0.5f, -0.25f}, {0.5f, -0.25f}, {0.5f, -0.02f}, {-0.5f, -0.02f}},
            Circle({-0.27f, -0.04f}, 0.21f),
            Circle({0.05f, 0.1f}, 0.3f),
            Circle({0.3f, -0.05f}, 0.2f)};
}

Outlines Bubbles() {
    return {Circle({-0.22f, -0.22f}, 0.27f), Circle({0.28f, -0.05f}, 0.2f),
            Circle({-0.05f, 0.33f}, 0.16f)};
}

// A coffee bean: an ellipse split by a slit.
Outlines Bean() {
    constexpr float kGap = 0.05f;
    auto half = [](float side) {
        Outline part;
        constexpr int kHalfRound = kRound / 2;
        for (int i = 0; i <= kHalfRound; ++i) {
            const float t = -0.5f * kPi + static_cast<float>(i) / kHalfRound * kPi;
            part.push_back({side * (kGap + 0.32f * std::cos(t)), 0.5f * std::sin(t)});
        }
        return Turned(part, -0.5f);
    };
    return {half(1.0f), half(-1.0f)};
}

Outlines Diamond() {
    return {{{0.0f, 0.5f}, {-0.36f, 0.0f}, {0.0f, -0.5f}, {0.36f, 0.0f}}};
}

Outlines Cube() {
    // An ice cube seen corner-on: a hexagon with its three visible faces parted.
    Outlines cube;
    for (int i = 0; i < 3; ++i) {
        const float a = static_cast<float>(i) * 2.0f * kPi / 3.0f + 0.5f * kPi;
        const glm::vec2 gap = Polar(0.035f, a + kPi / 3.0f);
        cube.push_back({gap, gap + Polar(0.5f, a), gap + Polar(0.5f, a + kPi / 3.0f),
                        gap + Polar(0.5f, a + 2.0f * kPi / 3.0f)});
    }
    return cube;
}

Outlines Triangle() {
    // Pointing down, as a strawberry does.
    return {{{-0.5f, 0.4f}, {0.5f, 0.4f}, {0.0f, -0.5f}}};
}

Outlines Cross() {
    return {Bar({0.0f, 0.0f}, 1.0f, 0.34f, 0.0f), Bar({0.0f, 0.0f}, 1.0f, 0.34f, 0.5f * kPi)};
}

Outlines Clover() {
    return {Circle({0.0f, 0.22f}, 0.22f), Circle({-0.22f, 0.0f}, 0.22f),
            Circle({0.22f, 0.0f}, 0.22f), Circle({0.0f, -0.22f}, 0.22f)};
}

Outlines Question() {
    return {ArcBand({0.0f, 0.2f}, 0.3f, 0.14f, -0.5f * kPi, kPi),
            Bar({0.0f, -0.13f}, 0.22f, 0.16f, 0.5f * kPi), Circle({0.0f, -0.4f}, 0.1f)};
}

// Scales and moves the outlines so that their bounds fill the unit square's larger side.
Outlines Fitted(Outlines outlines) {
    glm::vec2 low(1e9f);
    glm::vec2 high(-1e9f);
    for (const Outline& outline : outlines) {
        for (const glm::vec2& p : outline) {
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
    const glm::vec2 centre = 0.5f * (low + high);
    const float scale = 1.0f / std::max(high.x - low.x, high.y - low.y);
    for (Outline& outline : outlines) {
        for (glm::vec2& p : outline) {
            p = (p - centre) * scale;
        }
    }
    return outlines;
}

using Shape = Outlines (*)();

constexpr std::array<std::pair<std::string_view, Shape>, 21> kGlyphs{{
    {"Bean", Bean},
    {"Heart", Heart},
    {"Diamond", Diamond},
    {"Drop", Drop},
    {"Flower", Flower},
    {"Crescent", Crescent},
    {"Rainbow", Rainbow},
    {"Triangle", Triangle},
    {"Cube", Cube},
    {"Snowflake", Snowflake},
    {"Leaf", Leaf},
    {"Cloud", Cloud},
    {"Bubbles", Bubbles},
    {"Star", [] { return Outlines{StarPoints(5, 0.45f)}; }},
    {"Lemon", Lemon},
    {"Bolt", Bolt},
    {"Sun", Sun},
    {"Cross", Cross},
    {"Clover", Clover},
    {"Question", Question},
    {"Burst", [] { return Outlines{StarPoints(12, 0.7f)}; }},
}};

}  // namespace

std::span<const std::string_view> GlyphNames() {
    static const auto names = [] {
        std::array<std::string_view, kGlyphs.size()> list{};
        std::transform(kGlyphs.begin(), kGlyphs.end(), list.begin(),
                       [](const auto& glyph) { return glyph.first; });
        return list;
    }();
    return names;
}

std::shared_ptr<const Mesh> Glyph(std::string_view name) {
    static std::map<std::string_view, std::shared_ptr<const Mesh>> built;
    // Content is read on loading threads too.
    static std::mutex builtMutex;
    const std::scoped_lock lock(builtMutex);
    for (const auto& [glyphName, shape] : kGlyphs) {
        if (glyphName == name) {
            auto& mesh = built[glyphName];
            if (!mesh) {
                const Outlines outlines = Fitted(shape());
                mesh = Platform::Meshes::Extrusion("Glyph/" + std::string(glyphName), outlines,
                                                   kThickness);
            }
            return mesh;
        }
    }
    return nullptr;
}

}  // namespace Brewline::GameMeshes
