#include "game/level/CameraFit.h"

#include <algorithm>
#include <array>
#include <limits>
#include <typeinfo>

#include <glm/geometric.hpp>

#include "game/board/Coffee.h"
#include "game/bomb/Bomb.h"
#include "game/boxline/BoxController.h"
#include "game/holders/CupHolder.h"
#include "levels/Level.h"
#include "levels/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

namespace Brewline {
namespace {

struct Extent {
    float min = std::numeric_limits<float>::max();
    float max = std::numeric_limits<float>::lowest();
    void Add(float v) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    [[nodiscard]] float Size() const { return max - min; }
    [[nodiscard]] float Middle() const { return (min + max) * 0.5f; }
};

class BoundsBuilder {
public:
    void Add(const glm::vec3& center, const glm::vec3& halfSize) {
        const Platform::Bounds piece{center - halfSize, center + halfSize};
        if (_empty) {
            _bounds = piece;
            _empty = false;
            return;
        }
        _bounds.min = glm::min(_bounds.min, piece.min);
        _bounds.max = glm::max(_bounds.max, piece.max);
    }
    [[nodiscard]] const Platform::Bounds& Result() const { return _bounds; }

private:
    Platform::Bounds _bounds{};
    bool _empty = true;
};

// A level replaced before this first frame still stands until the frame ends, beside the one
// that replaced it: the fit is for the one staying.
Trellis::Level* StandingLevel() {
    for (Trellis::Level* level : Platform::Engine::Get().FindObjectsOfType<Trellis::Level>()) {
        if (!level->Object().IsDestroyPending()) {
            return level;
        }
    }
    return nullptr;
}

// A piece of the board: a cup, a bomb or a holder slot. The types are final, so comparing the
// type is the cast, at a fraction of its cost over a level's thousands of components.
bool IsPiece(const std::type_info& type) {
    return type == typeid(Coffee) || type == typeid(Bomb) || type == typeid(CupHolder);
}

// Without the std::function of SceneObject::Visit: the fit is the largest part of a level's
// build after its objects.
template <typename Visit>
void VisitComponents(const Platform::SceneObject& object, const Visit& visit) {
    for (const auto& component : object.Components()) {
        visit(object, *component);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        VisitComponents(object.Child(i), visit);
    }
}

}  // namespace

OrthographicView FitOrthographic(const Platform::Bounds& content, const glm::quat& rotation,
                                 const glm::vec3& position, float aspect, const Framing& framing) {
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    Extent across;
    Extent along;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p{corner & 1 ? content.max.x : content.min.x,
                          corner & 2 ? content.max.y : content.min.y,
                          corner & 4 ? content.max.z : content.min.z};
        across.Add(glm::dot(p - position, right));
        along.Add(glm::dot(p - position, up));
    }
    const float usedWidth = 1.0f - 2.0f * framing.margin;
    const float band = 1.0f - framing.topInset - framing.bottomInset;
    const float sizeForWidth = across.Size() / usedWidth / (2.0f * aspect);
    // The band is clear of the HUD already: the side margins are not taken from it again.
    const float sizeForHeight = along.Size() / band / 2.0f;
    const float size = std::max(sizeForWidth, sizeForHeight);
    // The band's middle lies this far above the view's middle (world units).
    const float bandMiddle = (framing.bottomInset + band * 0.5f - 0.5f) * 2.0f * size;
    return {.position = position + right * across.Middle() + up * (along.Middle() - bandMiddle),
            .size = size};
}

Platform::Bounds CameraFit::ContentOf(const Trellis::Level& level) const {
    BoundsBuilder bounds;
    VisitComponents(level.Object(), [this, &bounds](const Platform::SceneObject& object,
                                                    const Platform::Component& component) {
        const std::type_info& type = typeid(component);
        if (IsPiece(type)) {
            bounds.Add(object.GetTransform().Position(), pieceHalfSize);
        } else if (type == typeid(BoxController)) {
            const auto& line = static_cast<const BoxController&>(component);
            if (!line.lines.empty() && line.lines.front()) {
                bounds.Add(line.lines.front()->Position() + boxCentre, boxHalfSize);
            }
        }
    });
    return bounds.Result();
}

void CameraFit::Awake() {
    _designedPosition = Object().GetTransform().Position();
}

// The level of start-up is built before this first frame; later ones announce themselves.
void CameraFit::Start() {
    if (auto* manager = Trellis::LevelManager::TryInstance()) {
        manager->OnLevelBuild.Subscribe(this, &CameraFit::OnLevelBuild);
        _listening = true;
    }
    if (Trellis::Level* level = StandingLevel()) {
        OnLevelBuild(*level);
    }
}

void CameraFit::OnDestroy() {
    if (_listening) {
        if (auto* manager = Trellis::LevelManager::TryInstance()) {
            manager->OnLevelBuild.Unsubscribe(this, &CameraFit::OnLevelBuild);
        }
    }
}

void CameraFit::OnLevelBuild(Trellis::Level& level) {
    _level = &level;
    Fit();
}

// The level controller sets its designed size whenever it is enabled (a level built inactive
// and activated later included): the fit is taken again over it, as after a resize.
void CameraFit::LateUpdate() {
    const auto* camera = Object().GetComponent<Platform::Camera>();
    const bool resized =
        _fittedScreen != glm::ivec2(Platform::Screen::Width(), Platform::Screen::Height());
    if (resized || (camera && camera->OrthographicSize() != _fittedSize)) {
        Fit();
    }
}

void CameraFit::Fit() {
    _fittedScreen = {Platform::Screen::Width(), Platform::Screen::Height()};
    auto* camera = Object().GetComponent<Platform::Camera>();
    const Trellis::Level* level = _level.Get();
    if (!camera || !level) {
        return;
    }
    const Platform::Bounds content = ContentOf(*level);
    if (content.Size() == glm::vec3(0.0f)) {
        return;
    }
    Platform::Transform& transform = Object().GetTransform();
    const OrthographicView view =
        FitOrthographic(content, transform.Rotation(), _designedPosition, camera->Aspect(),
                        {margin, topInset, bottomInset});
    transform.SetPosition(view.position);
    camera->SetOrthographicSize(view.size);
    _fittedSize = camera->OrthographicSize();
}

}  // namespace Brewline
