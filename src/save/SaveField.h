#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/base/TypeName.h"
#include "platform/scene/Behaviour.h"
#include "save/SaveAttribute.h"
#include "save/SaveValue.h"

namespace Trellis {

/// One static field as its owner declares it for saving: where it lives, its name, its marker.
struct SavedStatic {
    void* address = nullptr;
    SaveValueType type = SaveValueType::None;
    std::string name;
    SaveAttribute attribute;
    bool deprecated = false;
};

/// Declares `field` (a static of the owner) persisted with `attribute`.
template <typename T>
[[nodiscard]] SavedStatic Saved(T& field, std::string name, SaveAttribute attribute) {
    static_assert(SaveValueTypeOf<T> != SaveValueType::None,
                  "a persisted field is a bool, int32, uint32, uint8, float, double, or a vector "
                  "of bool, int32 or float");
    return SavedStatic{&field, SaveValueTypeOf<T>, std::move(name), std::move(attribute), false};
}

/// Declares `field` persisted but retired (see DeprecatedSaveAttribute).
template <typename T>
[[nodiscard]] SavedStatic Saved(T& field, std::string name, SaveAttribute attribute,
                                DeprecatedSaveAttribute /*retired*/) {
    SavedStatic saved = Saved(field, std::move(name), std::move(attribute));
    saved.deprecated = true;
    return saved;
}

/// The class that declares a group of persisted statics.
struct SaveOwner {
    std::string qualifiedName;  // "Trellis::Core::FrameWork"
    std::type_index type;
    bool isBehaviour;
};

/// Handle of one registered static field (owning class, name, declared type, markers). Handles
/// live for the whole process; SaveData records point at them.
class SaveField {
public:
    SaveField(SaveOwner owner, SavedStatic field)
        : _owner(std::move(owner)), _field(std::move(field)) {}

    [[nodiscard]] const std::string& DeclaringTypeQualifiedName() const {
        return _owner.qualifiedName;
    }
    [[nodiscard]] std::type_index DeclaringType() const { return _owner.type; }
    /// The owning class's name without its namespace ("FrameWork").
    [[nodiscard]] std::string_view DeclaringTypeName() const;
    /// The owning class's namespace ("Trellis::Core").
    [[nodiscard]] std::string_view DeclaringNamespace() const;
    [[nodiscard]] bool IsOnBehaviour() const { return _owner.isBehaviour; }
    [[nodiscard]] const std::string& Name() const { return _field.name; }
    [[nodiscard]] SaveValueType FieldType() const { return _field.type; }
    [[nodiscard]] const SaveAttribute& Attribute() const { return _field.attribute; }
    [[nodiscard]] bool IsDeprecated() const { return _field.deprecated; }
    [[nodiscard]] const void* Address() const { return _field.address; }
    /// "Trellis::LevelManager.LevelIndex", for messages.
    [[nodiscard]] std::string QualifiedName() const;

    /// The field's live value.
    [[nodiscard]] SaveValue Read() const;
    /// Read() into `into`, in the storage it already has when it holds the field's type (a warm
    /// capture of an array field allocates nothing).
    void ReadInto(SaveValue& into) const;
    /// Assigns `value` to the field. Throws SaveError when the value's type is not the field's.
    void Write(const SaveValue& value) const;

private:
    SaveOwner _owner;
    SavedStatic _field;
};

/// Adds the persisted statics of one owner to the registry (SaveFields does this).
void RegisterSaveFields(const SaveOwner& owner, std::initializer_list<SavedStatic> fields);

/// Registers `Owner`'s persisted statics, in their declaration order. Construct one at namespace
/// scope in the owner's own .cpp file:
///
///     const Trellis::SaveFields<Trellis::LevelManager> savedFields{
///         Trellis::Saved(Trellis::LevelManager::LevelIndex, "LevelIndex", {0}),
///     };
///
/// It also registers a static reset that brings the fields back to their zero value, the state
/// a new process starts in.
template <typename Owner>
class SaveFields {
public:
    SaveFields(std::initializer_list<SavedStatic> fields) {
        RegisterSaveFields(SaveOwner{Platform::TypeNameOf<Owner>(), typeid(Owner),
                                     std::is_base_of_v<Platform::Behaviour, Owner>},
                           fields);
    }
};

}  // namespace Trellis
