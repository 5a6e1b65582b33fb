#pragma once

#include <string>
#include <string_view>
#include <typeindex>

#include "save/SaveField.h"
#include "save/SaveValue.h"

namespace Trellis {

/// One persisted field together with a value: captured at save time, or read from the file.
class SaveData {
public:
    /// `field` must be a registered handle (they live for the whole process).
    SaveData(const SaveField& field, SaveValue value)
        : _fieldInfo(&field), _value(std::move(value)) {}

    /// Which field this record is about; fixed at construction.
    [[nodiscard]] const SaveField& FieldInfo() const { return *_fieldInfo; }
    [[nodiscard]] std::type_index DeclaringType() const { return _fieldInfo->DeclaringType(); }
    /// The owning class's name without namespace ("LevelManager").
    [[nodiscard]] std::string_view DeclaringTypeName() const {
        return _fieldInfo->DeclaringTypeName();
    }
    [[nodiscard]] const std::string& FieldName() const { return _fieldInfo->Name(); }

    /// Assigns the record's value to its field; throws SaveError when the types differ.
    void SetValue() const { _fieldInfo->Write(_value); }
    /// Assigns `value` to the field and keeps it as the record's value.
    void SetValue(SaveValue value);
    /// Re-reads the field's live value into the record.
    void UpdateValue() { _fieldInfo->ReadInto(_value); }

    [[nodiscard]] const SaveValue& GetValue() const { return _value; }
    [[nodiscard]] SaveValue GetFieldValue() const { return _fieldInfo->Read(); }

    /// "<field name>,<value>", e.g. "LevelIndex,3".
    [[nodiscard]] std::string ToString() const;

private:
    const SaveField* _fieldInfo;
    SaveValue _value;
};

}  // namespace Trellis
