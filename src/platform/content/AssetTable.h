#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

/// Named assets (meshes, sprites, audio clips, fonts, ...) that content fields refer to by name.
///
/// Each asset C++ type is declared once as a kind, with a kind name for error messages ("mesh")
/// and, optionally, a resolver that produces an asset the first time its name is asked for (e.g.
/// loads "content/meshes/NAME.obj"). Assets can also be added ready-made, and modules above the
/// one that declared a kind add resolvers of their own to it: that is how the game offers its
/// models, icons and sounds under names next to the engine's primitives. A content field of type
/// `std::shared_ptr<T>` (or `std::shared_ptr<const T>`) holds an asset of kind T; the file writes
/// its name, and an unknown name is a content error.
///
///     assets.DeclareKind<Mesh>("mesh", [](std::string_view name) { return LoadMesh(name); });
///     assets.AddResolver<const Mesh>(&GameMeshes::Find);   // "Cup", "Tumbler", ...
///     assets.Add<AudioClip>("tap", std::make_shared<AudioClip>(...));
///
/// A name is looked up among the assets handed out or added so far, then asked of the kind's own
/// resolver, then of the added resolvers in the order they were added; the first that knows it
/// gives the asset.
///
/// Names come from content files, which are outside input: a resolver that turns a name into a
/// file path must keep the path inside its folder (refuse absolute names and "..").
///
/// The table keeps every asset it handed out alive until it is destroyed or Clear()ed.
///
/// Looking names up and adding assets may happen on any thread (scenes are read on a loading
/// thread while the main thread plays); the table serialises them, so a resolver runs on one
/// thread at a time but must not assume which. Declare kinds and add resolvers before content
/// loads.
class AssetTable {
public:
    template <typename T>
    using Resolver = std::function<std::shared_ptr<T>(std::string_view name)>;

    /// Declares the kind for T. `resolver` may be empty (only added assets exist) and returns
    /// null for a name it does not know. Declaring again replaces the kind name and its own
    /// resolver; resolvers added with AddResolver stay.
    template <typename T>
    void DeclareKind(std::string kindName, Resolver<T> resolver = {}) {
        Kind& kind = _kinds[Key<T>()];
        kind.name = std::move(kindName);
        kind.resolve = Erase(std::move(resolver));
    }

    /// Adds a resolver for kind T, asked after the kind's own and those added before it; it
    /// returns null for a name it does not know. Declares the kind with its C++ name if needed.
    template <typename T>
    void AddResolver(Resolver<T> resolver) {
        _kinds[Key<T>()].added.push_back(Erase(std::move(resolver)));
    }

    /// Adds (or replaces) a named asset of kind T; declares the kind with its C++ name if needed.
    template <typename T>
    // clang-tidy 14 misses the move of `name` in a call that depends on T.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    void Add(std::string name, std::shared_ptr<T> asset) {
        Insert(
            Key<T>(), std::move(name),
            std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(asset)));
    }

    /// The asset named `name` of kind T, resolving it on first use; null if none.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Find(std::string_view name) {
        return std::static_pointer_cast<std::remove_const_t<T>>(Resolve(Key<T>(), name));
    }

    /// Every asset of kind T handed out or added so far, in the order they came (what the
    /// content read so far uses, e.g. for the renderer to make GPU copies ahead of drawing).
    template <typename T>
    [[nodiscard]] std::vector<std::shared_ptr<T>> All() const {
        std::vector<std::shared_ptr<T>> assets;
        for (std::shared_ptr<void>& asset : AllOf(Key<T>())) {
            assets.push_back(std::static_pointer_cast<std::remove_const_t<T>>(std::move(asset)));
        }
        return assets;
    }

    template <typename T>
    [[nodiscard]] static std::type_index Key() {
        return typeid(std::remove_const_t<T>);
    }

    // Type-erased forms, used by the content loader and writer.
    [[nodiscard]] bool HasKind(std::type_index type) const { return _kinds.contains(type); }
    /// The kind's name ("mesh"), or the C++ type name if it was never declared.
    [[nodiscard]] std::string KindName(std::type_index type) const;
    /// Null when the kind has no such asset and its resolver (if any) gives none.
    [[nodiscard]] std::shared_ptr<void> Resolve(std::type_index type, std::string_view name);
    [[nodiscard]] std::vector<std::shared_ptr<void>> AllOf(std::type_index type) const;
    /// The name an asset was found or added under, or null if this table did not hand it out.
    [[nodiscard]] const std::string* NameOf(std::type_index type, const void* asset) const;

    /// Forgets every asset (kinds and resolvers stay).
    void Clear();

private:
    using ErasedResolver = std::function<std::shared_ptr<void>(std::string_view)>;
    struct Kind {
        std::string name;
        ErasedResolver resolve;
        std::vector<ErasedResolver> added;
        std::vector<std::pair<std::string, std::shared_ptr<void>>> assets;
    };

    template <typename T>
    static ErasedResolver Erase(Resolver<T> resolver) {
        if (!resolver) {
            return {};
        }
        return [resolver = std::move(resolver)](std::string_view name) {
            return std::static_pointer_cast<void>(
                std::const_pointer_cast<std::remove_const_t<T>>(resolver(name)));
        };
    }
    [[nodiscard]] static std::shared_ptr<void> Ask(const Kind& kind, std::string_view name);

    void Insert(std::type_index type, std::string name, std::shared_ptr<void> asset);

    std::unordered_map<std::type_index, Kind> _kinds;
    mutable std::recursive_mutex _mutex;  // recursive: a resolver may look up another asset
};

}  // namespace Platform
