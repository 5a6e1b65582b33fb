#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/render/GlRenderBackend.h"

namespace Brewline::Sim {

/// What `brewline-sim shots --scene NAME` draws: any scene of the content folder (build list
/// or not, e.g. the toolkit sandbox), played through the real pointer route by a fixed tour.
///
/// | frames   | the pointer                                                               |
/// |----------|---------------------------------------------------------------------------|
/// | 10       | goes down at (0.3, 0.2) of the screen                                     |
/// | 11 to 30 | drags up and to the right, to 0.08 screen heights from where it went down |
/// | to 89    | holds there                                                               |
/// | 90       | lifts                                                                     |
/// | 110, 111 | taps the centre of `tapObject`'s first collider, when one is named         |
struct SceneShotsDef {
    std::filesystem::path contentRoot;
    /// The scene's file stem under scenes/ ("Sandbox").
    std::string scene;
    std::filesystem::path outFolder;
    std::vector<long> frames;
    Platform::WindowDef window;
    std::string tapObject;
    std::uint32_t seed = 1;
};

/// Loads the scene into a fresh engine drawn offscreen, steps 60 frames a second through the
/// tour and writes "<scene>-frame-<N>.png" for each chosen frame into the out folder (listed on
/// `out`). Returns 0 when every shot was written, 1 otherwise (the reason on `err`). Throws
/// Platform::ContentError for a scene that cannot load, std::runtime_error for a tap object
/// the scene lacks.
int RunSceneShots(const SceneShotsDef& def, std::ostream& out, std::ostream& err);

}  // namespace Brewline::Sim
