/*
 * Checks the touch events and drag vectors of InputManager. Touches arrive either through the
 * simulated Pointer, once SetReadPointer is on, or by direct calls to TouchDown, TouchMove and
 * TouchUp. HubLog subscribes to the static events and writes one line for each, so a test can
 * compare both the order of events and the Pan seen inside them.
 */
#include "services/InputManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/input/Pointer.h"
#include "platform/render/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

using ::testing::ElementsAre;
using Trellis::InputManager;

constexpr float kDt = 1.0f / 60.0f;

// Writes each event of the hub, with the Pan it sees, into a log.
class HubLog {
public:
    // The handlers keep this log and the hub by reference, so neither may move or go away while
    // events can still come.
    explicit HubLog(const InputManager& hub) {
        InputManager::OnPointerDown.Subscribe([this, &hub](glm::vec2 p) { Write("down", p, hub); });
        InputManager::OnPointer.Subscribe([this, &hub](glm::vec2 p) { Write("move", p, hub); });
        InputManager::OnPointerUp.Subscribe([this] { lines.push_back("up"); });
    }
    std::vector<std::string> lines;

private:
    void Write(const char* what, glm::vec2 p, const InputManager& hub) {
        // The factor of 100 keeps small pans readable after Text cuts off the fraction: a pan of
        // 0.05 is logged as 5.
        lines.push_back(std::string(what) + " " + Text(p) + " pan " + Text(hub.Pan() * 100.0f));
    }
    static std::string Text(glm::vec2 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
    }
};

class Hub : public ::testing::Test {
protected:
    // Pan divides both axes by the height, so the sideways drag of 40 px gives 40 / 800 = 0.05,
    // not 40 / 400.
    Hub() { Platform::Screen::SetSize(400, 800); }

    void Drag() {
        Platform::Pointer::Press({100, 100});
        engine.Step(kDt);
        Platform::Pointer::MoveTo({100, 180});
        engine.Step(kDt);
        Platform::Pointer::MoveTo({140, 260});
        engine.Step(kDt);
        Platform::Pointer::Release({140, 260});
        engine.Step(kDt);
        engine.Step(kDt);
    }

    // The log takes the hub and the hub needs the engine, hence this order.
    Platform::Engine engine;
    InputManager& hub = engine.CreateObject("InputManager").AddComponent<InputManager>();
    HubLog log{hub};
};

TEST_F(Hub, WithoutItsProducerNoEventComesAndTheVectorsStayZero) {
    Drag();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(hub.Pan(), glm::vec2(0.0f));
    EXPECT_EQ(hub.Move(), glm::vec2(0.0f));
}

// Pan is the drag in screen heights (800 px): 80 px is 0.1, shown here times 100.
TEST_F(Hub, TheProducerTellsDownThenMovesWithPanAlreadySetThenUp) {
    hub.SetReadPointer(true);
    Drag();
    EXPECT_THAT(log.lines,
                ElementsAre("down 100,100 pan 0,0", "move 100,100 pan 0,0", "move 100,180 pan 0,10",
                            "move 140,260 pan 5,20", "move 140,260 pan 5,20", "up"));
    EXPECT_EQ(hub.Pan(), glm::vec2(0.0f)) << "the drag ends with the touch";
    EXPECT_FALSE(hub.Touching());
}

TEST_F(Hub, MoveIsTheDragAsAStickClampedToFullTilt) {
    hub.TouchDown({0, 0});
    const float fullTiltPixels = InputManager::kFullTiltDrag * 800.0f;
    hub.TouchMove({0, fullTiltPixels / 2});
    EXPECT_NEAR(hub.Move().y, 0.5f, 1e-5f);
    // The drag is (3, 4) times full tilt, with length 5. Clamping the length to 1 keeps the
    // direction and gives (0.6, 0.8); clamping each axis alone would give (1, 1).
    hub.TouchMove({fullTiltPixels * 3, fullTiltPixels * 4});
    EXPECT_NEAR(hub.Move().x, 0.6f, 1e-5f);
    EXPECT_NEAR(hub.Move().y, 0.8f, 1e-5f);
}

TEST_F(Hub, MovesAndUpsWithoutATouchAreIgnored) {
    hub.TouchMove({10, 10});
    hub.TouchUp();
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
