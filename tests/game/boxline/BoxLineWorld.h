#pragma once

#include <memory>
#include <vector>

#include "game/board/CoffeeType.h"
#include "platform/time/Time.h"
#include "support/BoardFixture.h"
#include "support/DataFolder.h"
#include "support/GameLevelFixture.h"

namespace Platform {
class Animator;
class SceneObject;
class Transform;
}  // namespace Platform

namespace Trellis {
class StagelessLevel;
}  // namespace Trellis

namespace Brewline {

class BoxController;
class Coffee;
class CoffeeBox;
class CupHolder;
class CupHolderController;
class LevelController;

namespace Testing {

/// A playable level built in code on the navigation test board: one row of cells for free cups,
/// the holder row, a box line whose station stands beside the serving spot, and the level root
/// with LevelController and HelperController; the managers and stepping come from
/// GameLevelFixture, the save goes to a fresh data folder.
///
/// Queue places go back from the station along -z, 2.5 units apart; each box starts one place
/// behind its own, so the first call moves every box. Box models animate with still clips, so
/// positions can be compared exactly; their states show which trigger was taken last.
class BoxLineTest : public GameLevelFixture {
public:
    BoxLineTest() = default;
    ~BoxLineTest() override;

protected:
    static constexpr float kQueueSpacing = 2.5f;
    static constexpr int kColumns = 7;

    /// Builds the level with one box per entry of `boxKinds` and `holderSlots` slots.
    void BuildLineLevel(const std::vector<CoffeeType>& boxKinds, int holderSlots = 5);
    /// A free cup of `type` in column `column` (0 to kColumns - 1) of the front row.
    Coffee& AddCup(int column, CoffeeType type);
    /// Bakes the mesh; the first frame then runs with the next step.
    void Begin();

    /// Steps exactly the whole frames that make up `seconds` (one more if they do not divide
    /// evenly), for checks pinned to a frame.
    void RunFrames(float seconds);
    /// Steps until `done()` holds, for at most `limitSeconds`: the game seconds it took, or a
    /// negative number if it never held.
    template <typename Done>
    float SecondsUntil(Done done, float limitSeconds) {
        const double start = Platform::Time::Now();
        return RunUntil(done, limitSeconds) ? static_cast<float>(Platform::Time::Now() - start)
                                            : -1.0f;
    }
    /// Taps the cup and waits until it stands in its slot (at most 3 s).
    bool TapAndWaitInSlot(Coffee& cup);

    [[nodiscard]] CoffeeBox& Box(std::size_t index) const { return *boxes.at(index); }
    [[nodiscard]] Platform::Animator& BoxAnimator(std::size_t index) const;
    [[nodiscard]] Platform::Transform& Line(std::size_t index) const { return *lines.at(index); }

    ::Testing::DataFolder data;
    std::unique_ptr<Platform::Testing::BoardFixture> board;
    Trellis::StagelessLevel* level = nullptr;
    LevelController* levelController = nullptr;
    CupHolderController* holderRow = nullptr;
    std::vector<CupHolder*> holders;
    BoxController* boxLine = nullptr;
    std::vector<CoffeeBox*> boxes;
    std::vector<Platform::Transform*> lines;
    Platform::Transform* belt = nullptr;

private:
    void AddHolderRow(int holderSlots);
    void AddBoxLine(const std::vector<CoffeeType>& boxKinds);
    CoffeeBox& AddBox(Platform::SceneObject& parent, CoffeeType kind, std::size_t index);
};

}  // namespace Testing
}  // namespace Brewline
