/*
 * Colours the meshes at and below its object once, in Awake, so meshes added later keep theirs.
 */
#include "game/looks/Silhouette.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {

void Silhouette::Awake() {
    for (Platform::MeshRenderer* mesh :
         Object().GetComponentsInChildren<Platform::MeshRenderer>(true)) {
        mesh->SetColor(color);
    }
}

}  // namespace Brewline
