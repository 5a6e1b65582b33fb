#include "save/Save.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Prefs.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveError.h"
#include "save/SaveFile.h"
#include "save/SaveProgress.h"
#include "save/SaveRepair.h"
#include "save/SaveWriter.h"

namespace Trellis {
namespace {

std::optional<std::string> _savePath;
std::optional<std::string> _fallbackPath;
std::optional<std::vector<SaveData>> _saveDataArray;
// The writes of TrySaveGameInBackground, and the outcomes taken from it, kept for reuse.
SaveWriter _writer;
std::vector<std::string> _writeOutcomes;
// Where saves go: beside the save while it cannot be read, nowhere while neither it nor the file
// beside it can, so that no save is written over progress that could not be read.
enum class WriteTarget { Save, Beside, Nowhere };
WriteTarget _writeTarget = WriteTarget::Save;
int _failedSaves = 0;
std::string _lastFailure;

// An I/O error is often passing (a busy or waking disk); a damaged file reads the same each time.
constexpr int kReadAttempts = 3;

const Platform::StaticReset resetSave{"Trellis::Save", [] {
                                          _writer.WaitForAll();
                                          _writer.TakeOutcomes(_writeOutcomes);
                                          Save::OnSaveDeleted.Clear();
                                          Save::OnSaved.Clear();
                                          Save::OnSaveFailed.Clear();
                                          _failedSaves = 0;
                                          _lastFailure.clear();
                                          _savePath.reset();
                                          _fallbackPath.reset();
                                          _saveDataArray.reset();
                                          _writeTarget = WriteTarget::Save;
                                      }};

void NoteFailedSave(const std::string& what) {
    Platform::Log::Error("the game was not saved: " + what);
    ++_failedSaves;
    _lastFailure = what;
    Save::OnSaveFailed.Raise(_lastFailure);
}

void NoteSaved() {
    _lastFailure.clear();
    Save::OnSaved.Raise();
}

// A background write's outcome counts as its save's own, reported on the main thread.
void ReportWrites() {
    // Taken out of the kept list: a handler of the report may save, and so report, again.
    std::vector<std::string> ended;
    ended.swap(_writeOutcomes);
    _writer.TakeOutcomes(ended);
    for (const std::string& error : ended) {
        if (error.empty()) {
            NoteSaved();
        } else {
            NoteFailedSave("save file not written: " + error);
        }
    }
    ended.clear();
    _writeOutcomes.swap(ended);
}

std::vector<SaveData> ReadFile(const std::filesystem::path& path) {
    Save::FinishWrite();
    for (int attempt = 1;; ++attempt) {
        try {
            return SaveFile::Decode(SaveFile::ReadAll(path), path);
        } catch (const SaveReadError&) {
            if (attempt == kReadAttempts) {
                throw;
            }
        }
    }
}

// Kept storage (SavePath, UnreadFallbackPath): a background save copies it without allocating.
const std::string& WritePath() {
    switch (_writeTarget) {
        case WriteTarget::Save:
            return Save::SavePath();
        case WriteTarget::Beside:
            return Save::UnreadFallbackPath();
        case WriteTarget::Nowhere:
            break;
    }
    throw SaveError("neither " + Save::SavePath() + " nor " + Save::UnreadFallbackPath() +
                    " could be read: nothing is saved, so that neither is written over");
}

// Every record is checked before the first is assigned, so a file that cannot be applied whole
// changes nothing in memory.
void RejectMismatchedTypes(const std::vector<SaveData>& records,
                           const std::filesystem::path& file) {
    for (const SaveData& record : records) {
        const SaveField& field = record.FieldInfo();
        if (TypeOf(record.GetValue()) != field.FieldType()) {
            throw SaveError("save file " + file.string() + ": the record of " +
                            field.QualifiedName() + " holds a " +
                            std::string(TypeName(TypeOf(record.GetValue()))) +
                            " value, but the field is " + std::string(TypeName(field.FieldType())));
        }
    }
}

// An older build may not have written an array field; its readers index into it, so it takes
// its default rather than staying without elements. Scalars stay as they were.
void DefaultMissingArrays(const std::vector<SaveData>& loaded) {
    std::set<const SaveField*> named;
    for (const SaveData& record : loaded) {
        named.insert(&record.FieldInfo());
    }
    for (const SaveField* field : SaveAttributeFinder::PersistedFields()) {
        if (IsArray(field->FieldType()) && !named.contains(field)) {
            SaveAttributeFinder::SetDefaultValue(*field);
        }
    }
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    return {text.data(), std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &utc)};
}

// `kind` says why the file was set aside: "unreadable", "repaired", "superseded".
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view kind) {
    const std::string base = file.string() + "." + std::string(kind) + "-" + UtcStamp();
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

// The next save writes the repaired values over the file: the player's original stays beside it.
void KeepRepairedOriginal(const std::filesystem::path& file) {
    const std::filesystem::path backup = FreeAsideName(file, "repaired");
    std::error_code error;
    std::filesystem::copy_file(file, backup, error);
    Platform::Log::Warning(
        error ? "save file " + file.string() + ": its original could not be kept (" +
                    error.message() + ") and the next save replaces it"
              : "save file " + file.string() + ": the original, before its repair, is kept as " +
                    backup.string());
}

struct LoadedSave {
    std::vector<SaveData> records;  // their types already checked
    std::filesystem::path file;     // where they were read
};

// Repaired, then assigned in file order: the live fields hold the file's progress.
void Apply(LoadedSave loaded) {
    if (RepairForPlay(loaded.records, loaded.file.string())) {
        KeepRepairedOriginal(loaded.file);
    }
    for (const SaveData& record : loaded.records) {
        record.SetValue();
    }
    DefaultMissingArrays(loaded.records);
}

// Empty when the file could not be moved: it then stays where it is, warned about.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file,
                                               std::string_view kind) {
    const std::filesystem::path aside = FreeAsideName(file, kind);
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    if (error) {
        Platform::Log::Warning("save file " + file.string() + ": cannot be moved to " +
                               aside.string() + " (" + error.message() + ")");
        return std::nullopt;
    }
    return aside;
}

// The progress saved beside the save while it could not be read. A damaged file holds nothing to
// take and is set aside; one that cannot be read now is left for a later start.
std::optional<std::vector<SaveData>> ReadBeside() {
    const std::filesystem::path beside = Save::UnreadFallbackPath();
    try {
        std::vector<SaveData> records = ReadFile(beside);
        RejectMismatchedTypes(records, beside);
        return records;
    } catch (const SaveReadError& error) {
        Platform::Log::Error(std::string(error.what()) +
                             "; the progress saved there is left for a later start");
    } catch (const std::exception& error) {
        const std::optional<std::filesystem::path> aside = MoveAside(beside, "unreadable");
        Platform::Log::Error(std::string(error.what()) + "; the progress saved there is not taken" +
                             (aside ? ", the file is kept as " + aside->string() : ""));
    }
    return std::nullopt;
}

// Of the save and the progress saved beside it while the save could not be read, the one with
// more progress becomes the save; the other is kept aside, so neither is lost.
LoadedSave TakeTheFurthestOf(LoadedSave current) {
    std::optional<std::vector<SaveData>> beside = ReadBeside();
    if (!beside) {
        return current;
    }
    const std::filesystem::path besidePath = Save::UnreadFallbackPath();
    if (!HoldsMoreProgress(*beside, current.records)) {
        const std::optional<std::filesystem::path> aside = MoveAside(besidePath, "superseded");
        Platform::Log::Info("save file " + current.file.string() + " holds more progress than " +
                            besidePath.string() + ", saved while it could not be read" +
                            (aside ? "; that one is kept as " + aside->string() : ""));
        return current;
    }
    const std::optional<std::filesystem::path> aside = MoveAside(current.file, "superseded");
    std::error_code error;
    if (aside) {
        std::filesystem::rename(besidePath, current.file, error);
    }
    if (!aside || error) {
        _writeTarget = WriteTarget::Beside;
        Platform::Log::Warning("the game goes on from " + besidePath.string() +
                               ", which holds more progress than " + current.file.string() +
                               ", and saves there");
        return {std::move(*beside), besidePath};
    }
    Platform::Log::Info("the progress saved in " + besidePath.string() + " while " +
                        current.file.string() + " could not be read is further: it is the save " +
                        "now, the earlier one is kept as " + aside->string());
    return {std::move(*beside), current.file};
}

// The save, or with none, the progress saved beside a save that could not be read (the save is
// gone since); empty when there is neither.
std::filesystem::path FileToLoad() {
    std::filesystem::path file = Save::SavePath();
    std::filesystem::path beside = Save::UnreadFallbackPath();
    if (std::filesystem::exists(file)) {
        return file;
    }
    if (!std::filesystem::exists(beside)) {
        return {};
    }
    std::error_code error;
    std::filesystem::rename(beside, file, error);
    if (error) {
        _writeTarget = WriteTarget::Beside;
        Platform::Log::Warning("save file " + file.string() + " is missing and " + beside.string() +
                               " cannot take its place (" + error.message() +
                               "): the game goes on from it and saves there");
        return beside;
    }
    Platform::Log::Info("save file " + file.string() + " is missing: the progress saved in " +
                        beside.string() + " takes its place");
    return file;
}

// A start that cannot use the save goes on from what an earlier such start saved beside it, so
// that this one does not write over that progress in turn.
void ContinueFromBeside() {
    const std::filesystem::path beside = Save::UnreadFallbackPath();
    if (!std::filesystem::exists(beside)) {
        return;
    }
    if (std::optional<std::vector<SaveData>> records = ReadBeside()) {
        Platform::Log::Info("the game goes on from the progress saved in " + beside.string());
        Apply({std::move(*records), beside});
    } else if (_writeTarget == WriteTarget::Beside && std::filesystem::exists(beside)) {
        _writeTarget = WriteTarget::Nowhere;  // it could not be read now, but may hold progress
    }
}

}  // namespace

const std::string& Save::SavePath() {
    if (!_savePath) {
        _savePath = Platform::Application::PersistentDataPath().string() + "/save.dat";
    }
    return *_savePath;
}

void Save::Load() {
    FinishWrite();
    const std::filesystem::path file = FileToLoad();
    if (file.empty()) {
        SaveAttributeFinder::SetDefaultValues();
        return;
    }
    LoadedSave loaded{ReadFile(file), file};
    RejectMismatchedTypes(loaded.records, file);
    if (file == SavePath() && std::filesystem::exists(UnreadFallbackPath())) {
        loaded = TakeTheFurthestOf(std::move(loaded));
    }
    Apply(std::move(loaded));
}

void Save::SaveGame() {
    SaveGame(SaveAttributeFinder::GetSaveFields());
}

void Save::SaveGame(std::vector<SaveData> saveDatas) {
    FinishWrite();
    _saveDataArray = std::move(saveDatas);
    SaveFile::WriteAtomically(WritePath(), SaveFile::Encode(*_saveDataArray));
}

bool Save::TrySaveGame() {
    try {
        SaveGame();
    } catch (const std::exception& error) {
        NoteFailedSave(error.what());
        return false;
    }
    NoteSaved();
    return true;
}

int Save::FailedSaves() {
    return _failedSaves;
}

const std::string& Save::LastFailure() {
    return _lastFailure;
}

bool Save::TrySaveGameInBackground() {
    try {
        ReportWrites();
        // The writer gets captured records and the path, nothing of the live game; encoding
        // there keeps its hundreds of allocations off the frame, and a write still in flight
        // holds up no frame.
        _writer.Write(WritePath(), &SaveAttributeFinder::RefreshSaveFields);
        return true;
    } catch (const std::exception& error) {
        NoteFailedSave(error.what());
        return false;
    }
}

void Save::FinishWrite() {
    _writer.WaitForAll();
    ReportWrites();
}

void Save::CollectFinishedWrite() {
    ReportWrites();
}

const std::optional<std::vector<SaveData>>& Save::SaveDataArray() {
    return _saveDataArray;
}

bool Save::Exists() {
    FinishWrite();
    return std::filesystem::exists(SavePath());
}

void Save::DeleteSave(bool debug) {
    FinishWrite();
    _saveDataArray.reset();
    Platform::Prefs::DeleteAll();
    OnSaveDeleted.Raise();
    if (!Exists()) {
        Platform::Log::Info("There is no save data!");
        return;
    }
    std::error_code error;
    if (!std::filesystem::remove(SavePath(), error)) {
        throw SaveError("save file " + SavePath() + ": cannot delete: " + error.message());
    }
    if (debug) {
        Platform::Log::Info("Save deleted!");
    }
}

std::vector<SaveData> Save::GetCurrentValues() {
    if (!Exists()) {
        SaveAttributeFinder::SetDefaultValues();
        SaveGame();
    }
    return ReadFile(SavePath());
}

std::map<std::string, SaveAttribute, std::less<>> Save::GetDefaultValues() {
    return SaveAttributeFinder::GetDefaultValues();
}

void Save::SetAsideUnreadable(std::string_view reason) {
    FinishWrite();
    const std::filesystem::path file = SavePath();
    const std::filesystem::path aside = FreeAsideName(file, "unreadable");
    std::error_code error;
    std::filesystem::rename(file, aside, error);
    const std::string kept = error ? "it could not be moved aside (" + error.message() +
                                         "), so it will be overwritten by the next save"
                                   : "it was kept as " + aside.string();
    Platform::Log::Error("the save file " + file.string() + " could not be loaded (" +
                         std::string(reason) + "); " + kept +
                         "; the game starts from the defaults");
    SaveAttributeFinder::SetDefaultValues();
    ContinueFromBeside();
}

void Save::StartWithoutUnreadFile(std::string_view reason) {
    _writeTarget = WriteTarget::Beside;
    Platform::Log::Error("the save file " + SavePath() + " could not be read after " +
                         std::to_string(kReadAttempts) + " tries (" + std::string(reason) +
                         "); it is left as it is, the game starts from the defaults and saves to " +
                         UnreadFallbackPath() + " until a later start can read it");
    SaveAttributeFinder::SetDefaultValues();
    ContinueFromBeside();
}

const std::string& Save::UnreadFallbackPath() {
    if (!_fallbackPath) {
        _fallbackPath = SavePath() + ".while-unreadable";
    }
    return *_fallbackPath;
}

}  // namespace Trellis
