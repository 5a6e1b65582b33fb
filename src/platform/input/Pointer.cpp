/*
 * Merges button and position into one file-wide state, which presses, releases and moves write and
 * the queries read. Press and release stamp the frame they count in; the position takes effect at
 * once.
 */
#include "platform/input/Pointer.h"

#include "platform/base/StaticReset.h"
#include "platform/input/detail/ButtonState.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

struct PointerState {
    ButtonState button;
    glm::vec2 position{0.0f};
};

PointerState pointer;

const StaticReset resetPointer{"Platform::Pointer", [] { pointer = {}; }};

}  // namespace

bool Pointer::IsDown() {
    return pointer.button.WentDown(Time::FrameCount());
}

bool Pointer::IsHeld() {
    return pointer.button.held;
}

bool Pointer::IsUp() {
    return pointer.button.WentUp(Time::FrameCount());
}

glm::vec2 Pointer::Position() {
    return pointer.position;
}

void Pointer::Press(glm::vec2 screenPixels) {
    Press(screenPixels, Time::FrameCount() + 1);
}

void Pointer::Press(glm::vec2 screenPixels, std::int64_t frame) {
    // The position is taken even when the pointer is already held; Set then ignores the repeated
    // press and keeps the earlier downFrame.
    pointer.position = screenPixels;
    pointer.button.Set(true, frame);
}

void Pointer::Release(glm::vec2 screenPixels) {
    Release(screenPixels, Time::FrameCount() + 1);
}

void Pointer::Release(glm::vec2 screenPixels, std::int64_t frame) {
    pointer.position = screenPixels;
    pointer.button.Set(false, frame);
}

void Pointer::MoveTo(glm::vec2 screenPixels) {
    pointer.position = screenPixels;
}

}  // namespace Platform
