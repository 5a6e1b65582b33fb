#include "save/Save.h"

#include <array>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>

#include "platform/base/Application.h"
#include "platform/base/BackgroundTask.h"
#include "platform/base/Log.h"
#include "platform/base/StaticReset.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Prefs.h"
#include "save/SaveAttributeFinder.h"
#include "save/SaveError.h"
#include "save/SaveFile.h"
#include "save/SaveRepair.h"

namespace Trellis {
namespace {

std::optional<std::string> _savePath;
std::optional<std::vector<SaveData>> _saveDataArray;
// A write started by TrySaveGameInBackground; it gives the failure, empty when written.
std::unique_ptr<Platform::BackgroundTask<std::string>> _pendingWrite;
bool _saveUnread = false;  // the file could not be read: saves go beside it
int _failedSaves = 0;
std::string _lastFailure;

// An I/O error is often passing (a busy or waking disk); a damaged file reads the same each time.
constexpr int kReadAttempts = 3;

const Platform::StaticReset resetSave{"Trellis::Save", [] {
                                          _pendingWrite.reset();  // waits for the write
                                          Save::OnSaveDeleted.Clear();
                                          Save::OnSaved.Clear();
                                          Save::OnSaveFailed.Clear();
                                          _failedSaves = 0;
                                          _lastFailure.clear();
                                          _savePath.reset();
                                          _saveDataArray.reset();
                                          _saveUnread = false;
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

std::vector<SaveData> ReadFile() {
    Save::FinishWrite();
    const std::filesystem::path path = Save::SavePath();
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

std::string WritePath() {
    return _saveUnread ? Save::UnreadFallbackPath() : Save::SavePath();
}

// Every record is checked before the first is assigned, so a file that cannot be applied whole
// changes nothing in memory.
void RejectMismatchedTypes(const std::vector<SaveData>& records) {
    for (const SaveData& record : records) {
        const SaveField& field = record.FieldInfo();
        if (TypeOf(record.GetValue()) != field.FieldType()) {
            throw SaveError("save file " + Save::SavePath() + ": the record of " +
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

// `kind` says why the file was set aside: "unreadable", "repaired".
std::filesystem::path FreeAsideName(const std::filesystem::path& file, std::string_view kind) {
    const std::string base = file.string() + "." + std::string(kind) + "-" + UtcStamp();
    std::filesystem::path aside = base;
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

// The next save writes the repaired values over the file: the player's original stays beside it.
void KeepRepairedOriginal() {
    const std::filesystem::path file = Save::SavePath();
    const std::filesystem::path backup = FreeAsideName(file, "repaired");
    std::error_code error;
    std::filesystem::copy_file(file, backup, error);
    Platform::Log::Warning(
        error ? "save file " + file.string() + ": its original could not be kept (" +
                    error.message() + ") and the next save replaces it"
              : "save file " + file.string() + ": the original, before its repair, is kept as " +
                    backup.string());
}

}  // namespace

const std::string& Save::SavePath() {
    if (!_savePath) {
        _savePath = Platform::Application::PersistentDataPath().string() + "/save.dat";
    }
    return *_savePath;
}

void Save::Load() {
    if (!Exists()) {
        SaveAttributeFinder::SetDefaultValues();
        return;
    }
    std::vector<SaveData> records = ReadFile();
    RejectMismatchedTypes(records);
    if (RepairForPlay(records, SavePath())) {
        KeepRepairedOriginal();
    }
    for (const SaveData& record : records) {
        record.SetValue();
    }
    DefaultMissingArrays(records);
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
        FinishWrite();
        _saveDataArray = SaveAttributeFinder::GetSaveFields();
        std::vector<std::uint8_t> bytes = SaveFile::Encode(*_saveDataArray);
        // The thread gets the bytes and the path, nothing of the game.
        _pendingWrite = std::make_unique<Platform::BackgroundTask<std::string>>(
            [path = WritePath(), bytes = std::move(bytes)] {
                return Platform::WriteFileAtomically(
                    path,
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            });
        return true;
    } catch (const std::exception& error) {
        NoteFailedSave(error.what());
        return false;
    }
}

// The write's outcome counts as its save's own, reported on the main thread that waits for it.
void Save::FinishWrite() {
    if (!_pendingWrite) {
        return;
    }
    const std::string error = _pendingWrite->Take();
    _pendingWrite.reset();
    if (error.empty()) {
        NoteSaved();
    } else {
        NoteFailedSave("save file not written: " + error);
    }
}

void Save::CollectFinishedWrite() {
    if (_pendingWrite && _pendingWrite->IsReady()) {
        FinishWrite();
    }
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
    return ReadFile();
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
}

void Save::StartWithoutUnreadFile(std::string_view reason) {
    _saveUnread = true;
    Platform::Log::Error("the save file " + SavePath() + " could not be read after " +
                         std::to_string(kReadAttempts) + " tries (" + std::string(reason) +
                         "); it is left as it is, the game starts from the defaults and saves to " +
                         UnreadFallbackPath() + " until a later start can read it");
    SaveAttributeFinder::SetDefaultValues();
}

std::string Save::UnreadFallbackPath() {
    return SavePath() + ".while-unreadable";
}

}  // namespace Trellis
