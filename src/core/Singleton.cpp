/*
 * Backs the Singleton template with the parts that need no template: the lookup error, persistence
 * across scene loads and the tooling placement.
 */
#include "core/Singleton.h"

namespace Trellis {

MissingSingletonError::MissingSingletonError(const std::string& typeName)
    : std::logic_error(typeName + "::Instance() found no active " + typeName +
                       " in the loaded scenes; add one to the scene before anything reads it") {}

void KeepAcrossSceneLoads(Platform::SceneObject& object) {
    Platform::SceneObject* root = &object;
    while (root->Parent()) {
        root = root->Parent();
    }
    Platform::Engine::Get().DontDestroyOnLoad(*root);
}

void PlaceAsSingleton(Platform::SceneObject& object, std::string_view typeName) {
    // For "Trellis::EXPManager" the separator is at 7, so the name starts at 9; a name without
    // "::" is used whole.
    const std::size_t separator = typeName.rfind("::");
    object.SetName(std::string(
        separator == std::string_view::npos ? typeName : typeName.substr(separator + 2)));
    object.GetTransform().SetPosition(glm::vec3(0.0f));
}

}  // namespace Trellis
