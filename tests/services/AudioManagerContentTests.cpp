/*
 * Loads an AudioManager from JSON text and checks that each sound field ends up holding the clip
 * its text names. The fixture registers the service components and one silent clip per effect with
 * the library. A test then parses a one-object description and either instantiates it to read the
 * fields, or expects a ContentError that points at the bad field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Template.h"
#include "platform/scene/Engine.h"
#include "services/AudioManager.h"
#include "services/ServiceComponents.h"

namespace {

using Trellis::AudioManager;

// The order is significant: the first test compares entry i with the i-th field it lists.
const std::vector<std::string> kEffects{"Pop",       "Collect", "Confetti",  "LevelComplete",
                                        "LevelFail", "Bomb",    "BombDefuse"};

// popClip is pasted between the quotes as it stands, so it must hold no character that JSON needs
// escaped.
std::string ManagerWith(const std::string& popClip) {
    return R"({"objects": [{"name": "AudioManager", "components": [{"type": "Trellis::AudioManager",
      "fields": {"_pop": ")" +
           popClip + R"(", "_collect": "Collect", "_confetti": "Confetti",
      "_levelComplete": "LevelComplete", "_levelFail": "LevelFail", "_bomb": "Bomb",
      "_bombDefuse": "BombDefuse"}}]}]})";
}

class AudioManagerContent : public ::testing::Test {
protected:
    AudioManagerContent() {
        Trellis::RegisterServiceComponents(library.Registry());
        for (const std::string& name : kEffects) {
            // 48 samples at 48000 Hz make a clip of one millisecond. The clips must be added
            // before ParseText runs, since a name it can't find is an error.
            library.Registry().Assets().Add(name, std::make_shared<const Platform::AudioClip>(
                                                      name, std::vector<float>(48), 48000));
        }
    }

    Platform::Engine engine;
    Platform::ContentLibrary library{std::filesystem::temp_directory_path()};
};

TEST_F(AudioManagerContent, EachEffectNamesItsClip) {
    Platform::SceneObject& object =
        Platform::Instantiate(*library.ParseText(ManagerWith("Pop"), "prefabs/Audio.json"));
    const AudioManager& manager = *object.GetComponent<AudioManager>();
    const std::vector items{manager._pop,           manager._collect,   manager._confetti,
                            manager._levelComplete, manager._levelFail, manager._bomb,
                            manager._bombDefuse};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Fatal, because the next line dereferences the clip.
        ASSERT_NE(items[i].Clip, nullptr) << kEffects[i];
        EXPECT_EQ(items[i].Clip->Name(), kEffects[i]);
    }
}

TEST_F(AudioManagerContent, AnUnknownClipIsAnErrorAtItsField) {
    try {
        (void)library.ParseText(ManagerWith("Pops"), "prefabs/Audio.json");
        // Reached only when ParseText returns without throwing.
        ADD_FAILURE() << "an unknown clip loaded";
    } catch (const Platform::ContentError& error) {
        EXPECT_EQ(error.Pointer(), "/objects/0/components/0/fields/_pop");
    }
}

}  // namespace
