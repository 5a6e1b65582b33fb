#include "services/AdsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "config/RemoteConfig.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "platform/sdk/Sdk.h"
#include "platform/time/Time.h"
#include "save/Save.h"
#include "support/DataFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Trellis::AdsManager;

// Within the clock's longest frame, so game time is what the test counts.
constexpr float kDt = 0.25f;

class Pacing : public ::testing::Test {
protected:
    // A start-up: the remote values fetched, then the facade's Init.
    void StartUp(nlohmann::json remoteValues = nlohmann::json::object()) {
        Platform::Sdk::SetRemoteConfig(
            std::make_unique<Platform::JsonRemoteConfig>(std::move(remoteValues), "test"));
        Trellis::RemoteConfig::Initialize();
        ads.Init();
    }

    [[nodiscard]] bool Saved() const { return std::filesystem::exists(folder / "save.dat"); }

    // Runs `seconds` of frames; the seconds since the first frame at which the save file was
    // written (each one is removed again, so the next write shows). The writes run in the
    // background: each frame's is waited for.
    std::vector<long> SaveMoments(float seconds) {
        std::vector<long> moments;
        for (int frame = 0; frame < std::lround(seconds / kDt); ++frame) {
            engine.Step(kDt);
            Trellis::Save::FinishWrite();
            _elapsed += kDt;
            if (Saved()) {
                moments.push_back(std::lround(_elapsed));
                std::filesystem::remove(folder / "save.dat");
            }
        }
        return moments;
    }

    Testing::DataFolder folder;
    Platform::Engine engine;
    AdsManager& ads = engine.CreateObject("AdsManager").AddComponent<AdsManager>();

private:
    float _elapsed = 0.0f;
};

TEST_F(Pacing, WithDefaultValuesTheGameIsSavedAfterOneFullIntervalAndEveryIntervalAfter) {
    StartUp();
    EXPECT_FALSE(Saved()) << "saved at once";

    EXPECT_THAT(SaveMoments(280.0f), ElementsAre(90, 180, 270));
}

TEST_F(Pacing, ARemoteIntervalSetsThePace) {
    StartUp({{"LoopInterstitial", 30}});

    EXPECT_THAT(SaveMoments(100.0f), ElementsAre(30, 60, 90));
}

TEST_F(Pacing, HeldGameTimeDelaysTheNextSaveByAsLong) {
    StartUp();
    EXPECT_THAT(SaveMoments(40.0f), IsEmpty());
    Platform::Time::SetTimeScale(0.0f);
    EXPECT_THAT(SaveMoments(60.0f), IsEmpty());
    Platform::Time::SetTimeScale(1.0f);

    EXPECT_THAT(SaveMoments(200.0f), ElementsAre(150, 240));
}

TEST_F(Pacing, AFailingSaveIsLoggedAndThePacingGoesOn) {
    StartUp();
    // A folder where the file should go: the write cannot replace it.
    std::filesystem::create_directory(folder / "save.dat");
    const Platform::LogCapture log;
    for (int frame = 0; frame < std::lround(90.0f / kDt); ++frame) {
        engine.Step(kDt);
    }
    EXPECT_EQ(log.Count("periodic save failed"), 0) << "the write was not waited for yet";
    Trellis::Save::FinishWrite();
    ASSERT_EQ(log.Count("periodic save failed"), 1);
    EXPECT_THAT(log.Texts().back(), HasSubstr("the next one is in 90 s"));
    std::filesystem::remove(folder / "save.dat");

    EXPECT_THAT(SaveMoments(90.0f), ElementsAre(90));
}

TEST_F(Pacing, WithoutTheRemoteFetchInitFailsAndStartsNoRoutine) {
    EXPECT_THROW(ads.Init(), std::out_of_range);

    EXPECT_THAT(SaveMoments(200.0f), IsEmpty());
}

TEST_F(Pacing, ARewardedRequestSavesAndCallsNeitherCallback) {
    int calls = 0;
    AdsManager::PlayRewarded(
        Trellis::Integration::RewardedEventType::DoubleIncome, [&calls] { ++calls; },
        [&calls] { ++calls; }, {});

    EXPECT_TRUE(Saved());
    EXPECT_EQ(calls, 0);
}

}  // namespace

// The mediation key is the deployment's, set in content; the check refuses one of the wrong form.
TEST(AdsManagerAppKey, OnlyNineLowerCaseHexadecimalCharactersPassTheCheck) {
    struct Case {
        const char* key;
        bool passes;
    };
    for (const auto& [key, passes] :
         {Case{"4f1c9a07e", true}, Case{"0123456789", false}, Case{"4f1c9a07", false},
          Case{"4F1C9A07E", false}, Case{"4f1c9a07g", false}, Case{"", false}}) {
        Platform::Engine engine;
        AdsManager& ads = engine.CreateObject("Ads").AddComponent<AdsManager>();
        ads._appKey = key;
        if (passes) {
            EXPECT_NO_THROW(ads.OnValidate()) << key;
        } else {
            EXPECT_THAT([&ads] { ads.OnValidate(); },
                        ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("_appKey")))
                << key;
        }
    }
}
