/*
 * Plays one scene under a scripted pointer and saves chosen frames as PNG files. RunSceneShots
 * sets up an engine, loads the scene and then, frame by frame, lets PlayTour move the pointer,
 * steps the engine once and takes a screenshot if that frame was asked for. The pointer helpers
 * reach the engine through Platform::Engine::Get(), so they must run while the one RunSceneShots
 * creates is alive.
 */
#include "game/sim/SceneShots.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/base/Random.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapRouter.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Brewline::Sim {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr long kPress = 10;
constexpr long kDragEnd = 30;
constexpr long kRelease = 90;
constexpr long kTap = 110;
constexpr glm::vec2 kPressAt{0.3f, 0.2f};
constexpr float kDragLength = 0.08f;

glm::vec2 ScreenSize() {
    return {static_cast<float>(Platform::Screen::Width()),
            static_cast<float>(Platform::Screen::Height())};
}

// The factor (0.6, 0.8) has length 1, so the drag is exactly kDragLength screen heights long. On a
// 414x896 screen it starts at (124.2, 179.2) and moves by up to (43.0, 57.3); frame 20 is halfway,
// as (20 - 10) / (30 - 10) = 0.5. The clamp holds the end point for later frames.
glm::vec2 DragPoint(long frame) {
    const glm::vec2 start = kPressAt * ScreenSize();
    const float along = std::clamp(
        static_cast<float>(frame - kPress) / static_cast<float>(kDragEnd - kPress), 0.0f, 1.0f);
    const glm::vec2 way = glm::vec2(0.6f, 0.8f) * kDragLength * ScreenSize().y;
    return start + way * along;
}

void Press(glm::vec2 point) {
    Platform::Pointer::Press(point);
    Platform::Engine::Get().GetSystem<Platform::TapRouter>().PointerDown(point);
}

void Release(glm::vec2 point) {
    Platform::Pointer::Release(point);
    Platform::Engine::Get().GetSystem<Platform::TapRouter>().PointerUp(point);
}

glm::vec2 TapPoint(const std::string& objectName) {
    for (Platform::Collider* collider :
         Platform::Engine::Get().FindObjectsOfType<Platform::Collider>(false)) {
        // The object's own name is compared, not its path, and the first match wins. Without a
        // main camera nothing matches, so that case ends in the throw below too.
        if (collider->Object().Name() == objectName && Platform::Camera::Main()) {
            return glm::vec2(
                Platform::Camera::Main()->WorldToScreenPoint(collider->WorldBounds().Center()));
        }
    }
    throw std::runtime_error("the scene has no active object \"" + objectName +
                             "\" with a collider to tap (or no main camera)");
}

// The pointer's part of the frame about to run, from the tour's table.
void PlayTour(long frame, const std::string& tapObject) {
    if (frame == kPress) {
        Press(DragPoint(frame));
    } else if (frame > kPress && frame < kRelease) {
        Platform::Pointer::MoveTo(DragPoint(frame));
    } else if (frame == kRelease) {
        Release(DragPoint(frame));
    } else if (!tapObject.empty() && frame == kTap) {
        Press(TapPoint(tapObject));
    } else if (!tapObject.empty() && frame == kTap + 1) {
        // Lifts where the press went down instead of asking TapPoint again, since the step in
        // between may have moved or removed the object.
        Release(Platform::Pointer::Position());
    }
}

}  // namespace

int RunSceneShots(const SceneShotsDef& def, std::ostream& out, std::ostream& err) {
    Platform::Engine engine;
    Platform::ContentLibrary library(def.contentRoot);
    // Seeded before the scene loads, so that random draws made while loading repeat for the same
    // seed too.
    Platform::Random::InitState(def.seed);
    Platform::RegisterPlatformComponents(library.Registry());
    RegisterGameComponents(library.Registry());
    std::string error;
    auto backend = Platform::GlRenderBackend::Open(def.window, error);
    if (!backend) {
        err << "brewline-sim: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    auto& render = engine.GetSystem<Platform::RenderSystem>();
    render.SetBackend(std::move(backend));
    engine.SetActiveScene(library.LoadSceneFile("scenes/" + def.scene + ".json"));

    bool failed = false;
    // def.frames must not be empty, as the result of max_element is dereferenced.
    const long lastFrame = *std::max_element(def.frames.begin(), def.frames.end());
    for (long frame = 0; frame <= lastFrame; ++frame) {
        PlayTour(frame, def.tapObject);
        // The shot is taken after the step, so frame N shows the scene after N + 1 steps: frame 0
        // is already 1/60 s in.
        engine.Step(kDt);
        if (std::find(def.frames.begin(), def.frames.end(), frame) == def.frames.end()) {
            continue;
        }
        const auto file = def.outFolder / (def.scene + "-frame-" + std::to_string(frame) + ".png");
        if (render.SaveScreenshot(file, error)) {
            out << file.string() << "\n";
        } else {
            err << "brewline-sim: " << file.string() << ": " << error << "\n";
            // A shot that cannot be written does not stop the tour; the later ones are still
            // tried.
            failed = true;
        }
    }
    return failed ? 1 : 0;
}

}  // namespace Brewline::Sim
