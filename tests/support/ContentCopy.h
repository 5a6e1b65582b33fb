#pragma once

#include <filesystem>
#include <string>

namespace Testing {

/// A copy of the shipped content under `folder`/content in which the level file `level` (a path
/// from the source tree's root) stands in for the first starting level; returns the copy's root.
inline std::filesystem::path ContentWithFirstLevel(const std::filesystem::path& folder,
                                                   const std::string& level) {
    const std::filesystem::path source = BREWLINE_SOURCE_DIR;
    std::filesystem::path content = folder / "content";
    std::filesystem::copy(source / "content", content, std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(source / level, content / "levels/Start 1.json",
                               std::filesystem::copy_options::overwrite_existing);
    return content;
}

}  // namespace Testing
