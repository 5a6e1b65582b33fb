/*
 * Loads the sandbox scene into an engine of its own and plays it by pointer input: a drag walks
 * the character, and a tap drops it as a ragdoll. The fixture chooses the audio output, registers
 * the component types, loads the scene and steps one frame, in that order, before it looks up the
 * character. Press and Release tell both the pointer state and the tap router. The tests note
 * positions at the start, step fixed frames and compare, while sound is measured from the loopback
 * output.
 */
#include "game/sandbox/SandboxCharacter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/app/GameComponents.h"
#include "platform/app/PlatformComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Pointer.h"
#include "platform/input/TapRouter.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/SceneSearch.h"
#include "toolkit/Ragdoll.h"

namespace Brewline {
namespace {

using Platform::AudioOutput;
using Platform::AudioSystem;

constexpr float kDt = 1.0f / 60.0f;

// Exists for the side effect of its constructor, which lets a fixture member choose the output
// while the members are being built.
struct OutputChoice {
    explicit OutputChoice(AudioOutput output) { AudioSystem::SetOutput(output); }
};

// The toolkit sandbox as shipped, played through the engine's pointer.
class SandboxScene : public ::testing::Test {
protected:
    SandboxScene() {
        Platform::Screen::SetSize(414, 896);
        // Both registrations come before LoadSceneFile, so the component types are known when the
        // scene is read.
        Platform::RegisterPlatformComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        engine.SetActiveScene(library.LoadSceneFile("scenes/Sandbox.json"));
        engine.Step(kDt);
        character = engine.FindObjectOfType<SandboxCharacter>();
    }

    void Press(glm::vec2 point) {
        Platform::Pointer::Press(point);
        engine.GetSystem<Platform::TapRouter>().PointerDown(point);
    }
    void Release(glm::vec2 point) {
        Platform::Pointer::Release(point);
        engine.GetSystem<Platform::TapRouter>().PointerUp(point);
    }
    Platform::SceneObject& Find(std::string_view path) {
        Platform::SceneObject* found = Testing::FindInLoadedScenes(engine, path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    float LoudestSoundOfTheFrame() {
        // One sixtieth of the rate matches kDt, so calling this once after each step keeps the
        // sound in pace with the scene. A rate of 48000 would give 800 samples.
        std::vector<float> out(AudioSystem::kLoopbackRate / 60);
        engine.GetSystem<AudioSystem>().RenderLoopback(out);
        float peak = 0.0f;
        for (const float s : out) {
            peak = std::max(peak, std::abs(s));
        }
        return peak;
    }

    // Must stay above the engine: members are built in the order of declaration, and the output
    // has to be chosen before the engine exists.
    OutputChoice output{AudioOutput::Loopback};
    Platform::Engine engine;
    Platform::ContentLibrary library{BREWLINE_SOURCE_DIR "/content"};
    SandboxCharacter* character = nullptr;
};

TEST_F(SandboxScene, TheCharacterWalksAfterTheJoystickWithFootstepsWhileTheCameraPans) {
    ASSERT_NE(character, nullptr);
    Platform::SceneObject& stick = Find("UI/Joystick/Graphics");
    Platform::Transform& camera = Platform::Camera::Main()->GetTransform();
    const glm::vec3 cameraStart = camera.Position();
    const glm::vec3 start = character->GetTransform().Position();
    EXPECT_FALSE(stick.ActiveSelf());

    Press({120, 180});
    engine.Step(kDt);
    EXPECT_TRUE(stick.ActiveSelf());
    Platform::Pointer::MoveTo({150, 220});  // up and to the right, past full tilt
    float loudest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        engine.Step(kDt);
        // Measured in every frame, because a footstep is short and a single reading could fall
        // between two of them.
        loudest = std::max(loudest, LoudestSoundOfTheFrame());
    }
    Release({150, 220});
    engine.Step(kDt);
    EXPECT_FALSE(stick.ActiveSelf());

    const glm::vec3 walked = character->GetTransform().Position() - start;
    EXPECT_GT(walked.x, 0.5f);
    EXPECT_GT(walked.z, 0.7f);
    // The drag goes from (120, 180) to (150, 220), which is 30 across and 40 up. The walk must
    // keep that ratio of 30 / 40 = 0.75 between x and z.
    EXPECT_NEAR(walked.x / walked.z, 0.75f, 0.01f) << "along the drag";
    EXPECT_GT(loudest, 0.1f) << "its steps are heard";
    const glm::vec3 panned = camera.Position() - cameraStart;
    // The camera pans against the drag, to negative x and z, and keeps its height exactly.
    EXPECT_LT(panned.x, 0.0f);
    EXPECT_LT(panned.z, 0.0f);
    EXPECT_EQ(panned.y, 0.0f);
}

TEST_F(SandboxScene, ATapOnTheCharacterDropsItAsARagdoll) {
    ASSERT_NE(character, nullptr);
    auto* ragdoll = character->GetComponentInChildren<Trellis::Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->_isBuilded());
    EXPECT_TRUE(ragdoll->BoneRigidbody(0)->IsKinematic()) << "animated until the tap";
    const float standing = ragdoll->BoneTransform(0)->Position().y;

    const auto* controller = character->GetComponent<Platform::CharacterController>();
    // Projects the middle of the controller's bounds to the screen, so the tap still lands on the
    // character if the camera or the start position in the scene changes.
    const glm::vec2 onScreen(
        Platform::Camera::Main()->WorldToScreenPoint(controller->WorldBounds().Center()));
    Press(onScreen);
    engine.Step(kDt);
    Release(onScreen);
    // Checked without another step: the fall begins in the handling of the release itself.
    EXPECT_TRUE(character->Fallen());
    EXPECT_TRUE(ragdoll->_isActive);
    EXPECT_FALSE(controller->Enabled());
    // Three seconds of physics give the body time to come down and settle before its height is
    // read.
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step(kDt);
    }
    EXPECT_EQ(character->GetComponentInChildren<Platform::Animator>(), nullptr);
    EXPECT_LT(ragdoll->BoneTransform(0)->Position().y, standing - 0.2f) << "it lies down";
    // The two bounds belong together: the first proves that the body fell, the second that it did
    // not drop through the ground.
    EXPECT_GT(ragdoll->BoneTransform(0)->Position().y, 0.0f) << "on the ground";
}

}  // namespace
}  // namespace Brewline
