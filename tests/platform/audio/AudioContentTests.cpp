/*
 * Builds audio components from JSON text and checks both outcomes: the fields reach live
 * components, or a bad clip name raises an error that points at its place in the text. The fixture
 * registers the component types first, and each test then parses and instantiates through Build.
 */
#include "platform/audio/AudioComponents.h"

#include <gtest/gtest.h>

#include "platform/app/PlatformComponents.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "support/DataFolder.h"

namespace {

using Platform::AudioSource;

class AudioContent : public ::testing::Test {
protected:
    // The parser needs the component types registered before it meets their names. The library
    // member is already constructed when this body runs.
    AudioContent() { Platform::RegisterPlatformComponents(library.Registry()); }

    Platform::SceneObject& Build(std::string_view text) {
        // The path labels the text for error messages; the unknown-clip test expects it back from
        // File().
        return Platform::Instantiate(*library.ParseText(text, "prefabs/Speaker.json"));
    }

    Testing::DataFolder folder;
    Platform::Engine engine;
    // Must stay below the folder, whose path its initialiser uses.
    Platform::ContentLibrary library{folder.Path()};
};

TEST_F(AudioContent, APoolOfChannelsAndAListenerComeFromContent) {
    auto& speaker = Build(R"({"objects": [{"name": "Audio", "components": [
        {"type": "Platform::AudioSource", "fields": {"clip": "Landing", "pitch": 1.26, "volume": 0.6}},
        {"type": "Platform::AudioSource"},
        {"type": "Platform::AudioListener"}]}]})");

    // The components are expected in the order of the JSON array, so index 1 is the source without
    // fields, which shows the defaults.
    const auto sources = speaker.GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]->Clip(), Platform::AudioClips::Find("Landing"));
    EXPECT_FLOAT_EQ(sources[0]->Pitch(), 1.26f);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.6f);
    EXPECT_EQ(sources[1]->Clip(), nullptr);
    EXPECT_FLOAT_EQ(sources[1]->Pitch(), 1.0f);
    EXPECT_NE(speaker.GetComponent<Platform::AudioListener>(), nullptr);

    sources[0]->Play();
    EXPECT_TRUE(sources[0]->IsPlaying()) << "a built channel is live";
}

TEST_F(AudioContent, AnUnknownClipNameIsAContentErrorAtItsField) {
    try {
        (void)Build(R"({"objects": [{"name": "Audio", "components": [
            {"type": "Platform::AudioSource", "fields": {"clip": "Trumpet"}}]}]})");
        FAIL() << "an unknown clip loaded";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.File(), "prefabs/Speaker.json");
        // The pointer counts from zero: first object, first component, then the field's name.
        EXPECT_EQ(error.Pointer(), "/objects/0/components/0/fields/clip");
        EXPECT_NE(error.Message().find("Trumpet"), std::string::npos) << error.what();
        EXPECT_NE(error.Message().find("audio clip"), std::string::npos) << error.what();
    }
    // A failed load must not leave a half-built object in the scene.
    EXPECT_EQ(engine.ActiveScene().Find("Audio"), nullptr);
}

}  // namespace
