#include "game/looks/HudIcons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/ui/PicturePainter.h"

namespace Brewline::HudIcons {
namespace {

using Platform::Color;
using Platform::ColorFromBytes;
using Platform::Image;
using Platform::PicturePainter;
using Platform::ShapeDistance;
using namespace Platform::Shapes;

constexpr int kIconSize = 96;
constexpr float kOutline = 3.5f;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The side of the line through `a` and `b` on the left when looking from a to b is inside.
ShapeDistance LeftOf(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 normal = glm::normalize(glm::vec2(a.y - b.y, b.x - a.x));
    return [=](glm::vec2 p) { return -glm::dot(p - a, normal); };
}

// Corners counter-clockwise.
ShapeDistance Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return Intersect(Intersect(LeftOf(a, b), LeftOf(b, c)), LeftOf(c, a));
}

glm::vec2 OnCircle(glm::vec2 center, float radius, float degrees) {
    return center + radius * glm::vec2(std::cos(degrees * kDegrees), std::sin(degrees * kDegrees));
}

// A band round `center` swept counter-clockwise from `fromDegrees` to `toDegrees` (at most one
// turn), with an arrowhead at its end pointing on round the circle.
ShapeDistance CurlingArrow(glm::vec2 center, float radius, float thickness, float fromDegrees,
                           float toDegrees) {
    const ShapeDistance ring =
        Subtract(Circle(center, radius + thickness / 2), Circle(center, radius - thickness / 2));
    // The sweep as a union of wedges of less than half a turn, each the room between two rays.
    // They overlap, so no seam shows where one ends and the next begins.
    ShapeDistance sweep = nullptr;
    for (float start = fromDegrees; start < toDegrees; start += 120.0f) {
        const float end = std::min(start + 150.0f, toDegrees);
        const ShapeDistance wedge = Intersect(LeftOf(center, OnCircle(center, 1.0f, start)),
                                              LeftOf(OnCircle(center, 1.0f, end), center));
        sweep = sweep ? Union(sweep, wedge) : wedge;
    }
    const glm::vec2 tip = OnCircle(center, radius, toDegrees);
    const glm::vec2 outward = glm::normalize(tip - center);
    const glm::vec2 ahead(-outward.y, outward.x);
    const float half = thickness * 1.3f;
    const ShapeDistance head =
        Triangle(tip + outward * half, tip + ahead * thickness * 1.6f, tip - outward * half);
    return Union(Intersect(ring, sweep), head);
}

void Outlined(PicturePainter& painter, const ShapeDistance& shape, const Color& face) {
    painter.FillOutlined(shape, face, kOutline);
}

Image Rewind() {
    PicturePainter painter(kIconSize, kIconSize);
    Outlined(painter, CurlingArrow({52.0f, 40.0f}, 26.0f, 11.0f, -40.0f, 180.0f),
             ColorFromBytes(255, 214, 90));
    return painter.ToImage();
}

Image Restart() {
    PicturePainter painter(kIconSize, kIconSize);
    Outlined(painter, CurlingArrow(painter.Center(), 27.0f, 10.0f, 120.0f, 400.0f), Color(1.0f));
    return painter.ToImage();
}

Image BonusRow() {
    PicturePainter painter(kIconSize, kIconSize);
    for (const float x : {18.0f, 48.0f, 78.0f}) {
        Outlined(painter, RoundedBox({x, 30.0f}, {12.0f, 12.0f}, 5.0f),
                 ColorFromBytes(250, 240, 222));
        painter.Fill(Circle({x, 30.0f}, 6.0f), ColorFromBytes(215, 190, 160));
    }
    const glm::vec2 badge(68.0f, 68.0f);
    Outlined(painter, Circle(badge, 20.0f), ColorFromBytes(95, 200, 90));
    painter.Fill(Union(Capsule(badge - glm::vec2(10, 0), badge + glm::vec2(10, 0), 3.5f),
                       Capsule(badge - glm::vec2(0, 10), badge + glm::vec2(0, 10), 3.5f)),
                 Color(1.0f));
    return painter.ToImage();
}

Image Picker() {
    PicturePainter painter(kIconSize, kIconSize);
    const ShapeDistance cup = Union(RoundedBox({48.0f, 24.0f}, {11.0f, 14.0f}, 4.0f),
                                    RoundedBox({48.0f, 39.0f}, {14.0f, 3.0f}, 2.0f));
    Outlined(painter, cup, ColorFromBytes(170, 110, 70));
    const ShapeDistance stem = Capsule({48.0f, 92.0f}, {48.0f, 62.0f}, 4.0f);
    const ShapeDistance joint = Circle({48.0f, 60.0f}, 8.0f);
    const ShapeDistance left = Union(Capsule({44.0f, 57.0f}, {27.0f, 40.0f}, 4.0f),
                                     Capsule({27.0f, 40.0f}, {33.0f, 24.0f}, 4.0f));
    const ShapeDistance right = Union(Capsule({52.0f, 57.0f}, {69.0f, 40.0f}, 4.0f),
                                      Capsule({69.0f, 40.0f}, {63.0f, 24.0f}, 4.0f));
    Outlined(painter, Union(Union(stem, joint), Union(left, right)), ColorFromBytes(215, 222, 235));
    return painter.ToImage();
}

Image Trophy() {
    PicturePainter painter(kIconSize, kIconSize);
    const ShapeDistance bowl =
        Intersect(Circle({48.0f, 62.0f}, 26.0f), RoundedBox({48.0f, 62.0f}, {30.0f, 26.0f}, 0.0f));
    const ShapeDistance handles =
        Union(Subtract(Circle({24.0f, 66.0f}, 11.0f), Circle({24.0f, 66.0f}, 6.0f)),
              Subtract(Circle({72.0f, 66.0f}, 11.0f), Circle({72.0f, 66.0f}, 6.0f)));
    const ShapeDistance cup =
        Intersect(Union(bowl, handles), LeftOf({96.0f, 88.0f}, {0.0f, 88.0f}));
    const ShapeDistance foot = Union(RoundedBox({48.0f, 30.0f}, {5.0f, 8.0f}, 2.0f),
                                     RoundedBox({48.0f, 16.0f}, {18.0f, 6.0f}, 3.0f));
    Outlined(painter, Union(cup, foot), ColorFromBytes(255, 200, 60));
    return painter.ToImage();
}

// A deep violet that lightens towards the top, stretched behind the legendary tab.
Image Legendary() {
    PicturePainter painter(16, 64);
    painter.Fill(RoundedBox(painter.Center(), painter.Size() * 0.5f + 1.0f, 0.0f), [](glm::vec2 p) {
        return Color(
            glm::mix(glm::vec3(0.22f, 0.1f, 0.4f), glm::vec3(0.55f, 0.3f, 0.8f), p.y / 64.0f),
            1.0f);
    });
    return painter.ToImage();
}

// A sliding switch: a rounded track with its knob at the end the state names, green with the
// knob right when on, grey with the knob left when off, so the two read apart without colour.
Image Switch(bool on) {
    PicturePainter painter(kIconSize, kIconSize / 2);
    const glm::vec2 c = painter.Center();
    const ShapeDistance track = RoundedBox(c, {44.0f, 20.0f}, 20.0f);
    painter.FillOutlined(track, on ? ColorFromBytes(76, 196, 96) : ColorFromBytes(150, 150, 162),
                         kOutline);
    painter.FillOutlined(Circle(c + glm::vec2(on ? 24.0f : -24.0f, 0.0f), 15.0f), Color(1.0f),
                         kOutline);
    return painter.ToImage();
}

// A banner for a title: a light band in front, and behind each end a darker tail folded back
// with a notch cut into it, drawn light so that the image's tint colours it. Sliced with the
// ends as its left and right borders, it stretches to any width with its ends whole.
Image Ribbon() {
    constexpr float kWidth = 192.0f;
    constexpr float kHeight = 96.0f;
    PicturePainter painter(static_cast<int>(kWidth), static_cast<int>(kHeight));
    const auto tail = [](float outer, float inner) {
        // The tail's box, less a notch pointing in from its outer edge.
        const float left = std::min(outer, inner);
        const float right = std::max(outer, inner);
        const ShapeDistance box =
            RoundedBox({(left + right) / 2, 38.0f}, {(right - left) / 2, 24.0f}, 2.0f);
        const float depth = outer < inner ? 16.0f : -16.0f;
        const ShapeDistance notch =
            outer < inner ? Triangle({outer - 1, 12}, {outer + depth, 38}, {outer - 1, 64})
                          : Triangle({outer + 1, 64}, {outer + depth, 38}, {outer + 1, 12});
        return Subtract(box, notch);
    };
    const Color back = ColorFromBytes(190, 190, 190);
    const Color fold = ColorFromBytes(120, 120, 120);
    painter.FillOutlined(tail(2.0f, 52.0f), back, kOutline);
    painter.FillOutlined(tail(kWidth - 2.0f, kWidth - 52.0f), back, kOutline);
    painter.Fill(Triangle({40, 14}, {56, 14}, {56, 26}), fold);
    painter.Fill(Triangle({kWidth - 56, 26}, {kWidth - 56, 14}, {kWidth - 40, 14}), fold);
    painter.FillOutlined(RoundedBox({kWidth / 2, 54.0f}, {kWidth / 2 - 40.0f, 28.0f}, 6.0f),
                         Color(1.0f), kOutline);
    return painter.ToImage();
}

}  // namespace

const Platform::SpriteAtlas& Atlas() {
    static const Platform::SpriteAtlas atlas(
        "HUD Icons",
        {{"Rewind", Rewind()},
         {"BonusRow", BonusRow()},
         {"Picker", Picker()},
         {"Restart", Restart()},
         {"Trophy", Trophy()},
         {"Legendary", Legendary()},
         {"SwitchOn", Switch(true)},
         {"SwitchOff", Switch(false)},
         {"Ribbon", Ribbon(), glm::vec4(60.0f, 0.0f, 60.0f, 0.0f)}},
        512);
    return atlas;
}

std::shared_ptr<const Platform::Sprite> Find(std::string_view name) {
    return Atlas().Find(name);
}

}  // namespace Brewline::HudIcons
