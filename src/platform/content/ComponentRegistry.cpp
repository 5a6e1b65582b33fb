/*
 * Holds the component types, their fields and the enums that content can name. Lookups walk their
 * lists from the front and answer null for an unknown key. The adding methods run the matching
 * lookup first and throw std::logic_error on a duplicate, leaving the earlier entry untouched.
 */
#include "platform/content/ComponentRegistry.h"

#include <stdexcept>

namespace Platform {

const FieldSpec* ComponentType::FindField(std::string_view name) const {
    for (const FieldSpec& field : _fields) {
        if (field.name == name) {
            return &field;
        }
    }
    return nullptr;
}

void ComponentType::AddField(FieldSpec field) {
    if (FindField(field.name)) {
        throw std::logic_error(_name + ": field '" + field.name + "' is registered twice");
    }
    _fields.push_back(std::move(field));
}

// Returns a pointer because any number, 0 and -1 included, can be a real value; null alone means
// unknown.
const std::int64_t* EnumType::Find(std::string_view valueName) const {
    for (const auto& [known, value] : values) {
        if (known == valueName) {
            return &value;
        }
    }
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const std::string* EnumType::NameOf(std::int64_t value) const {
    for (const auto& [valueName, known] : values) {
        if (known == value) {
            return &valueName;
        }
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& type : _types) {
        if (type->Name() == name) {
            return type.get();
        }
    }
    return nullptr;
}

// Add refuses duplicate names but not duplicate C++ types, so a type registered under two names is
// found as the first.
const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    for (const auto& known : _types) {
        if (known->Type() == type) {
            return known.get();
        }
    }
    return nullptr;
}

const EnumType* ComponentRegistry::FindEnum(std::type_index type) const {
    for (const auto& [key, values] : _enums) {
        if (key == type) {
            return &values;
        }
    }
    return nullptr;
}

ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      ComponentType::Factory factory) {
    // Searches the whole name, so a type nested deeper inside an anonymous namespace is caught
    // too.
    if (name.find("(anonymous namespace)") != std::string::npos) {
        throw std::logic_error("component type '" + name +
                               "' has no name content can use: move it out of the anonymous "
                               "namespace into a named one");
    }
    if (Find(name)) {
        throw std::logic_error("component type '" + name + "' is registered twice");
    }
    // Each type gets its own allocation, so the reference returned here and pointers from Find
    // outlast later registrations.
    _types.push_back(std::make_unique<ComponentType>(std::move(name), type, std::move(factory)));
    return *_types.back();
}

void ComponentRegistry::AddEnum(std::type_index type, EnumType values) {
    // The C++ type is the key; the enum's name serves only the message.
    if (FindEnum(type)) {
        throw std::logic_error("enum '" + values.name + "' is registered twice");
    }
    _enums.emplace_back(type, std::move(values));
}

}  // namespace Platform
