#pragma once

#include <functional>
#include <iosfwd>
#include <span>
#include <string>

namespace Platform {

class ComponentRegistry;

/// The designer's content tool (the `brewline-content` executable runs it):
///
///     brewline-content [--root DIR] check|normalise PATH...
///
/// Each PATH is a content file or a folder (then every .json file under it, in name order).
/// Each file is loaded with the component types, enums and asset kinds that `registerTypes`
/// registers (the engine modules' and the game's), every behaviour's OnValidate runs, and its
/// normal form (NormaliseContentFile) is compared with the file. `check` reports each file that
/// does not load or is not in normal form; `normalise` writes the normal form back (atomically, and
/// only when it differs) and leaves files that do not load untouched. The content folder is DIR, or
/// else the nearest folder above each file that holds the build list (scenes.json).
///
/// Needs a live Engine. Returns the exit code: 0 when every file is (now) in normal form, 1
/// when some file failed, 2 for bad usage. Reports go to `out`, failures to `err`.
int RunContentTool(std::span<const std::string> args,
                   const std::function<void(ComponentRegistry&)>& registerTypes, std::ostream& out,
                   std::ostream& err);

}  // namespace Platform
