#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace PhysicsTest {

/// Writes "receiver<-other" for each trigger-enter call and "tap:receiver" for each tap into a
/// log shared by the whole test, so that tests can check order across objects.
class Recorder : public Platform::Behaviour {
public:
    explicit Recorder(std::vector<std::string>& log) : _log(log) {}
    void OnTriggerEnter(Platform::Collider& other) override {
        _log.push_back(Object().Name() + "<-" + other.Object().Name());
    }
    void OnTap() override { _log.push_back("tap:" + Object().Name()); }

private:
    std::vector<std::string>& _log;
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    /// An object at `position` carrying a recorder (and, once added, its collider).
    Platform::SceneObject& Recorded(const std::string& name, const glm::vec3& position,
                                    Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject& object = engine.CreateObject(name, parent);
        object.GetTransform().SetPosition(position);
        object.AddComponent<Recorder>(log);
        return object;
    }

    Platform::SceneObject& Box(const std::string& name, const glm::vec3& position,
                               Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject& object = Recorded(name, position, parent);
        object.AddComponent<Platform::BoxCollider>();
        return object;
    }

    /// An inactive object with a trigger sphere of radius 1: switch it on with SetActive.
    Platform::SceneObject& Volume(const std::string& name, const glm::vec3& position,
                                  Platform::SceneObject* parent = nullptr) {
        Platform::SceneObject& object = Recorded(name, position, parent);
        object.SetActive(false);
        object.AddComponent<Platform::SphereCollider>(
            Platform::SphereCollider::Def{.radius = 1.0f, .isTrigger = true});
        return object;
    }

    /// The log lines written by one frame.
    std::vector<std::string> StepAndTake() {
        log.clear();
        engine.Step(kDt);
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    Platform::PhysicsWorld& World() { return engine.GetSystem<Platform::PhysicsWorld>(); }

    Platform::Engine engine;
    std::vector<std::string> log;
};

}  // namespace PhysicsTest
