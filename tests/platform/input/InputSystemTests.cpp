// SDL events pushed into the real event queue, read by the input system in the frame's Input
// phase: keyboard, mouse, touch, the pointer's way to world taps, and the window's pause / quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/base/Application.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/Pointer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/OffscreenWindow.h"
#include "support/Probe.h"

namespace Platform {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Writes what the frame's input looks like from inside Update.
class InputWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void Update() override {
        if (Keyboard::GetKeyDown(KeyCode::Space))
            seen.push_back("space down");
        if (Keyboard::GetKeyUp(KeyCode::Space))
            seen.push_back("space up");
        if (Mouse::GetButtonDown(MouseButton::Right))
            seen.push_back("right down");
        if (Pointer::IsDown())
            seen.push_back("pointer down");
        if (Pointer::IsUp())
            seen.push_back("pointer up");
    }
};

class TapCounter : public Behaviour {
public:
    int taps = 0;
    void OnTap() override { ++taps; }
};

void Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushKey(SDL_Keycode key, bool down, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    Push(e);
}

// A click at screen pixel `pixel` (rows from the bottom), as SDL reports it in window points.
void PushMouseButton(Uint32 window, glm::vec2 pixel, bool down, Uint8 button = SDL_BUTTON_LEFT,
                     Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(pixel.x);
    e.button.y = static_cast<Sint32>(static_cast<float>(Screen::Height()) - pixel.y);
    Push(e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
}

void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
}

// Without a window: only SDL's event queue.
class InputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.GetSystem<InputSystem>();
        watcher = &engine.CreateObject("Watcher").AddComponent<InputWatcher>();
        engine.Step(kDt);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    std::vector<std::string> StepAndTakeSeen() {
        engine.Step(kDt);
        return std::exchange(watcher->seen, {});
    }

    std::vector<std::string> journal;  // outlives the engine, whose shutdown writes to it
    Engine engine;
    InputWatcher* watcher = nullptr;
};

TEST_F(InputEvents, KeysCountInTheFrameThatReadsThemAndRepeatsAreIgnored) {
    PushKey(SDLK_SPACE, true);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"space down"});
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::Space));

    PushKey(SDLK_SPACE, true, 1);  // auto-repeat while held
    EXPECT_TRUE(StepAndTakeSeen().empty());
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::Space));

    PushKey(SDLK_SPACE, false);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"space up"});
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::Space));

    PushKey(SDLK_a, true);
    engine.Step(kDt);
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::A));
}

TEST_F(InputEvents, MouseButtonsAndFingersShareOnePointer) {
    PushMouseButton(0, {100.0f, 200.0f}, true, SDL_BUTTON_RIGHT);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"right down"});
    EXPECT_FALSE(Pointer::IsHeld());  // only the left button is the pointer

    PushMouseButton(0, {100.0f, 200.0f}, true);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"pointer down"});
    EXPECT_NEAR(Pointer::Position().x, 100.5f, 1e-3f);
    EXPECT_NEAR(Pointer::Position().y, 199.5f, 1e-3f);
    PushMouseButton(0, {100.0f, 200.0f}, false);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"pointer up"});

    // A finger at the surface's centre; SDL's mouse copy of it is not a second press, nor is a
    // second finger.
    PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    PushMouseButton(0, {1.0f, 1.0f}, true, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushFinger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"pointer down"});
    EXPECT_FLOAT_EQ(Pointer::Position().x, Screen::Width() * 0.5f);
    EXPECT_FLOAT_EQ(Pointer::Position().y, Screen::Height() * 0.75f);
    PushFinger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    EXPECT_TRUE(StepAndTakeSeen().empty());
    EXPECT_TRUE(Pointer::IsHeld());
    PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    EXPECT_EQ(StepAndTakeSeen(), std::vector<std::string>{"pointer up"});
    EXPECT_FLOAT_EQ(Pointer::Position().x, Screen::Width() * 0.25f);
}

// A pause is the game's cue to save. Focus comes and goes with the player's other windows and
// pauses once; hiding and closing stop the game, so each tells the pause again.
TEST_F(InputEvents, FocusPausesOnceWhileHidingAndClosingPauseWhateverPauseCameBefore) {
    engine.CreateObject("Probe").AddComponent<Testing::Probe>(journal, "p");
    engine.Step(kDt);
    journal.clear();
    const auto takePauses = [this] {
        std::erase_if(journal, [](const std::string& line) { return line.ends_with("Update"); });
        return std::exchange(journal, {});
    };

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    engine.Step(kDt);
    EXPECT_EQ(takePauses(), std::vector<std::string>{"p.Pause"});

    PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    engine.Step(kDt);
    EXPECT_TRUE(Application::IsPaused());
    EXPECT_TRUE(Application::IsInBackground());
    EXPECT_EQ(takePauses(), std::vector<std::string>{"p.Pause"});

    PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    engine.Step(kDt);
    EXPECT_FALSE(Application::IsPaused());
    EXPECT_FALSE(Application::IsInBackground());
    EXPECT_EQ(takePauses(), std::vector<std::string>{"p.Resume"});

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    engine.Step(kDt);
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(takePauses(), (std::vector<std::string>{"p.Pause", "p.Pause"}));
}

// The whole way of a tap: SDL mouse events in the window, the pointer, the tap router (no UI
// there), the main camera's ray, the physics raycast, OnTap.
class WindowTap : public ::testing::Test {
protected:
    void SetUp() override {
        window = Testing::OpenOffscreenWindow(engine.GetSystem<RenderSystem>());
        ASSERT_NE(window, nullptr);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.GetSystem<InputSystem>();
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        cameraObject.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
        cameraObject.GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});  // looking down
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetOrthographicSize(8.0f);
    }

    TapCounter& AddTappable(const char* name, glm::vec3 position) {
        SceneObject& object = engine.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<MeshRenderer>(Meshes::Cube());
        object.AddComponent<BoxCollider>();
        return object.AddComponent<TapCounter>();
    }

    void Click(glm::vec2 pixel) {
        PushMouseButton(window->WindowId(), pixel, true);
        PushMouseButton(window->WindowId(), pixel, false);
        engine.Step(kDt);
    }

    Engine engine;
    GlRenderBackend* window = nullptr;
    Camera* camera = nullptr;
};

TEST_F(WindowTap, AClickAtTheProjectedPointOfAColliderTapsItsObject) {
    TapCounter& left = AddTappable("Left", {-3.0f, 0.0f, 2.0f});
    TapCounter& right = AddTappable("Right", {3.0f, 0.0f, -4.0f});
    engine.Step(kDt);

    Click(glm::vec2(camera->WorldToScreenPoint({3.0f, 0.5f, -4.0f})));
    EXPECT_EQ(right.taps, 1);
    EXPECT_EQ(left.taps, 0);

    Click(glm::vec2(camera->WorldToScreenPoint({-3.0f, 0.5f, 2.0f})));
    EXPECT_EQ(left.taps, 1);

    // Just beside the cube: nothing.
    Click(glm::vec2(camera->WorldToScreenPoint({-3.0f, 0.5f, 3.5f})));
    EXPECT_EQ(left.taps, 1);
    EXPECT_EQ(right.taps, 1);
}

}  // namespace
}  // namespace Platform
