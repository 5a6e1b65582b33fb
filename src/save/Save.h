#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Event.h"
#include "save/SaveAttribute.h"
#include "save/SaveData.h"

namespace Trellis {

/// The save facade: every persisted field (see SaveAttributeFinder) in one file, "save.dat" in
/// the persistent data folder, written atomically (see SaveFile for the layout).
///
/// Errors of the file system and of decoding are not caught here: they reach the caller as
/// SaveError, whose message names the file and the fault. Main thread only.
class Save {
public:
    Save() = delete;

    /// The persistent data folder followed by "/save.dat"; fixed at first use.
    [[nodiscard]] static const std::string& SavePath();

    /// Brings every persisted field to its saved value, or to its default when there is no file
    /// (nothing is written then). The whole file is decoded and checked before anything is
    /// assigned: a damaged file, an unknown field or a value whose type is not its field's
    /// throws SaveError naming the file and the fault, and no field changes. A value the game
    /// cannot play is repaired (see RepairForPlay) and the file is first copied to
    /// "save.dat.repaired-<UTC time>". Records are then assigned in file order. Fields the file
    /// does not name keep their values, except array fields, which take their default so that no
    /// reader meets a missing array.
    ///
    /// Progress saved beside a save that could not be read (UnreadFallbackPath) is taken back
    /// once the save reads again: of the two, the one that HoldsMoreProgress (a tie keeps the
    /// save) is loaded and becomes "save.dat", the other is moved to "<its name>.superseded-<UTC
    /// time>", and saves go to "save.dat" again. A damaged file beside is set aside as
    /// unreadable; one that cannot be read now stays for a later start. With no "save.dat", the
    /// file beside takes its place.
    static void Load();
    /// Captures every persisted field and writes the file. Throws SaveError; the previous file
    /// is then intact.
    static void SaveGame();
    /// Writes `saveDatas` as the file; they become the last written records.
    static void SaveGame(std::vector<SaveData> saveDatas);
    /// SaveGame(), with a failure logged as one error instead of thrown; for callers that have
    /// no one to report to (the pause notification, the end of a level). Raises OnSaveFailed
    /// with the error, or OnSaved; the next save moment tries again. Returns success.
    static bool TrySaveGame();
    /// TrySaveGame with the file written off the frame: the fields are captured now (the save
    /// holds the game as it stands at the call), and the SaveWriter's thread encodes, writes and
    /// flushes the file. The call never waits for the disk: a save still being written goes on,
    /// and this one is written after it (in place of one still waiting, which it holds all of).
    /// Every later call of this class that touches the file (a save, a load, Exists, a delete)
    /// first waits for those writes, so saves land in order and a read sees the newest. A
    /// write's outcome is reported as TrySaveGame's is (logged, OnSaved or OnSaveFailed,
    /// counted) when it is collected or waited for. False, reported, when the capture fails.
    static bool TrySaveGameInBackground();
    /// Waits for the writes of TrySaveGameInBackground, if any, and reports their outcomes.
    static void FinishWrite();
    /// Reports the outcomes of the writes that have ended; never waits. Polled every frame by
    /// whoever shows the outcome, so a failed level-end write is reported as soon as it is known.
    static void CollectFinishedWrite();
    /// How many TrySaveGame calls (and background writes) of this process failed.
    [[nodiscard]] static int FailedSaves();
    /// The error of the last TrySaveGame when it failed; empty once one succeeds.
    [[nodiscard]] static const std::string& LastFailure();
    [[nodiscard]] static bool Exists();
    /// Forgets the last written records, clears the whole preferences store, raises
    /// OnSaveDeleted, then deletes the file ("There is no save data!" in the log when there is
    /// none; "Save deleted!" when `debug`). Live fields keep their values.
    static void DeleteSave(bool debug);
    /// The records in the file, not assigned. With no file, first applies the defaults to the
    /// live fields and writes a file from them.
    [[nodiscard]] static std::vector<SaveData> GetCurrentValues();
    /// The default of every persisted field, by bare field name.
    [[nodiscard]] static std::map<std::string, SaveAttribute, std::less<>> GetDefaultValues();

    /// Start-up recovery from a file that Load() could not use: logs one error naming the file
    /// and `reason`, moves the file aside to "save.dat.unreadable-<UTC time>" so that no later
    /// save overwrites it, then applies the defaults so that the game can start. Progress saved
    /// beside an earlier unreadable save (UnreadFallbackPath) is then loaded over the defaults.
    static void SetAsideUnreadable(std::string_view reason);
    /// After a SaveReadError that retries did not clear: logs `reason`, applies the defaults and
    /// sends every save of this process to UnreadFallbackPath(), so that the file that could
    /// not be read (and may hold the player's progress) is never written over. What an earlier
    /// such start saved there is loaded over the defaults, so that it is not written over either;
    /// when that file cannot be read now, every save of this process fails (and is reported).
    static void StartWithoutUnreadFile(std::string_view reason);
    /// SavePath() followed by ".while-unreadable"; fixed at first use.
    [[nodiscard]] static const std::string& UnreadFallbackPath();

    /// The records of the last SaveGame of this process (a save off the frame keeps its own);
    /// empty after DeleteSave.
    [[nodiscard]] static const std::optional<std::vector<SaveData>>& SaveDataArray();

    static inline Platform::Event<> OnSaveDeleted;
    /// Raised by TrySaveGame: the progress is on disk.
    static inline Platform::Event<> OnSaved;
    /// Raised by TrySaveGame with the error (which names the file and the failed step).
    static inline Platform::Event<const std::string&> OnSaveFailed;
};

}  // namespace Trellis
