/*
 * Assigns a record's field before its own value, so a throwing Write changes neither.
 */
#include "save/SaveData.h"

namespace Trellis {

void SaveData::SetValue(SaveValue value) {
    _fieldInfo->Write(value);
    _value = std::move(value);
}

std::string SaveData::ToString() const {
    return FieldName() + "," + ToText(_value);
}

}  // namespace Trellis
