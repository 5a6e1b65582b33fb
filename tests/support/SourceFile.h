#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace Testing {

/// The text of `file`, a path from the source tree's root (test fixtures, shipped content).
/// Throws std::runtime_error naming the file when it cannot be read.
inline std::string ReadSourceFile(const std::string& file) {
    std::ifstream in(std::filesystem::path(BREWLINE_SOURCE_DIR) / file);
    if (!in) {
        throw std::runtime_error("cannot read test file " + file);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace Testing
