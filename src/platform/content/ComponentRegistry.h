#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/TypeName.h"
#include "platform/content/AssetTable.h"
#include "platform/content/FieldCodec.h"
#include "platform/scene/Component.h"

namespace Platform {

/// Sets one field on a freshly built component; made once per template at load time.
using FieldSetter = std::function<void(Component& component, const BuildScope& scope)>;

/// A designer-set field of a component type: its name in content, how to read a value (at load
/// time, validating it) and how to write the live value back (normaliser).
struct FieldSpec {
    std::string name;
    std::function<FieldSetter(const FieldInput& in)> read;
    std::function<nlohmann::json(const Component& component, FieldOutput& out)> write;
};

/// A registered component type: its content name ("Brewline::Coffee"), a factory and its fields.
class ComponentType {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    ComponentType(std::string name, std::type_index type, Factory factory)
        : _name(std::move(name)), _type(type), _factory(std::move(factory)) {}

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::type_index Type() const { return _type; }
    /// A new, unattached component with its default field values.
    [[nodiscard]] std::unique_ptr<Component> Create() const { return _factory(); }
    [[nodiscard]] std::span<const FieldSpec> Fields() const { return _fields; }
    /// The field named `name`, or null.
    [[nodiscard]] const FieldSpec* FindField(std::string_view name) const;
    /// Throws std::logic_error when a field of that name exists already.
    void AddField(FieldSpec field);

    /// Where designers find it in the editor's component menu ("Trellis/Ragdoll"); empty for
    /// types that are not listed.
    [[nodiscard]] const std::string& MenuPath() const { return _menuPath; }
    void SetMenuPath(std::string path) { _menuPath = std::move(path); }
    /// Whether a scene object may carry more than one of it (content refuses a second).
    [[nodiscard]] bool AllowsMultiple() const { return _allowsMultiple; }
    void SetAllowsMultiple(bool allows) { _allowsMultiple = allows; }

private:
    std::string _name;
    std::type_index _type;
    Factory _factory;
    std::vector<FieldSpec> _fields;
    std::string _menuPath;
    bool _allowsMultiple = true;
};

/// Fluent field registration for component type T, returned by ComponentRegistry::Register.
template <typename T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : _type(&type) {}

    // clang-tidy 14 misses the move of `name` in a call that depends on T.
    // NOLINTBEGIN(performance-unnecessary-value-param)
    /// A data member of T (or of a base of T) whose type has a FieldCodec: bool, integers,
    /// float, double, std::string, registered enums, glm::vec2/3/4, Color, std::vector of any of
    /// these, SceneObject*, Ref<SceneObject>, Transform*, component pointers or Refs,
    /// std::shared_ptr<const Template>, std::shared_ptr<Asset>.
    template <ContentField M, typename Owner>
    requires std::is_base_of_v<Owner, T> ComponentTypeBuilder& Field(std::string name,
                                                                     M Owner::*member) {
        _type->AddField({
            .name = std::move(name),
            .read = [member](const FieldInput& in) -> FieldSetter {
                return
                    [member, stored = FieldCodec<M>::Read(in)](Component& c, const BuildScope& s) {
                        static_cast<T&>(c).*member = FieldCodec<M>::Make(stored, s);
                    };
            },
            .write =
                [member](const Component& c, FieldOutput& out) {
                    return FieldCodec<M>::Write(static_cast<const T&>(c).*member, out);
                },
        });
        return *this;
    }

    /// A field reached through a getter and a setter (the setter's side effects run at build).
    template <typename R, typename A, typename GetOwner, typename SetOwner>
    requires std::is_base_of_v<GetOwner, T> && std::is_base_of_v<SetOwner, T> &&
        ContentField<std::remove_cvref_t<R>>
            ComponentTypeBuilder& Property(std::string name, R (GetOwner::*get)() const,
                                           void (SetOwner::*set)(A)) {
        using V = std::remove_cvref_t<R>;
        _type->AddField({
            .name = std::move(name),
            .read = [set](const FieldInput& in) -> FieldSetter {
                return [set, stored = FieldCodec<V>::Read(in)](Component& c, const BuildScope& s) {
                    (static_cast<T&>(c).*set)(FieldCodec<V>::Make(stored, s));
                };
            },
            .write =
                [get](const Component& c, FieldOutput& out) {
                    return FieldCodec<V>::Write((static_cast<const T&>(c).*get)(), out);
                },
        });
        return *this;
    }
    // NOLINTEND(performance-unnecessary-value-param)

    /// A field with its own reading and writing (settings structs, derived values).
    ComponentTypeBuilder& CustomField(FieldSpec field) {
        _type->AddField(std::move(field));
        return *this;
    }

    /// See ComponentType::MenuPath.
    ComponentTypeBuilder& MenuPath(std::string path) {
        _type->SetMenuPath(std::move(path));
        return *this;
    }
    /// At most one per scene object (see ComponentType::AllowsMultiple).
    ComponentTypeBuilder& DisallowMultiple() {
        _type->SetAllowsMultiple(false);
        return *this;
    }

private:
    ComponentType* _type;
};

/// The value names of a registered enum.
struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> values;

    /// The value named `valueName`, or null.
    [[nodiscard]] const std::int64_t* Find(std::string_view valueName) const;
    /// The name of `value`, or null.
    [[nodiscard]] const std::string* NameOf(std::int64_t value) const;
};

/// Every component type that content may name, the enums its fields use, and the asset table.
///
/// Registration is explicit (static libraries drop self-registering initialisers): each module
/// has one function that registers its types, e.g.
///
///     void RegisterPhysicsComponents(Platform::ComponentRegistry& registry) {
///         registry.Register<BoxCollider>()   // content names it "Platform::BoxCollider"
///             .Field("size", &BoxCollider::size)
///             .Field("isTrigger", &BoxCollider::isTrigger);
///     }
///
/// A type's content name is its C++ name, namespace-qualified as the compiler spells it
/// (TypeNameOf), which is also what Component::TypeName reports: content, logs and errors call a
/// type by one name, and renaming a type renames it in content.
///
/// RegisterPlatformComponents (PlatformComponents.h) calls the engine modules' functions; the
/// game has its own, called after it at start-up and by the content tool.
class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    /// Registers T under its C++ name ("Brewline::Coffee"), made by `new T()`. Throws
    /// std::logic_error when the type is registered already or has no name content can use (it
    /// sits in an anonymous namespace).
    template <typename T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
        ComponentTypeBuilder<T> Register() {
        return Register<T>([] { return std::make_unique<T>(); });
    }

    /// As Register(), with a factory (for types without a default constructor).
    template <typename T>
    requires std::is_base_of_v<Component, T> ComponentTypeBuilder<T> Register(
        std::function<std::unique_ptr<T>()> factory) {
        ComponentType& type = Add(
            TypeNameOf<T>(), typeid(T),
            [factory = std::move(factory)]() -> std::unique_ptr<Component> { return factory(); });
        return ComponentTypeBuilder<T>(type);
    }

    /// Registers the value names of enum E under its C++ name, as Register() does; register an
    /// enum before content that uses it loads. Throws std::logic_error when E is registered
    /// already.
    template <typename E>
    requires std::is_enum_v<E>
    void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
        RegisterEnum<E>(std::span(values.begin(), values.size()));
    }
    /// As above, from a table kept elsewhere (e.g. the names an enum's header already lists).
    template <typename E>
    requires std::is_enum_v<E>
    void RegisterEnum(std::span<const std::pair<const char*, E>> values) {
        EnumType type{TypeNameOf<E>(), {}};
        for (const auto& [valueName, value] : values) {
            type.values.emplace_back(valueName, static_cast<std::int64_t>(value));
        }
        AddEnum(typeid(E), std::move(type));
    }

    /// The type registered under `name`, or null.
    [[nodiscard]] const ComponentType* Find(std::string_view name) const;
    /// The type registered for C++ type `type` (exactly, not a base), or null.
    [[nodiscard]] const ComponentType* Find(std::type_index type) const;
    [[nodiscard]] const EnumType* FindEnum(std::type_index type) const;
    [[nodiscard]] std::size_t Size() const { return _types.size(); }

    [[nodiscard]] AssetTable& Assets() { return _assets; }
    [[nodiscard]] const AssetTable& Assets() const { return _assets; }

private:
    ComponentType& Add(std::string name, std::type_index type, ComponentType::Factory factory);
    void AddEnum(std::type_index type, EnumType values);

    std::vector<std::unique_ptr<ComponentType>> _types;  // stable addresses: templates point here
    std::vector<std::pair<std::type_index, EnumType>> _enums;
    AssetTable _assets;
};

}  // namespace Platform
