#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace Testing {

/// A behaviour that writes "name.Hook" to a shared journal for every lifecycle call, so tests
/// can assert on the exact order of calls across behaviours.
class Probe : public Platform::Behaviour {
public:
    Probe(std::vector<std::string>& journal, std::string name, int order = 0)
        : _journal(journal), _name(std::move(name)), _order(order) {}

    [[nodiscard]] int ExecutionOrder() const override { return _order; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

private:
    void Note(const char* hook) { _journal.push_back(_name + "." + hook); }

    std::vector<std::string>& _journal;
    std::string _name;
    int _order;
};

}  // namespace Testing
