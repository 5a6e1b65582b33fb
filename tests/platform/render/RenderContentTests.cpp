// Render components built from content: a box model whose animator controller, outline,
// particle preset, label and mesh are all set by name in a prefab.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/app/PlatformComponents.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"

namespace Platform {
namespace {

// Builds scene objects from JSON prefab text and checks that the named fields reach the live
// components. Build parses the text through the content library and instantiates the result, and
// the tests then look up objects by name and read their components back. The component types have
// to be registered before any text is parsed, which the constructor does. Bad content surfaces as
// a ContentError thrown out of Build.
class RenderContent : public ::testing::Test {
protected:
    RenderContent() { RegisterPlatformComponents(library.Registry()); }

    SceneObject& Build(std::string_view text) {
        return Instantiate(*library.ParseText(text, "prefabs/Box.json"));
    }

    // Members are built in this order: the library's initialiser reads the folder's path, so the
    // folder must stay above it.
    Testing::DataFolder folder;
    Engine engine;
    ContentLibrary library{folder.Path()};
};

TEST_F(RenderContent, APrefabNamesItsMeshOutlineEffectLabelAndAnimatorController) {
    SceneObject& box = Build(R"({"objects": [{"name": "Box", "components": [
        {"type": "Platform::Animator", "fields": {"controller": "Box"}},
        {"type": "Platform::MeshRenderer", "fields": {"mesh": "RoundedBox"}},
        {"type": "Platform::Outline", "fields": {"outlineWidth": 3}},
        {"type": "Platform::ParticleEffect", "fields": {"preset": "Confetti"}}],
      "children": [{"name": "Lid"},
                   {"name": "Label", "components": [
                       {"type": "Platform::WorldText", "fields": {"text": "LVL 3"}}]}]}]})");

    EXPECT_EQ(box.GetComponent<MeshRenderer>()->GetMesh(), Meshes::Find("RoundedBox"));
    EXPECT_FLOAT_EQ(box.GetComponent<Outline>()->OutlineWidth(), 3.0f);
    EXPECT_EQ(box.GetComponent<ParticleEffect>()->Settings().burst,
              ParticleSettings::Preset(ParticlePreset::Confetti).burst);
    EXPECT_EQ(box.GetComponentInChildren<WorldText>()->Text(), "LVL 3");

    // The controller's lid track finds the child built after the animator's fields were set.
    auto& animator = *box.GetComponent<Animator>();
    // The preset has to follow from the controller name in the JSON, as nothing else here sets it.
    EXPECT_EQ(animator.Preset(), AnimatorPreset::Box);
    animator.SetTrigger("Pack");
    // Thirty steps make half a second, by which time the state change and the lid's turn must both
    // be over.
    for (int frame = 0; frame < 30; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(animator.CurrentStateName(), "Packed");
    const glm::quat shut = Transform::FromEulerDegrees({-180.0f, 0.0f, 0.0f});
    // A quaternion and its negative are the same turn, so the dot product may come out as 1 or -1.
    // Taking the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(box.Find("Lid")->GetTransform().LocalRotation(), shut)), 1.0f,
                1e-4f);
}

TEST_F(RenderContent, TheSceneCameraLightAndFlatPiecesComeFromContent) {
    SceneObject& level = Build(R"({"objects": [{"name": "Level", "children": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [
            {"type": "Platform::Camera", "fields": {"orthographicSize": 9.5,
                                                    "backgroundColor": [0.2, 0.3, 0.4, 1]}}]},
        {"name": "Sun", "components": [
            {"type": "Platform::Light", "fields": {"intensity": 0.8}}]},
        {"name": "Lock", "components": [
            {"type": "Platform::SpriteRenderer", "fields": {"sprite": "Lock"}}]}]}]})");

    Camera* main = Camera::Main();
    // Ends the test here on null, since the lines below dereference the pointer.
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(&main->Object(), level.Find("Main Camera"));
    EXPECT_FLOAT_EQ(main->OrthographicSize(), 9.5f);
    // The JSON sets a size but no projection, so this checks what the camera has without being
    // told.
    EXPECT_TRUE(main->Orthographic());
    // The four channels differ, so reading 0.4 as blue also shows that the array is taken in r, g,
    // b, a order.
    EXPECT_FLOAT_EQ(main->BackgroundColor().b, 0.4f);
    EXPECT_FLOAT_EQ(level.Find("Sun")->GetComponent<Light>()->Intensity(), 0.8f);
    EXPECT_EQ(level.Find("Lock")->GetComponent<SpriteRenderer>()->GetSprite(),
              Sprites::Find("Lock"));
}

TEST_F(RenderContent, AnUnknownControllerIsAContentErrorAtItsField) {
    try {
        (void)Build(R"({"objects": [{"name": "Box", "components": [
            {"type": "Platform::Animator", "fields": {"controller": "Crate"}}]}]})");
        // Reached when Build does not throw; FAIL records the failure and leaves the test.
        FAIL() << "an unknown controller loaded";
    } catch (const ContentError& error) {
        // The pointer counts from zero: first object, first component, then the field that holds
        // the bad name.
        EXPECT_EQ(error.Pointer(), "/objects/0/components/0/fields/controller");
        EXPECT_NE(error.Message().find("Crate"), std::string::npos) << error.what();
    }
    // The failed build must leave no half-made box behind in the scene.
    EXPECT_EQ(engine.ActiveScene().Find("Box"), nullptr);
}

}  // namespace
}  // namespace Platform
