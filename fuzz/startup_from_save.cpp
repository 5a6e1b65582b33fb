// A whole start-up from untrusted save bytes: the game scene boots on them (decode, check,
// repair or set aside, build the level), then a few frames of play and a save. The first byte
// chooses the input: odd, the bytes are the whole file; even, they become the body of a
// well-framed file, so that the fuzzer reaches the records and the repairs past the checksum.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "game/sim/GameSession.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "save/Save.h"
#include "save/SaveFile.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("brewline-fuzz-start-" + std::to_string(::getpid()));
    return folder;
}

void WriteSave(const std::vector<std::uint8_t>& bytes) {
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    std::ofstream(Folder() / "save.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Platform::LogCapture quiet;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    WriteSave((data[0] & 1u) ? std::vector<std::uint8_t>(rest.begin(), rest.end())
                             : Trellis::SaveFile::Frame(rest));
    Platform::StaticReset::ResetAll();
    Platform::Application::SetPersistentDataPath(Folder());
    {
        Brewline::Sim::GameSession session;
        for (int frame = 0; frame < 30; ++frame) {
            session.Engine().Step(Brewline::Sim::GameSession::kDt);
        }
        if (!Trellis::Save::TrySaveGame()) {
            __builtin_trap();  // a started game must be able to save
        }
    }
    return 0;
}
