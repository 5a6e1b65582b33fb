/*
 * Builds the game's models in code and finds them by name. Cups and tumblers share one revolved
 * wall that differs in its measurements, the dome revolves a profile of its own, and slats are
 * stretched cubes. Find sends glyph names to Glyph and matches the others against a table of
 * makers with their default and least counts.
 */
#include "game/looks/GameMeshes.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/MeshBuilder.h"

namespace Brewline::GameMeshes {
namespace {

using Platform::Mesh;
using Platform::MeshBuilder;

// Sweeps a circle of radius 0.055 along half a ring of radius 0.2, adding 11 rows of 9 vertices
// and 80 quads to whatever the builder already holds.
void AppendCupHandle(MeshBuilder& builder) {
    constexpr float kMajor = 0.2f;
    constexpr float kMinor = 0.055f;
    constexpr int kAlong = 10;
    constexpr int kAround = 8;
    const glm::vec3 centre(0.43f, 0.02f, 0.0f);
    // Cup appends the body first, so the handle's indices have to start after its vertices.
    const std::uint32_t start = builder.VertexCount();
    for (int a = 0; a <= kAlong; ++a) {
        const float t = static_cast<float>(a) / kAlong;
        // Runs from -90 to 90 degrees: t = 0 points down, 0.5 points out along +x and 1 points up.
        const float phi = (t - 0.5f) * std::numbers::pi_v<float>;  // the outer half of a ring
        const glm::vec3 spine(std::cos(phi), std::sin(phi), 0.0f);
        // The last vertex of a row repeats the first one's place, so the texture coordinate can
        // reach 1 there instead of wrapping back to 0.
        for (int b = 0; b <= kAround; ++b) {
            const float theta = static_cast<float>(b) / kAround * 2.0f * std::numbers::pi_v<float>;
            const glm::vec3 normal = spine * std::cos(theta) + glm::vec3(0, 0, 1) * std::sin(theta);
            builder.Vertex(centre + spine * kMajor + normal * kMinor, normal,
                           {t, static_cast<float>(b) / kAround});
        }
    }
    const std::uint32_t row = kAround + 1;
    for (std::uint32_t a = 0; a < kAlong; ++a) {
        for (std::uint32_t b = 0; b < kAround; ++b) {
            // With rows of 9, a = 1 and b = 2 give start + 11, and the quad joins offsets 11, 12,
            // 21 and 20.
            const std::uint32_t i = start + a * row + b;
            builder.QuadFace(i, i + 1, i + row + 1, i + row);
        }
    }
}

// The revolved wall of an open cup: outside, rim, inside and the inner floor. Radii are outer
// radii; the wall leans out from `bottom` at y -0.5 to `top` at y 0.5.
struct OpenBody {
    float bottom;
    float top;
    float wall;
    // The height of the inner floor, not its thickness: -0.38 lies 0.12 above the base at -0.5.
    float floor;
};

void AppendOpenBody(MeshBuilder& builder, const OpenBody& body, int segments) {
    // The outward normal of a wall that leans out leans down.
    const glm::vec2 wallNormal = glm::normalize(glm::vec2(1.0f, -(body.top - body.bottom)));
    // The floor lies above the base, where the leaning wall is already wider, so its radius can
    // exceed bottom - wall a little. For Cup it is 0.33, inside an outer radius of about 0.37 at
    // that height; a value beyond the outer radius would push the floor through the wall.
    const float innerFoot = body.bottom - body.wall + 0.02f;
    // The profile runs from the base's centre out, up the outside, over the rim and down to the
    // floor's centre. At every sharp edge the point is given twice, with a normal for each side,
    // and `false` keeps the two from being joined.
    builder.Revolve({{0.0f, -0.5f, {0, -1}},
                     {body.bottom, -0.5f, {0, -1}},
                     {body.bottom, -0.5f, wallNormal, false},
                     {body.top, 0.5f, wallNormal},
                     {body.top, 0.5f, {0, 1}, false},
                     {body.top - body.wall, 0.5f, {0, 1}},
                     {body.top - body.wall, 0.5f, -wallNormal, false},
                     {innerFoot, body.floor, -wallNormal},
                     {innerFoot, body.floor, {0, 1}, false},
                     {0.0f, body.floor, {0, 1}}},
                    segments);
}

}  // namespace

std::shared_ptr<const Mesh> Cup(int segments) {
    MeshBuilder builder;
    AppendOpenBody(builder, {.bottom = 0.36f, .top = 0.45f, .wall = 0.05f, .floor = -0.38f},
                   segments);
    AppendCupHandle(builder);
    return builder.Build("Cup");
}

std::shared_ptr<const Mesh> Tumbler(int segments) {
    MeshBuilder builder;
    AppendOpenBody(builder, {.bottom = 0.34f, .top = 0.5f, .wall = 0.04f, .floor = -0.4f},
                   segments);
    return builder.Build("Tumbler");
}

std::shared_ptr<const Mesh> Dome(int segments, int rings) {
    std::vector<MeshBuilder::Ring> profile{{0.0f, 0.0f, {0, -1}}, {0.5f, 0.0f, {0, -1}}};
    Platform::AppendQuarterCircle(profile, 0.5f, 0.0f, rings, true);
    // Entries 0 and 1 are the flat base, so 2 is the first ring of the arc. Unjoined, it keeps the
    // edge between base and dome sharp; the index has to move if the base gains a ring.
    profile[2].joinPrevious = false;
    MeshBuilder builder;
    builder.Revolve(profile, segments);
    return builder.Build("Dome");
}

std::shared_ptr<const Mesh> Slats(int count) {
    constexpr glm::vec3 kSize(0.6f, 0.1f, 1.0f);
    MeshBuilder builder;
    for (int i = 0; i < count; ++i) {
        // Centres the row on x = 0 at steps of 1: four slats stand at -1.5, -0.5, 0.5 and 1.5.
        const glm::vec3 offset(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1), 0.0f,
                               0.0f);
        builder.CubeFaces(1, [&](const glm::vec3& p, const glm::vec3& faceNormal) {
            // The normal needs no correction, since scaling along the axes does not turn a cube's
            // faces.
            return std::pair{p * kSize + offset, faceNormal};
        });
    }
    return builder.Build("Slats");
}

std::shared_ptr<const Mesh> Find(std::string_view name) {
    constexpr std::string_view kGlyphPrefix = "Glyph/";
    // Checked before the table, with the prefix cut off: "Glyph/Heart" asks Glyph for "Heart".
    if (name.starts_with(kGlyphPrefix)) {
        return Glyph(name.substr(kGlyphPrefix.size()));
    }
    using Counts = std::array<int, 2>;
    // The least of 3 segments is the fewest that enclose a volume. Slats declares no counts and is
    // built with its default number.
    static constexpr Platform::Meshes::ShapeMaker kModels[] = {
        {.name = "Cup",
         .counts = 1,
         .defaults = {32, 0},
         .least = {3, 0},
         .make = [](Counts c) { return Cup(c[0]); }},
        {.name = "Tumbler",
         .counts = 1,
         .defaults = {32, 0},
         .least = {3, 0},
         .make = [](Counts c) { return Tumbler(c[0]); }},
        {.name = "Dome",
         .counts = 2,
         .defaults = {32, 8},
         .least = {3, 1},
         .make = [](Counts c) { return Dome(c[0], c[1]); }},
        {.name = "Slats", .make = [](Counts) { return Slats(); }},
    };
    return Platform::Meshes::FindShape(kModels, name);
}

}  // namespace Brewline::GameMeshes
