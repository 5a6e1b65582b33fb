#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "save/SaveData.h"

namespace Trellis {

/// The bytes of a save file, and writing and reading them safely.
///
/// Layout: a 16-byte header, then the body.
///   bytes 0-3    magic "TRSV"
///   bytes 4-7    format version, little-endian (kFormatVersion)
///   bytes 8-11   body length in bytes, little-endian
///   bytes 12-15  CRC-32 (IEEE) of the body, little-endian
///   body         CBOR: an array with one map per record:
///                {"class": "Trellis::LevelManager", "field": "LevelIndex",
///                 "fieldType": "int32", "type": "int32", "value": 3}
///                "fieldType" is the field's declared type when written, "type" the value's exact
///                type (see TypeName); arrays are CBOR arrays, so they keep their length.
/// Bump kFormatVersion when the layout or the record keys change; a file of a newer version
/// is refused rather than misread.
class SaveFile {
public:
    SaveFile() = delete;

    static constexpr std::uint32_t kFormatVersion = 1;
    /// Files larger than this are refused without being decoded.
    static constexpr std::size_t kMaximumSize = 16u << 20;
    /// Deepest nesting a body may have (the format itself needs 3).
    static constexpr int kMaximumDepth = 8;

    [[nodiscard]] static std::vector<std::uint8_t> Encode(std::span<const SaveData> records);
    /// A whole file around `body`: the header with its length and checksum, then the body.
    [[nodiscard]] static std::vector<std::uint8_t> Frame(std::span<const std::uint8_t> body);
    /// Checks the header and checksum, decodes the body and resolves every record's field.
    /// Throws SaveError naming `path` and the first problem; nothing is assigned.
    [[nodiscard]] static std::vector<SaveData> Decode(std::span<const std::uint8_t> bytes,
                                                      const std::filesystem::path& path);

    /// Replaces `path` with `bytes` through a flushed temporary file and a rename
    /// (Platform::WriteFileAtomically), so `path` holds the old or the new contents, whole.
    /// Throws SaveError naming the file and the failed step; on failure `path` is untouched.
    static void WriteAtomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes);
    /// The whole file, which must be a regular one. Throws SaveReadError when the system fails to
    /// read it (the file may be sound), SaveError when it is missing, not a regular file or
    /// larger than kMaximumSize.
    [[nodiscard]] static std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path);
};

}  // namespace Trellis
