#pragma once

#include <filesystem>
#include <string_view>

namespace Platform {

/// The preferences store: a few named integers that live outside the save file (one-time flags
/// such as "FreePicker"; 1 usually means done).
///
/// The store is read from `prefs.json` in Application::PersistentDataPath() at first use (and
/// again at first use after StaticReset::ResetAll, which is how tests restart it). Every change
/// is written through at once, atomically (see WriteFileAtomically), so a crash keeps either the
/// old or the new values and a value that was set is never lost.
///
/// A file that cannot be read as a store (not JSON, unknown format version, a value that is not
/// a 32-bit integer) reads as empty: it is renamed aside to `prefs.json.corrupt` (or
/// `.corrupt-2`, `-3`, ... if that name is taken) and one warning naming both files and the
/// fault goes to the log. A write that fails logs an error and keeps the value in memory.
///
/// A file that the system fails to read (EIO and the like; it may well be sound) is tried three
/// times and then left as it is: the store starts from what an earlier such start kept in
/// `prefs.json.while-unreadable` (or empty) and writes its changes there. A later start that
/// reads `prefs.json` again takes those changes back into it (they are newer than its values,
/// and keys deleted meanwhile are deleted from it too) and removes the file beside. While
/// neither file can be read, nothing is written.
/// Main thread only.
class Prefs {
public:
    /// The value of `key`, or `defaultValue` when the key is absent.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    [[nodiscard]] static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Removes every key of the store (the save system does this when the save is deleted).
    static void DeleteAll();

    /// The file the store lives in.
    [[nodiscard]] static std::filesystem::path FilePath();
};

}  // namespace Platform
