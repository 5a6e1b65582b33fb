/*
 * Drives level play, custom events and SDK start-up against a recording report backend, then
 * compares what was recorded, in order, with expected text. Each report is flattened to one line,
 * so a single comparison checks the SDK, kind, fields and sequence together. The level tests set
 * the counters after the fixture has loaded the save, then build the level and step the game
 * through its states.
 */
#include "services/Analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Game.h"
#include "levels/LevelManagerMulti.h"
#include "platform/sdk/Sdk.h"
#include "save/Save.h"
#include "services/Event.h"
#include "support/LevelWorld.h"

namespace {

using Platform::SdkReport;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Trellis::Analytics;
using Trellis::LevelManager;
using Trellis::Core::Game;
using Trellis::Integration::Event;
using Trellis::Integration::EventType;
using Trellis::Integration::RewardedEventType;
using Trellis::Integration::RWState;

// "sdk kind [name] [level] [parameters]" of every report, in order.
std::vector<std::string> Lines(const std::vector<SdkReport>& reports) {
    std::vector<std::string> lines;
    for (const SdkReport& report : reports) {
        std::string line = report.sdk + " " + report.kind;
        // The fixed field order makes the text predictable, and an absent field adds nothing. A
        // level of 0 is still present, so it prints as "0".
        for (const char* field : {"name", "level", "value", "parameters"}) {
            if (report.fields.contains(field)) {
                const auto& value = report.fields[field];
                // Strings are taken raw because dump() would put quotes around them; numbers and
                // the parameter bag print as JSON, such as {"b":"c"}.
                line += " " + (value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
        lines.push_back(line);
    }
    return lines;
}

class LevelReports : public ::testing::Test {
protected:
    LevelReports()
        : manager(world.AddManager(world.StagelessList("Start", 3), world.StagelessList("Loop", 2),
                                   world.StagelessList("Hard", 2))) {
        Trellis::Save::Load();
    }

    // Must stay declared above manager: members initialise in declaration order, and manager is
    // built from this world.
    Testing::LevelWorld world;
    Trellis::LevelManagerMulti& manager;
    Platform::RecordingReportBackend& recorded = Platform::Sdk::RecordReports();
};

TEST_F(LevelReports, ANormalLevelReportsTheCounterBeforeItMovesAndTheNextStartTheNewOne) {
    LevelManager::LevelIndex = 4;
    manager.Build();
    Game::Activate();
    Game::LevelComplete();
    // The completion moved the counter from 4 to 5, yet its report below still says 4; the start
    // that follows Continue says 5.
    EXPECT_EQ(LevelManager::LevelIndex, 5);
    Game::Continue();
    Game::LevelFail();

    EXPECT_THAT(Lines(recorded.Reports()),
                ElementsAre("analytics level_started 4", "analytics level_completed 4",
                            "analytics level_started 5", "analytics level_failed 5"));
}

TEST_F(LevelReports, AChallengeLevelReportsTheMainCounterExceptForItsCompletion) {
    LevelManager::LevelIndex = 6;
    manager.isHardLevel = true;
    // Differs from the main counter's 6 so that the expected lines show which counter each report
    // used: 6 for start and fail, 1 for completion.
    manager.hardLevelIndex = 1;
    manager.Build();
    Game::Activate();
    Game::LevelFail();
    Game::LevelComplete();

    EXPECT_THAT(Lines(recorded.Reports()),
                ElementsAre("analytics custom_event hard_level_started 6",
                            "analytics custom_event hard_level_failed 6",
                            "analytics custom_event hard_level_completed 1"));
}

class Reports : public ::testing::Test {
protected:
    Platform::RecordingReportBackend& recorded = Platform::Sdk::RecordReports();
};

TEST_F(Reports, CustomEventsAreNamedFromTheirEnumerationsAtLevelZeroWithTheBag) {
    const Platform::SdkParameters bag{{"coins", std::int64_t{20}}, {"where", std::string("shop")}};
    Event::Send(EventType::Upgrade, bag);
    Event::SendRW(RewardedEventType::DoubleIncome, RWState::Click, {});
    Event::SendRW(RewardedEventType::DoubleIncome, RWState::Success, bag);
    Event::SendRW(RewardedEventType::DoubleIncome, RWState::Fail, {});

    EXPECT_THAT(
        Lines(recorded.Reports()),
        ElementsAre(
            R"(analytics custom_event upgrade 0 {"coins":20,"where":"shop"})",
            "analytics custom_event rw_doubleincome_click 0",
            R"(analytics custom_event rw_doubleincome_success 0 {"coins":20,"where":"shop"})",
            "analytics custom_event rw_doubleincome_fail 0"));
}

// A value to sum would show up between the name and the parameters, since Lines prints that field
// when it is present.
TEST_F(Reports, AppEventsCarryNoValueToSumAndOnlyTheirOneParameter) {
    Analytics::SendRewardedEvent();
    Analytics::SendInterstitialEvent();
    Analytics::SendFacebookEvent("a", "b", "c");

    EXPECT_THAT(Lines(recorded.Reports()),
                ElementsAre("social app_event rewarded_show", "social app_event ads_show",
                            R"(social app_event a {"b":"c"})"));
}

TEST_F(Reports, InitializeReportsTheActivationOnlyWhenItBringsTheSocialSdkUp) {
    std::vector<std::string> order;
    // Reading the last report inside the callback proves the order: the activation was already
    // recorded when the callback ran.
    Analytics::Initialize(
        [&] { order.push_back("first, after " + Lines(recorded.Reports()).back()); });
    // Drops the first call's reports, so the empty check at the end covers the second call alone,
    // whose callback must still run.
    recorded.Clear();

    Analytics::Initialize([&] { order.emplace_back("second"); });

    EXPECT_THAT(order, ElementsAre("first, after social activate_app", "second"));
    EXPECT_THAT(recorded.Reports(), IsEmpty());
}

}  // namespace
