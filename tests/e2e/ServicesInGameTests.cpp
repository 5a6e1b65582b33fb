// The framework's services as the shipped game scene wires them: the launch and level reports,
// the experience bar at start-up and the periodic save.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdk/Sdk.h"
#include "platform/ui/SlicedFilledImage.h"
#include "platform/ui/UIText.h"
#include "save/Save.h"
#include "support/GameScene.h"

namespace {

using ::testing::ElementsAre;

class ServicesInGame : public Testing::GameScene {
protected:
    // The periodic save is written off the frame: the write is waited for first.
    [[nodiscard]] bool Saved() const {
        Trellis::Save::FinishWrite();
        return std::filesystem::exists(data / "save.dat");
    }

    // Seconds of game time in the clock's longest frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.25f) {
            engine.Step(0.25f);
        }
    }

    Platform::RecordingReportBackend& recorded = Platform::Sdk::RecordReports();
};

TEST_F(ServicesInGame, StartUpReportsTheLaunchAndTheFirstLevelAndShowsTheFreshExperience) {
    LoadGameScene();

    std::vector<std::string> kinds;
    for (const Platform::SdkReport& report : recorded.Reports()) {
        kinds.push_back(report.sdk + " " + report.kind);
    }
    EXPECT_THAT(kinds,
                ElementsAre("social initialize", "social activate_app", "analytics level_started"));
    Run(2.0f);
    const float fill =
        Find("EXPManager/Bar/Fill").GetComponent<Platform::SlicedFilledImage>()->FillAmount();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(fill), 0x00000001u);
    EXPECT_EQ(Find("EXPManager/Bar/Badge/Level").GetComponent<Platform::UIText>()->Text(), "1");
}

TEST_F(ServicesInGame, TheGameIsSavedAfterNinetySecondsOfGameTimeOnTheMainMenuToo) {
    LoadGameScene();
    ASSERT_FALSE(Saved());

    Run(89.0f);
    EXPECT_FALSE(Saved());
    Run(1.5f);
    EXPECT_TRUE(Saved());
}

}  // namespace
