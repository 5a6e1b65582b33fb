// A whole start-up from untrusted save bytes: the game scene boots on them (decode, check,
// repair or set aside, build the level), then a few frames of play and a save. The first byte
// chooses the input: odd, the bytes are the whole file; even, they become the body of a
// well-framed file, so that the fuzzer reaches the records and the repairs past the checksum.
//
// The content is read once per process: each run's session builds its scene and levels from
// the same cached library, as a game that restarts a level does, so that a run costs the
// start-up's own work and not the parsing of every content file.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <vector>

#include "ScratchFolder.h"
#include "game/sim/GameSession.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/content/ContentLibrary.h"
#include "save/Save.h"
#include "save/SaveFile.h"

namespace {

// Frames enough for the level's first tweens, its agents' first steps and the per-frame
// checks of the holders and the conveyor.
constexpr int kFrames = 10;

Platform::ContentLibrary& Content() {
    static const std::unique_ptr<Platform::ContentLibrary> library =
        Brewline::Sim::GameSession::MakeLibrary(Brewline::GameAppDef::DefaultContentRoot());
    return *library;
}

void WriteSave(const std::filesystem::path& folder, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(folder / "save.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const BrewlineFuzz::ScratchFolder folder("start");
    const Platform::LogCapture quiet;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::filesystem::path& dataFolder = folder.Empty();
    WriteSave(dataFolder, (data[0] & 1u) ? std::vector<std::uint8_t>(rest.begin(), rest.end())
                                         : Trellis::SaveFile::Frame(rest));
    Platform::StaticReset::ResetAll();
    Platform::Application::SetPersistentDataPath(dataFolder);
    {
        Brewline::Sim::GameSession session({.library = &Content()});
        for (int frame = 0; frame < kFrames; ++frame) {
            session.Engine().Step(Brewline::Sim::GameSession::kDt);
        }
        if (!Trellis::Save::TrySaveGame()) {
            __builtin_trap();  // a started game must be able to save
        }
    }
    return 0;
}
