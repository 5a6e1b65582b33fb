/*
 * Checks that LevelController writes its camera size to the main camera each time it becomes
 * enabled, whether through its object's activation or its own switch.
 */
#include <gtest/gtest.h>

#include "game/level/LevelController.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

using Platform::SceneObject;

TEST(LevelControllerCamera, EveryEnableSetsTheMainCameraToTheLevelsSize) {
    Platform::Engine engine;
    SceneObject& eye = engine.CreateObject("Main Camera");
    // The tag marks this camera as the main one, which is the camera the level is to resize.
    eye.SetTag(Platform::Camera::kMainCameraTag);
    auto& camera = eye.AddComponent<Platform::Camera>();
    camera.SetOrthographicSize(5.0f);

    SceneObject& root = engine.CreateObject("Level");
    root.SetActive(false);  // as content builds it: fields first, then the lifecycle
    auto& level = root.AddComponent<LevelController>();
    level.cameraSize = 11.5f;
    root.SetActive(true);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 11.5f);

    level.SetEnabled(false);
    // Puts a different size back while the controller is off, so the second check cannot pass on
    // the value left by the first.
    camera.SetOrthographicSize(5.0f);
    level.SetEnabled(true);
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), 11.5f);
}

}  // namespace
}  // namespace Brewline
