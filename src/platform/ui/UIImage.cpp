#include "platform/ui/UIImage.h"

namespace Platform {

void UIImage::Populate(UIMeshBuilder& mesh) const {
    mesh.AddQuad(Rect().LocalRect(), {glm::vec2(0.0f), glm::vec2(1.0f)}, nullptr);
}

}  // namespace Platform
