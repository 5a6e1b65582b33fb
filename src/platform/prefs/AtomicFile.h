#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

/// Replaces `path` with `contents` so that a reader (or a crash at any moment) sees either the
/// old file whole or the new file whole, never a mixture.
///
/// The bytes go to `path` + ".tmp" first, are flushed to the disk, then the temporary file is
/// renamed over `path` and the folder is flushed so the rename itself survives a power cut.
/// Returns an empty string on success, else a message that names the file and the failed step;
/// on failure `path` is untouched (a stale ".tmp" may remain and is overwritten next time).
[[nodiscard]] std::string WriteFileAtomically(const std::filesystem::path& path,
                                              std::string_view contents);

/// The temporary file WriteFileAtomically writes before the rename.
[[nodiscard]] std::filesystem::path AtomicTemporaryPath(const std::filesystem::path& path);

}  // namespace Platform
