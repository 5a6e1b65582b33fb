/*
 * Sets up the world in which the bomb tests run and gives them short ways to look into it. The
 * constructor equips the audio manager with channels and clips, Build loads the level with the
 * middle bomb changed, and the lookups find bombs, cups and effects by their path in that level.
 * Build must run before any lookup by cell, as those go through the level pointer it sets.
 */
#include "BombWorld.h"

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Template.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"
#include "services/AudioManager.h"

namespace Brewline::Testing {
namespace {

// Long enough that a sound started shortly before a check is still playing when SoundsPlaying
// looks.
constexpr float kClipSeconds = 3.0f;
constexpr int kChannels = 4;
constexpr int kRate = 8000;

Platform::AudioClipPtr Clip(const char* name) {
    // The samples are value-initialised to zero, so each clip is 3 × 8000 = 24000 samples of
    // silence, told apart by name.
    return std::make_shared<Platform::AudioClip>(
        name, std::vector<float>(static_cast<std::size_t>(kClipSeconds * kRate)), kRate);
}

}  // namespace

BombWorld::BombWorld() {
    auto& audio = Trellis::AudioManager::Instance();
    for (int i = 0; i < kChannels; ++i) {
        _channels.push_back(&audio.Object().AddComponent<Platform::AudioSource>());
    }
    audio._bomb.Clip = Clip("Bomb");
    audio._bombDefuse.Clip = Clip("BombDefuse");
    audio._pop.Clip = Clip("Pop");
    Trellis::AudioManager::AudioEnabled = true;
    // Called last, once the channels and clips are in place.
    audio.Init();
}

// Points level at the new level without destroying the one before, so a test that builds twice
// destroys the old one itself.
Platform::SceneObject& BombWorld::Build(int timer, bool free) {
    std::ifstream in(std::string(BREWLINE_SOURCE_DIR) + "/tests/game/bomb/BombLevel.json");
    nlohmann::json file = nlohmann::json::parse(in);
    // The indices follow the layout of BombLevel.json, so they must change along with it. Only the
    // bomb in Cell 1 1 is altered, and only in memory; other bombs keep the file's values.
    for (auto& cell : file["objects"][0]["children"][4]["children"]) {
        if (cell["name"] == "Cell 1 1") {
            auto& fields = cell["children"][0]["overrides"][0]["components"]["Brewline::Bomb"];
            fields["bombTimer"] = timer;
            fields["canBeDisarmed"] = free;
        }
    }
    level = &Platform::Instantiate(*library.ParseText(file.dump(), "BombLevel.json"));
    return *level;
}

Bomb& BombWorld::BombAt(const std::string& cell) const {
    // The cell is the object's full name: "Cell 1 1" gives "Board/Cell 1 1/Bomb". The results of
    // Find and GetComponent are dereferenced unchecked, so the path must exist.
    return *level->Find("Board/" + cell + "/Bomb")->GetComponent<Bomb>();
}

Coffee& BombWorld::Cup(int row, int column) const {
    return *level->Find("Board/Cell " + std::to_string(row) + " " + std::to_string(column) + "/Cup")
                ->GetComponent<Coffee>();
}

Platform::SceneObject& BombWorld::Model(const Bomb& bomb) {
    return *bomb.Object().Find("Upright/Model");
}

Platform::SceneObject& BombWorld::Triggers(const Bomb& bomb) {
    return *bomb.Object().Find("Upright/Triggers");
}

Platform::Outline& BombWorld::OutlineOf(const Bomb& bomb) {
    return *Model(bomb).Find("Look")->GetComponent<Platform::Outline>();
}

Platform::ParticleEffect& BombWorld::Effect(const Bomb& bomb, const std::string& path) {
    return *bomb.Object().Find("Upright/" + path)->GetComponent<Platform::ParticleEffect>();
}

Platform::ParticleEffect& BombWorld::Fuse(const Bomb& bomb) {
    return Effect(bomb, "Model/Look/Spark");
}

std::string BombWorld::Label(const Bomb& bomb) {
    return bomb.CounterLabel()->Text();
}

std::vector<std::pair<std::string, float>> BombWorld::SoundsPlaying() const {
    std::vector<std::pair<std::string, float>> playing;
    for (const Platform::AudioSource* channel : _channels) {
        // Entries come in channel order, not in the order the sounds began, which matters when
        // comparing more than one.
        if (channel->IsPlaying()) {
            playing.emplace_back(channel->Clip()->Name(), channel->Pitch());
        }
    }
    return playing;
}

double BombWorld::NextTick(float limit) {
    const std::string shown = Label(Middle());
    // If the label doesn't change within the limit, the test is marked as failed but goes on, and
    // the time returned is then that of the timeout.
    EXPECT_TRUE(RunUntil([&] { return Label(Middle()) != shown; }, limit)) << "after " << shown;
    return Platform::Time::Now();
}

}  // namespace Brewline::Testing
