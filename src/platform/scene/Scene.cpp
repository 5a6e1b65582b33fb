/*
 * Owns a scene's ordered root objects and passes path lookups and walks on to them.
 */
#include "platform/scene/Scene.h"

namespace Platform {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::CreateObject(std::string name) {
    _roots.push_back(std::make_unique<SceneObject>(std::move(name), *this));
    return *_roots.back();
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // The first root of that name decides: the rest of the path is looked up under it, and later
    // roots with the same name are not tried.
    for (const auto& root : _roots) {
        if (root->Name() == rootName) {
            return slash == std::string_view::npos ? root.get()
                                                   : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::Visit(bool includeInactive,
                  const std::function<void(const SceneObject&)>& visit) const {
    // An index survives a visitor that appends roots; those are visited too.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        _roots[i]->Visit(includeInactive, visit);
    }
}

}  // namespace Platform
