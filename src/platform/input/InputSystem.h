#pragma once

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "platform/scene/Engine.h"

union SDL_Event;

namespace Platform {

/// Turns the window's events into the game's input, in the Input phase at the start of each
/// frame (Engine::Step), so that the frame sees them at once:
///
/// | SDL event                                  | becomes                                      |
/// |--------------------------------------------|----------------------------------------------|
/// | key down / up (repeats ignored)            | Keyboard state                               |
/// | mouse button, motion                       | Mouse state; the left button is the Pointer  |
/// | first finger down, its motion, its lift    | the Pointer (SDL's mouse copies are dropped) |
/// | Pointer press / release                    | queued for the tap router, which handles it  |
/// |                                            | in this frame's Pointer phase                |
/// | focus lost                                 | Application::NotifyPause(true), once         |
/// | minimised, hidden (once until shown)       | in the background, and NotifyPause(true) even|
/// |                                            | when paused already (the last save before    |
/// |                                            | the game stops)                              |
/// | focus gained, restored, shown              | out of the background; NotifyPause(false) if |
/// |                                            | this system paused                           |
/// | window close, quit                         | NotifyPause(true) whatever pause came before,|
/// |                                            | then Application::Quit                       |
/// | size changed                               | Screen::SetSize(drawable pixels)             |
///
/// Window coordinates (points, rows from the top) become Screen's pixels. Without SDL's event
/// subsystem (headless tests) there is nothing to read and the system does nothing.
class InputSystem final : public EngineSystem {
public:
    [[nodiscard]] std::span<const FramePhase> Phases() const override;
    /// Input phase: PumpEvents.
    void RunPhase(FramePhase phase) override;

    /// Reads every queued SDL event now; the changes count in the current frame.
    void PumpEvents();
    /// Handles one event as PumpEvents would (tools feeding recorded events).
    void HandleEvent(const SDL_Event& event);

    /// Events handled so far (diagnostics).
    [[nodiscard]] std::uint64_t EventCount() const { return _events; }

private:
    void HandleWindowEvent(const SDL_Event& event);
    void HandleMouseButton(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void PressPointer(glm::vec2 pixels);
    void ReleasePointer(glm::vec2 pixels);
    void Pause();
    void PauseToStop();
    void GoToBackground();
    void Resume();

    bool _pausedByWindow = false;
    bool _pointerFromFinger = false;
    std::int64_t _finger = 0;
    std::uint64_t _events = 0;
};

}  // namespace Platform
