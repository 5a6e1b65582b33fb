/*
 * Tests that remote values override defaults, that they are fetched once, and that misuse throws.
 * Most tests install a RecordingSource through Serve; it answers from a JSON object and logs the
 * integer keys it is asked for in the fixture's list. They then either call Initialize and read
 * the stored values with Get, or call ConfigValue to query the source directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/RemoteConfig.h"
#include "platform/sdk/RemoteConfigSource.h"
#include "platform/sdk/Sdk.h"
#include "support/DataFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Trellis::RemoteConfig;
using Key = Trellis::RemoteConfig::Key;

// The service's side: the keys asked for, in order, answered from a JSON object.
class RecordingSource : public Platform::JsonRemoteConfig {
public:
    // The log is held by reference and belongs to the caller, so it must outlive the source and
    // survives the source being replaced.
    explicit RecordingSource(nlohmann::json values, std::vector<std::string>& asked)
        : JsonRemoteConfig(std::move(values), "test"), _asked(asked) {}

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue) const override {
        // The key is logged before the lookup, so keys that have no value and fall back to the
        // default are recorded too.
        _asked.emplace_back(key);
        return JsonRemoteConfig::GetInt(key, defaultValue);
    }

private:
    std::vector<std::string>& _asked;
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void Serve(nlohmann::json values) {
        // The list is not cleared here, so a second source appends to the same log as the first.
        Platform::Sdk::SetRemoteConfig(std::make_unique<RecordingSource>(std::move(values), asked));
    }

    Testing::DataFolder folder;
    std::vector<std::string> asked;
};

TEST_F(RemoteConfigTest, WithNoRemoteValuesEveryKeyHasItsDefault) {
    Serve(nlohmann::json::object());

    RemoteConfig::Initialize();

    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopAfterRW), 120);
    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopInterstitial), 90);
    EXPECT_EQ(RemoteConfig::Get<int>(Key::IgnoredInterstitial), 90);
    // This is the order in which Initialize asks, and each key is asked for exactly once.
    EXPECT_THAT(asked, ElementsAre("LoopInterstitial", "LoopAfterRW", "IgnoredInterstitial"));
}

TEST_F(RemoteConfigTest, ARemoteValueReplacesOnlyItsKeysDefault) {
    // The second key differs from LoopAfterRW only in case. It must not match, so that value stays
    // 120 and does not become 1.
    Serve({{"LoopInterstitial", 45}, {"loopafterrw", 1}});

    RemoteConfig::Initialize();

    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopInterstitial), 45);
    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopAfterRW), 120);
    EXPECT_EQ(RemoteConfig::Get<int>(Key::IgnoredInterstitial), 90);
}

TEST_F(RemoteConfigTest, GetBeforeInitializeIsAnErrorNotADefault) {
    // The type of a key is known without a fetch; only its value is missing.
    EXPECT_EQ(RemoteConfig::GetType(Key::LoopAfterRW), RemoteConfig::ValueType::Int);
    EXPECT_EQ(RemoteConfig::GetType(Key::IgnoredInterstitial), RemoteConfig::ValueType::Int);
    // A try block is used so that the message can be checked for the key's name; reaching FAIL
    // means that Get returned a value.
    try {
        (void)RemoteConfig::Get<int>(Key::LoopAfterRW);
        FAIL() << "a value was answered before the fetch";
    } catch (const std::out_of_range& error) {
        EXPECT_THAT(error.what(), HasSubstr("LoopAfterRW"));
    }
}

TEST_F(RemoteConfigTest, ASecondInitializeFailsAndChangesNothing) {
    Serve({{"LoopInterstitial", 45}});
    RemoteConfig::Initialize();
    Serve({{"LoopInterstitial", 30}});

    EXPECT_THROW(RemoteConfig::Initialize(), std::logic_error);

    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopInterstitial), 45);
    // The log is shared by both sources, so three entries show that the second Initialize threw
    // before asking for anything; a repeated fetch would have added more.
    EXPECT_THAT(asked, ElementsAre("LoopInterstitial", "LoopAfterRW", "IgnoredInterstitial"));
}

TEST_F(RemoteConfigTest, AskingForAnotherTypeIsAnInvalidConversion) {
    Serve(nlohmann::json::object());
    RemoteConfig::Initialize();

    // Even a number is not converted: the stored int 90 is not handed out as a float.
    EXPECT_THROW((void)RemoteConfig::Get<float>(Key::LoopInterstitial), std::invalid_argument);
    EXPECT_THROW((void)RemoteConfig::Get<std::string>(Key::LoopAfterRW), std::invalid_argument);
}

TEST_F(RemoteConfigTest, AFetchWithAnUndeclaredTypeYieldsNoValue) {
    Serve({{"LoopAfterRW", 7}});

    // The source does hold 7 for this key, as the Int request below shows, so the empty result
    // comes from the Bool type alone.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        RemoteConfig::ConfigValue("LoopAfterRW", Key::LoopAfterRW, RemoteConfig::ValueType::Bool)));
    EXPECT_EQ(std::get<std::int32_t>(RemoteConfig::ConfigValue("LoopAfterRW", Key::LoopAfterRW,
                                                               RemoteConfig::ValueType::Int)),
              7);
}

// The SDK's source may be swapped after the fetch (a fresh download); a later fetch must read the
// source now in place, not the one that was freed by the swap.
TEST_F(RemoteConfigTest, AFetchAfterTheSourceIsReplacedReadsTheNewSource) {
    Serve({{"LoopAfterRW", 7}});
    RemoteConfig::Initialize();
    Serve({{"LoopAfterRW", 8}});

    // ConfigValue asks the current source and gets 8, while Get below still answers the 7 that
    // Initialize stored.
    EXPECT_EQ(std::get<std::int32_t>(RemoteConfig::ConfigValue("LoopAfterRW", Key::LoopAfterRW,
                                                               RemoteConfig::ValueType::Int)),
              8);
    EXPECT_EQ(RemoteConfig::Get<int>(Key::LoopAfterRW), 7);
}

}  // namespace
