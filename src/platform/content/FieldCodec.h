#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/content/AssetTable.h"
#include "platform/scene/SceneObject.h"

namespace Platform {

class Template;
class FieldResolver;

/// Where a component reference points inside the file being loaded: the object (a node of the
/// file, counted in pre-order) and the component's index on it. node < 0 is a null reference.
struct ComponentSlot {
    int node = -1;
    int index = -1;
};

/// Accepts a component of the field's type (used to check a component reference at load time).
using ComponentFilter = std::function<bool(const Component&)>;

/// One JSON value being read as a field at load time, with its JSON pointer for errors.
/// Every Read* call checks the JSON type and throws ContentError naming file and pointer.
class FieldInput {
public:
    FieldInput(const nlohmann::json& value, std::string pointer, FieldResolver& resolver)
        : _value(&value), _pointer(std::move(pointer)), _resolver(&resolver) {}

    [[nodiscard]] const nlohmann::json& Value() const { return *_value; }
    [[nodiscard]] const std::string& Pointer() const { return _pointer; }
    [[nodiscard]] bool IsNull() const { return _value->is_null(); }
    /// Throws ContentError("FILE: POINTER: message").
    [[noreturn]] void Fail(const std::string& message) const;

    [[nodiscard]] bool ReadBool() const;
    /// An integer in [min, max] (a number with a fraction is an error).
    [[nodiscard]] std::int64_t ReadInteger(std::int64_t min, std::int64_t max) const;
    /// A finite number within ±`limit`.
    [[nodiscard]] double ReadNumber(double limit) const;
    [[nodiscard]] std::string ReadString() const;
    /// An array of exactly `count` numbers that fit a float.
    [[nodiscard]] std::vector<float> ReadFloats(std::size_t count) const;
    [[nodiscard]] Color ReadColor() const;
    /// The array's size; an error if the value is not an array.
    [[nodiscard]] std::size_t ArraySize() const;
    [[nodiscard]] FieldInput Element(std::size_t index) const;

    /// A path from the file's roots ("Level/Board/Cup") or null; the node index (-1 for null).
    [[nodiscard]] int ReadObjectReference() const;
    /// {"path": "...", "type": "Namespace::Type"} or null; `accepts` checks the named type fits.
    [[nodiscard]] ComponentSlot ReadComponentReference(const ComponentFilter& accepts) const;
    /// A content-relative template file name or null; loaded (once) with everything it needs.
    [[nodiscard]] std::shared_ptr<const Template> ReadTemplate() const;
    /// An asset name of the given kind or null.
    [[nodiscard]] std::shared_ptr<void> ReadAsset(std::type_index kind) const;
    /// A value name of a registered enum; its underlying value.
    [[nodiscard]] std::int64_t ReadEnum(std::type_index type) const;

private:
    const nlohmann::json* _value;
    std::string _pointer;
    FieldResolver* _resolver;
};

/// The objects of one build, for turning stored references into live pointers.
class BuildScope {
public:
    BuildScope(std::span<SceneObject* const> objects, int base) : _objects(objects), _base(base) {}
    /// The built object for a node of the file that stored the value, or null for node < 0.
    [[nodiscard]] SceneObject* Object(int node) const {
        return node < 0
                   ? nullptr
                   : _objects[static_cast<std::size_t>(_base) + static_cast<std::size_t>(node)];
    }
    [[nodiscard]] Component* ComponentAt(const ComponentSlot& slot) const;

private:
    std::span<SceneObject* const> _objects;
    int _base;
};

/// Writes live values back as JSON (the content tool's normaliser implements it).
class FieldOutput {
public:
    virtual ~FieldOutput() = default;
    [[nodiscard]] virtual nlohmann::json ObjectReference(const SceneObject* object) = 0;
    [[nodiscard]] virtual nlohmann::json ComponentReference(const Component* component) = 0;
    [[nodiscard]] virtual nlohmann::json TemplateName(const Template* asset) = 0;
    [[nodiscard]] virtual nlohmann::json AssetName(std::type_index kind, const void* asset) = 0;
    [[nodiscard]] virtual nlohmann::json EnumName(std::type_index type, std::int64_t value) = 0;
    /// The shortest decimal that reads back as the same float.
    [[nodiscard]] static nlohmann::json Float(float value);
};

/// How a member type is read from and written to content. Specialise it to add a field type:
///
///     using Stored = ...;   // what a loaded template keeps (plain values, node indices, ...)
///     static Stored Read(const FieldInput& in);                      // validate, at load time
///     static V Make(const Stored& stored, const BuildScope& scope);  // per build, cannot fail
///     static nlohmann::json Write(const V& value, FieldOutput& out); // normaliser
template <typename V>
struct FieldCodec;

template <typename V>
concept ContentField = requires {
    typename FieldCodec<V>::Stored;
};

namespace content_detail {
template <typename V>
struct Plain {
    using Stored = V;
    static V Make(const Stored& stored, const BuildScope& /*scope*/) { return stored; }
};
}  // namespace content_detail

template <>
struct FieldCodec<bool> : content_detail::Plain<bool> {
    static bool Read(const FieldInput& in) { return in.ReadBool(); }
    static nlohmann::json Write(bool value, FieldOutput& /*out*/) { return value; }
};

template <std::integral I>
requires(!std::same_as<I, bool>) struct FieldCodec<I> : content_detail::Plain<I> {
    static I Read(const FieldInput& in) {
        constexpr auto kMin = std::numeric_limits<I>::min();
        constexpr auto kMax = std::numeric_limits<I>::max();
        constexpr std::int64_t kLow = std::is_signed_v<I> ? static_cast<std::int64_t>(kMin) : 0;
        constexpr std::int64_t kHigh =
            static_cast<std::uint64_t>(kMax) > static_cast<std::uint64_t>(INT64_MAX)
                ? INT64_MAX
                : static_cast<std::int64_t>(kMax);
        return static_cast<I>(in.ReadInteger(kLow, kHigh));
    }
    static nlohmann::json Write(I value, FieldOutput& /*out*/) { return value; }
};

template <>
struct FieldCodec<float> : content_detail::Plain<float> {
    static float Read(const FieldInput& in) {
        return static_cast<float>(in.ReadNumber(std::numeric_limits<float>::max()));
    }
    static nlohmann::json Write(float value, FieldOutput& /*out*/) {
        return FieldOutput::Float(value);
    }
};

template <>
struct FieldCodec<double> : content_detail::Plain<double> {
    static double Read(const FieldInput& in) {
        return in.ReadNumber(std::numeric_limits<double>::max());
    }
    static nlohmann::json Write(double value, FieldOutput& /*out*/) { return value; }
};

template <>
struct FieldCodec<std::string> : content_detail::Plain<std::string> {
    static std::string Read(const FieldInput& in) { return in.ReadString(); }
    static nlohmann::json Write(const std::string& value, FieldOutput& /*out*/) { return value; }
};

/// Enums are written by value name; the enum must be registered (ComponentRegistry::RegisterEnum).
template <typename E>
requires std::is_enum_v<E>
struct FieldCodec<E> : content_detail::Plain<E> {
    static E Read(const FieldInput& in) { return static_cast<E>(in.ReadEnum(typeid(E))); }
    static nlohmann::json Write(E value, FieldOutput& out) {
        return out.EnumName(typeid(E), static_cast<std::int64_t>(value));
    }
};

/// glm::vec2 / vec3 / vec4 as [x, y(, z(, w))]. A vec4 is also a Color, so it reads
/// "#RRGGBB" / "#RRGGBBAA" too.
template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>>
    : content_detail::Plain<glm::vec<N, float, glm::defaultp>> {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static Vec Read(const FieldInput& in) {
        if constexpr (N == 4) {
            return in.ReadColor();
        } else {
            const std::vector<float> values = in.ReadFloats(N);
            Vec v{};
            for (glm::length_t i = 0; i < N; ++i) {
                v[i] = values[static_cast<std::size_t>(i)];
            }
            return v;
        }
    }
    static nlohmann::json Write(const Vec& value, FieldOutput& /*out*/) {
        nlohmann::json array = nlohmann::json::array();
        for (glm::length_t i = 0; i < N; ++i) {
            array.push_back(FieldOutput::Float(value[i]));
        }
        return array;
    }
};

/// Arrays of any field type.
template <ContentField E>
struct FieldCodec<std::vector<E>> {
    using Stored = std::vector<typename FieldCodec<E>::Stored>;
    static Stored Read(const FieldInput& in) {
        Stored stored;
        const std::size_t size = in.ArraySize();
        stored.reserve(size);
        for (std::size_t i = 0; i < size; ++i) {
            stored.push_back(FieldCodec<E>::Read(in.Element(i)));
        }
        return stored;
    }
    static std::vector<E> Make(const Stored& stored, const BuildScope& scope) {
        std::vector<E> values;
        values.reserve(stored.size());
        for (const auto& element : stored) {
            values.push_back(FieldCodec<E>::Make(element, scope));
        }
        return values;
    }
    static nlohmann::json Write(const std::vector<E>& values, FieldOutput& out) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& value : values) {
            array.push_back(FieldCodec<E>::Write(value, out));
        }
        return array;
    }
};

/// Object references by path from the file's roots: SceneObject*, Ref<SceneObject>, Transform*.
template <>
struct FieldCodec<SceneObject*> {
    using Stored = int;
    static Stored Read(const FieldInput& in) { return in.ReadObjectReference(); }
    static SceneObject* Make(Stored node, const BuildScope& scope) { return scope.Object(node); }
    static nlohmann::json Write(const SceneObject* value, FieldOutput& out) {
        return out.ObjectReference(value);
    }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
    using Stored = int;
    static Stored Read(const FieldInput& in) { return in.ReadObjectReference(); }
    static Ref<SceneObject> Make(Stored node, const BuildScope& scope) {
        return scope.Object(node);
    }
    static nlohmann::json Write(const Ref<SceneObject>& value, FieldOutput& out) {
        return out.ObjectReference(value.Get());
    }
};

template <>
struct FieldCodec<Transform*> {
    using Stored = int;
    static Stored Read(const FieldInput& in) { return in.ReadObjectReference(); }
    static Transform* Make(Stored node, const BuildScope& scope) {
        SceneObject* object = scope.Object(node);
        return object ? &object->GetTransform() : nullptr;
    }
    static nlohmann::json Write(const Transform* value, FieldOutput& out) {
        return out.ObjectReference(value ? &value->Object() : nullptr);
    }
};

/// Component references {"path": ..., "type": ...}: T* or Ref<T> for a component type T.
template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<T*> {
    using Stored = ComponentSlot;
    static Stored Read(const FieldInput& in) {
        return in.ReadComponentReference(
            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    static T* Make(const Stored& slot, const BuildScope& scope) {
        return dynamic_cast<T*>(scope.ComponentAt(slot));
    }
    static nlohmann::json Write(const T* value, FieldOutput& out) {
        return out.ComponentReference(value);
    }
};

template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
    using Stored = ComponentSlot;
    static Stored Read(const FieldInput& in) { return FieldCodec<T*>::Read(in); }
    static Ref<T> Make(const Stored& slot, const BuildScope& scope) {
        return FieldCodec<T*>::Make(slot, scope);
    }
    static nlohmann::json Write(const Ref<T>& value, FieldOutput& out) {
        return out.ComponentReference(value.Get());
    }
};

/// References to other template files (level lists, prefab fields), loaded with the file.
template <>
struct FieldCodec<std::shared_ptr<const Template>>
    : content_detail::Plain<std::shared_ptr<const Template>> {
    static Stored Read(const FieldInput& in) { return in.ReadTemplate(); }
    static nlohmann::json Write(const Stored& value, FieldOutput& out) {
        return out.TemplateName(value.get());
    }
};

/// Assets by name, resolved through the registry's AssetTable (the kind must be declared).
template <typename T>
requires(!std::is_same_v<std::remove_const_t<T>, Template>) struct FieldCodec<std::shared_ptr<T>>
    : content_detail::Plain<std::shared_ptr<T>> {
    static std::shared_ptr<T> Read(const FieldInput& in) {
        return std::static_pointer_cast<std::remove_const_t<T>>(in.ReadAsset(AssetTable::Key<T>()));
    }
    static nlohmann::json Write(const std::shared_ptr<T>& value, FieldOutput& out) {
        return out.AssetName(AssetTable::Key<T>(), value.get());
    }
};

}  // namespace Platform
