#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

/// Replaces `path` with `contents` so that a reader (or a crash at any moment) sees either the
/// old file whole or the new file whole, never a mixture.
///
/// The bytes go to a temporary file beside `path` first (`path` + ".tmp-<process>-<count>", a
/// name no other writer uses), are flushed to the disk, then the temporary file is renamed over
/// `path` and the folder is flushed so the rename itself survives a power cut.
/// Returns an empty string on success, else a message that names the file and the failed step;
/// on failure `path` is untouched and the temporary file removed.
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& path,
                                              std::string_view contents);

}  // namespace Platform
