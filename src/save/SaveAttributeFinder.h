#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "save/SaveAttribute.h"
#include "save/SaveData.h"
#include "save/SaveField.h"

namespace Trellis {

/// Finds the persisted fields among the registered statics (see SaveFields).
///
/// Membership: a field is persisted when its owner is a behaviour whose namespace is exactly
/// `Trellis` or `Trellis::Core`, and the field is not retired. Fields of other owners (the game's
/// `Brewline`, `Trellis::UI` and other sub-namespaces, non-behaviours) are never written, loaded
/// into or defaulted, whatever they register.
///
/// Scan order: owners in the program's declaration order (a fixed list of the classes that own
/// persisted fields; an owner missing from it comes after them, by name), and within an owner
/// its fields in declaration order. That is the order of the records in the save file.
class SaveAttributeFinder {
public:
    SaveAttributeFinder() = delete;

    /// One record per persisted field in scan order, holding the field's live value.
    [[nodiscard]] static std::vector<SaveData> GetSaveFields();
    /// Brings `records` to what GetSaveFields() would return, in their own storage when they
    /// are already one record per persisted field in scan order (a save after a save).
    static void RefreshSaveFields(std::vector<SaveData>& records);
    /// Assigns every persisted field its default (converted to the field's type; the zero value
    /// when it does not convert, with a warning naming the field).
    static void SetDefaultValues();
    /// Assigns one field its default, as SetDefaultValues does.
    static void SetDefaultValue(const SaveField& field);
    /// The defaults of every persisted field keyed by bare field name. Throws std::logic_error
    /// when two persisted fields share a name.
    [[nodiscard]] static std::map<std::string, SaveAttribute, std::less<>> GetDefaultValues();

    /// The persisted fields in scan order. Found once per process; the handles live as long.
    /// Throws std::logic_error if one static was registered twice.
    [[nodiscard]] static const std::vector<const SaveField*>& PersistedFields();
    /// The field a save record names: a persisted field, or a retired one of a member owner, so
    /// that an older file can still fill it. Null when no such field exists.
    [[nodiscard]] static const SaveField* Resolve(std::string_view qualifiedClassName,
                                                  std::string_view fieldName);
};

}  // namespace Trellis
