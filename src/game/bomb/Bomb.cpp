#include "game/bomb/Bomb.h"

#include <cassert>
#include <string>

#include "core/Game.h"
#include "platform/base/Random.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenSystem.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"

namespace Brewline {
namespace {

using Platform::Ease;
using Platform::Tweens;
using Trellis::Core::Game;
using Trellis::UI::GameStateEnum;

constexpr float kPopDuration = 0.35f;
constexpr float kTickSeconds = 1.0f;
constexpr float kDespawnDelay = 0.1f;
constexpr float kDespawnDuration = 0.5f;

void PlaySound(Trellis::Audio::AudioItemType type) {
    Trellis::AudioManager::Instance().Play(type, 1.0f, true);
}

void PlayHaptic(Trellis::HapticType type) {
    Trellis::HapticManager::Instance().Play(type);
}

void Play(Platform::ParticleEffect* effect) {
    if (effect) {
        effect->Play();
    }
}

void Stop(Platform::ParticleEffect* effect) {
    if (effect) {
        effect->Stop();
    }
}

}  // namespace

const Platform::InvokeTable& Bomb::Invokables() const {
    static const auto table = Platform::InvokeTable::Of<Bomb>({
        {"LevelFail", &Bomb::LevelFail},
    });
    return table;
}

Platform::Outline& Bomb::BombOutline() const {
    assert(_outline && "a bomb needs its outline: link _outline in the bomb prefab");
    return *_outline;
}

Platform::SceneObject& Bomb::Model() const {
    assert(bombObject && "a bomb needs its model: link bombObject in the bomb prefab");
    return *bombObject;
}

Platform::SceneObject& Bomb::Triggers() const {
    assert(_triggers && "a bomb needs its detector volumes: link _triggers in the bomb prefab");
    return *_triggers;
}

bool Bomb::HasExploded() const {
    return bombStopped && bombObject && !bombObject->ActiveSelf();
}

void Bomb::Start() {
    bombCounter = Object().GetComponentInChildren<Platform::WorldText>();
    obstacle = Object().GetComponent<Platform::NavMeshObstacle>();
    PopIn();
    StartCoroutine(BombCounter());
    if (canBeDisarmed) {
        BombOutline().SetEnabled(true);
        BombOutline().SetOutlineWidth(kOutlineWidth);
    }
}

// A fresh delay per bomb, so that the bombs of a level pop up one after another.
void Bomb::PopIn() {
    GetTransform().SetLocalScale(glm::vec3(0.0f));
    Tweens().ScaleTo(GetTransform(), kShownScale, kPopDuration,
                     {.ease = Ease::OutBack, .delay = Platform::Random::Range(0.2f, 0.6f)});
}

// Each pass of the loop is one tick. The timer is written before the check, so a bomb set to 0
// or less shows that number as it explodes; after the explosion it is counted down once more
// but not shown again.
Platform::Routine Bomb::BombCounter() {
    for (;;) {
        ShowTimer();
        if (bombTimer <= 0) {
            Explode();
        }
        co_await Platform::WaitForSeconds{kTickSeconds};
        bombTimer -= 1;
        if (Game::CurrentState() != GameStateEnum::Game || bombStopped) {
            co_return;
        }
    }
}

void Bomb::ShowTimer() {
    if (bombCounter) {
        bombCounter->SetText(std::to_string(bombTimer));
    }
}

// The failure is checked when the delayed call runs, not here: a level completed within the
// 1.5 s stays completed.
void Bomb::Explode() {
    bombStopped = true;
    Model().SetActive(false);
    Stop(_fuse);
    Play(explosionParticle);
    PlaySound(Trellis::Audio::AudioItemType::Bomb);
    PlayHaptic(Trellis::HapticType::Failure);
    Invoke("LevelFail", kLevelFailDelay);
}

void Bomb::LevelFail() {
    if (Game::CurrentState() == GameStateEnum::Game) {
        Game::LevelFail();
    }
}

// Whether the bomb has stopped does not matter: an exploded bomb marked free still ignores taps.
void Bomb::OnTriggerEnter(Platform::Collider& other) {
    if (canBeDisarmed || !other.Object().CompareTag("Detector")) {
        return;
    }
    canBeDisarmed = true;
    Platform::Outline* outline = &BombOutline();
    outline->SetEnabled(true);
    outline->SetOutlineWidth(0.0f);
    Tweens().FloatTo(
        *outline, [outline] { return outline->OutlineWidth(); },
        [outline](float width) { outline->SetOutlineWidth(width); }, kOutlineWidth, kPopDuration,
        {.ease = Ease::OutBack});
}

// A tap can reach a bomb in the frame its level is built, before its first frame has found the
// obstacle; such a tap is ignored.
void Bomb::OnTap() {
    if (bombStopped || !IsStarted()) {
        return;
    }
    if (!canBeDisarmed) {
        Play(_sadEmoji);
        return;
    }
    if (obstacle) {
        obstacle->SetEnabled(false);
    }
    DisarmBomb();
}

void Bomb::DisarmBomb() {
    bombStopped = true;
    BombOutline().SetEnabled(false);
    Stop(_fuse);
    Triggers().SetActive(true);
    PlaySound(Trellis::Audio::AudioItemType::BombDefuse);
    StartCoroutine(DespawnBomb());
    PlayHaptic(Trellis::HapticType::Success);
}

Platform::Routine Bomb::DespawnBomb() {
    co_await Platform::WaitForSeconds{kDespawnDelay};

    Tweens().ScaleTo(Model().GetTransform(), 0.0f, kDespawnDuration, {.ease = Ease::InOutBack});
    Triggers().SetActive(false);
}

void RegisterBombComponents(Platform::ComponentRegistry& registry) {
    registry.Register<Bomb>()
        .Field("bombTimer", &Bomb::bombTimer)
        .Field("canBeDisarmed", &Bomb::canBeDisarmed)
        .Field("bombStopped", &Bomb::bombStopped)
        .Field("bombCounter", &Bomb::bombCounter)
        .Field("explosionParticle", &Bomb::explosionParticle)
        .Field("bombObject", &Bomb::bombObject)
        .Field("_outline", &Bomb::_outline)
        .Field("_sadEmoji", &Bomb::_sadEmoji)
        .Field("_fuse", &Bomb::_fuse)
        .Field("_triggers", &Bomb::_triggers);
}

}  // namespace Brewline
