// Every shipped level framed on the portrait screens a player meets: its cups, bombs, holder
// slots and the box at the station all drawn inside the screen, the cups large enough to tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include <glm/glm.hpp>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/CoffeeBox.h"
#include "game/holders/CupHolder.h"
#include "levels/LevelManagerMulti.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "support/GameScene.h"

namespace {

using Trellis::LevelManager;
using Trellis::LevelManagerMulti;

// The narrowest a cup may be drawn, as a share of the screen's width: the seven holder slots
// across bound the zoom of a wide board, the height of the band between the HUD's rows that of a
// deep one. Six rows fit at 7% (about 30 px a cup on the narrow phone); the challenge boards of
// seven and eight rows are drawn at 6.5% (27 px).
constexpr float kSmallestCupShare = 0.07f;
constexpr float kSmallestChallengeCupShare = 0.065f;

struct ScreenRange {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

// Where the drawn meshes of `object` and its descendants land on screen.
ScreenRange Drawn(const Platform::Camera& camera, const Platform::SceneObject& object) {
    ScreenRange range;
    for (const auto* renderer : object.GetComponentsInChildren<Platform::MeshRenderer>()) {
        if (!renderer->GetMesh()) {
            continue;
        }
        const glm::vec3 lo = renderer->GetMesh()->BoundsMin();
        const glm::vec3 hi = renderer->GetMesh()->BoundsMax();
        const glm::mat4 toWorld = renderer->Object().GetTransform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                  corner & 4 ? hi.z : lo.z};
            const glm::vec3 at =
                camera.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1)));
            range.minX = std::min(range.minX, at.x);
            range.maxX = std::max(range.maxX, at.x);
            range.minY = std::min(range.minY, at.y);
            range.maxY = std::max(range.maxY, at.y);
        }
    }
    return range;
}

class Framing : public Testing::GameScene, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // Checks that what `object` draws lies on the scene's part of the screen.
    void ExpectOnScreen(const Platform::SceneObject& object, const std::string& level) {
        const Platform::ScreenRect view = Platform::Screen::ViewportRect();
        const ScreenRange drawn = Drawn(*Platform::Camera::Main(), object);
        ASSERT_LT(drawn.minX, drawn.maxX) << level << ": " << object.Path() << " draws nothing";
        constexpr float kSlack = 1.0f;
        EXPECT_TRUE(drawn.minX >= view.x - kSlack && drawn.maxX <= view.x + view.width + kSlack &&
                    drawn.minY >= view.y - kSlack && drawn.maxY <= view.y + view.height + kSlack)
            << level << ": " << object.Path() << " drawn over x " << drawn.minX << ".."
            << drawn.maxX << ", y " << drawn.minY << ".." << drawn.maxY << " on a view of "
            << view.width << " x " << view.height;
    }

    // After the level's pieces have grown in.
    void CheckLevel(const std::string& name, float smallestCupShare) {
        Run(1.0f);
        const Platform::SceneObject& level = Find("LevelManager/" + name);
        const float width = Platform::Screen::ViewportRect().width;
        for (const auto* cup : level.GetComponentsInChildren<Brewline::Coffee>()) {
            ExpectOnScreen(cup->Object(), name);
            const ScreenRange drawn = Drawn(*Platform::Camera::Main(), cup->Object());
            EXPECT_GE((drawn.maxX - drawn.minX) / width, smallestCupShare)
                << name << ": " << cup->Object().Path();
        }
        for (const auto* bomb : level.GetComponentsInChildren<Brewline::Bomb>()) {
            ExpectOnScreen(bomb->Object(), name);
        }
        for (const auto* slot : level.GetComponentsInChildren<Brewline::CupHolder>()) {
            ExpectOnScreen(slot->Object(), name);
        }
        // The box at the station: the one standing nearest the middle.
        const Brewline::CoffeeBox* station = nullptr;
        for (const auto* box : level.GetComponentsInChildren<Brewline::CoffeeBox>()) {
            const auto x = [](const Brewline::CoffeeBox* b) {
                return std::abs(b->Object().GetTransform().Position().x);
            };
            station = !station || x(box) < x(station) ? box : station;
        }
        ASSERT_NE(station, nullptr) << name;
        ExpectOnScreen(station->Object(), name);
    }
};

TEST_P(Framing, EveryShippedLevelIsInsideTheScreenWithCupsLargeEnoughToTap) {
    Platform::Screen::SetSize(GetParam().x, GetParam().y);
    LoadGameScene();
    TapOn("UI/MainMenuUI/TapToPlay");
    auto& manager = dynamic_cast<LevelManagerMulti&>(LevelManager::Instance());
    const int normal =
        static_cast<int>(manager._startingLevels.size() + manager._loopLevels.size());
    for (int index = 0; index < normal; ++index) {
        LevelManager::LevelIndex = index;
        manager.NextLevel();
        CheckLevel(CurrentLevelName(), kSmallestCupShare);
    }
    manager.isHardLevel = true;
    for (int index = 0; index < static_cast<int>(manager._hardLevels.size()); ++index) {
        manager.hardLevelIndex = index;
        manager.NextLevel();
        CheckLevel(CurrentLevelName(), kSmallestChallengeCupShare);
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, Framing,
                         ::testing::Values(glm::ivec2(414, 896), glm::ivec2(1080, 2340)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& screen) {
                             return std::to_string(screen.param.x) + "x" +
                                    std::to_string(screen.param.y);
                         });

}  // namespace
