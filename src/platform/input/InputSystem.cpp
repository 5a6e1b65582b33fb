/*
 * Drains SDL's event queue in the input phase and turns it into keyboard, mouse, pointer and
 * screen state, and into pause, background and quit notices for the application. The left mouse
 * button and one finger share a single pointer: a finger that presses it owns it until lifted, and
 * the mouse leaves it alone meanwhile. Pointer presses and releases are also passed to the
 * TapRouter. A second flag remembers whether the current pause came from the window, which decides
 * whether the window's return may end it.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <array>
#include <optional>

#include "platform/base/Application.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapRouter.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace Platform {
namespace {

constexpr std::array kPhases{FramePhase::Input};

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// consecutive: SDLK_c is two past SDLK_a and becomes A + 2. Keys without a mapping give nullopt,
// and the caller ignores them.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    switch (key) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return std::nullopt;
    }
}

std::optional<MouseButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        default:
            return std::nullopt;
    }
}

// The centre of the window point (x, y) (rows from the top) in drawable pixels with rows from
// the bottom. High-DPI windows have more pixels than points.
glm::vec2 PixelsOfWindowPoint(Uint32 windowId, int x, int y) {
    // Stays 1 when the window no longer exists or reports no size, so points then count as pixels
    // and nothing divides by zero.
    glm::vec2 scale(1.0f);
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int pointsW = 0;
        int pointsH = 0;
        int pixelsW = 0;
        int pixelsH = 0;
        SDL_GetWindowSize(window, &pointsW, &pointsH);
        SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
        if (pointsW > 0 && pointsH > 0) {
            scale = {static_cast<float>(pixelsW) / pointsW, static_cast<float>(pixelsH) / pointsH};
        }
    }
    // Adding half a point picks the centre before scaling. With a 400x300 point window, 800x600
    // pixels and a screen height of 600, point (10, 20) gives x = 10.5 * 2 = 21 and y = 600 - 20.5
    // * 2 = 559.
    return {(static_cast<float>(x) + 0.5f) * scale.x,
            static_cast<float>(Screen::Height()) - (static_cast<float>(y) + 0.5f) * scale.y};
}

// Fingers come in 0..1 of the touch surface, rows from the top.
glm::vec2 PixelsOfFinger(float x, float y) {
    // On an 800x600 screen, a finger at (0.25, 0.25) lands on (200, 450).
    return {x * static_cast<float>(Screen::Width()),
            (1.0f - y) * static_cast<float>(Screen::Height())};
}

}  // namespace

std::span<const FramePhase> InputSystem::Phases() const {
    return kPhases;
}

void InputSystem::RunPhase(FramePhase /*phase*/) {
    PumpEvents();
}

void InputSystem::PumpEvents() {
    // Without SDL's event subsystem there is no queue to poll, and the input state stays as it is.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event);
    }
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    // Counts every event taken from the queue, including those ignored below.
    ++_events;
    const std::int64_t frame = Time::FrameCount();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key makes the system send further key-down events marked as repeats; letting
            // them through would report new presses for a key that never came up.
            if (event.key.repeat == 0) {
                if (const auto key = KeyOf(event.key.keysym.sym)) {
                    Keyboard::SetKey(*key, event.type == SDL_KEYDOWN, frame);
                }
            }
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse events under this id. HandleFinger deals with the
            // touch itself, so taking these too would count it twice.
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                const glm::vec2 pixels =
                    PixelsOfWindowPoint(event.motion.windowID, event.motion.x, event.motion.y);
                Mouse::SetPosition(pixels);
                // The mouse position still follows the mouse while a finger owns the pointer; only
                // the pointer ignores it.
                if (!_pointerFromFinger) {
                    Pointer::MoveTo(pixels);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            HandleFinger(event);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event);
            break;
        case SDL_QUIT:
            // The pause notice goes out before quitting is requested.
            PauseToStop();
            Application::Quit();
            break;
        default:
            break;
    }
}

// Each mapped button updates the Mouse state, but only the left one goes on to drive the pointer,
// and only while no finger owns it.
void InputSystem::HandleMouseButton(const SDL_Event& event) {
    if (event.button.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const auto button = ButtonOf(event.button.button);
    if (!button) {
        return;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    const glm::vec2 pixels =
        PixelsOfWindowPoint(event.button.windowID, event.button.x, event.button.y);
    Mouse::SetPosition(pixels);
    Mouse::SetButton(*button, down, Time::FrameCount());
    if (*button != MouseButton::Left || _pointerFromFinger) {
        return;
    }
    if (down) {
        PressPointer(pixels);
    } else {
        ReleasePointer(pixels);
    }
}

// A finger claims the pointer only if nothing holds it, so a second finger, or one landing during
// a mouse press, is ignored. If finger 1 presses, finger 2 lands and finger 1 lifts, finger 2 does
// not take over: it has to lift and land again.
void InputSystem::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const glm::vec2 pixels = PixelsOfFinger(finger.x, finger.y);
    if (event.type == SDL_FINGERDOWN) {
        if (!Pointer::IsHeld()) {
            _pointerFromFinger = true;
            _finger = finger.fingerId;
            PressPointer(pixels);
        }
        return;
    }
    // Motion and lifting count only for the finger that claimed the pointer.
    if (!_pointerFromFinger || finger.fingerId != _finger) {
        return;
    }
    if (event.type == SDL_FINGERMOTION) {
        Pointer::MoveTo(pixels);
        return;
    }
    ReleasePointer(pixels);
    // Gives the pointer back to the mouse and to the next finger that lands.
    _pointerFromFinger = false;
}

// Pointer is updated before the router is told, so code the router runs finds the press already
// recorded. ReleasePointer keeps the same order.
void InputSystem::PressPointer(glm::vec2 pixels) {
    Pointer::Press(pixels, Time::FrameCount());
    Engine::Get().GetSystem<TapRouter>().PointerDown(pixels);
}

void InputSystem::ReleasePointer(glm::vec2 pixels) {
    Pointer::Release(pixels, Time::FrameCount());
    Engine::Get().GetSystem<TapRouter>().PointerUp(pixels);
}

// Losing focus only pauses, while minimising or hiding also puts the application in the
// background. The three events for coming back share Resume, which copes with getting several in a
// row.
void InputSystem::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            Pause();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            GoToBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            Resume();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            PauseToStop();
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                int w = 0;
                int h = 0;
                // Screen is kept in drawable pixels rather than window points, because the pointer
                // conversions above mix its height with pixel coordinates.
                SDL_GL_GetDrawableSize(window, &w, &h);
                Screen::SetSize(w, h);
            }
            break;
        default:
            break;
    }
}

// Losing focus twice is one pause; only a pause this system caused is ended by the window
// coming back.
void InputSystem::Pause() {
    // If the game had already paused itself, the flag stays false, so a later focus gain reaches
    // Resume and leaves that pause in place.
    if (_pausedByWindow || Application::IsPaused()) {
        return;
    }
    _pausedByWindow = true;
    Application::NotifyPause(true);
}

// The game kept running since any earlier pause (a window out of focus still plays), so what it
// did since is saved only if this pause is told again.
void InputSystem::PauseToStop() {
    // The flag is set only when nothing was paused yet, so a pause made by the game is not claimed
    // for the window. The notice below goes out either way: losing focus and then minimising sends
    // it twice, and one Resume ends both.
    if (!Application::IsPaused()) {
        _pausedByWindow = true;
    }
    Application::NotifyPause(true);
}

// Hidden and minimised come together; the second is no news.
void InputSystem::GoToBackground() {
    if (Application::IsInBackground()) {
        return;
    }
    // Set before the pause notice, so code reacting to the pause can already see that the
    // application is in the background.
    Application::SetInBackground(true);
    PauseToStop();
}

void InputSystem::Resume() {
    // Cleared even when the pause belongs to the game and stays. Otherwise the next GoToBackground
    // would return early and send no notice.
    Application::SetInBackground(false);
    if (!_pausedByWindow) {
        return;
    }
    // With the flag cleared, further focus, restore or show events for the same return stop at the
    // check above, so the end of the pause is told once.
    _pausedByWindow = false;
    Application::NotifyPause(false);
}

}  // namespace Platform
