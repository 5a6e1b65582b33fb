#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Engine.h"

namespace ContentTest {

enum class Flavour { Espresso, Latte = 5, Mocha };

/// Every field kind the registry offers, on one behaviour that records its lifecycle.
class Probe : public Platform::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Flavour flavour = Flavour::Espresso;
    glm::vec2 offset{0.0f};
    glm::vec3 target{0.0f};
    Platform::Color tint{1.0f};
    std::vector<int> numbers;
    std::vector<Flavour> flavours;
    Platform::SceneObject* other = nullptr;
    Platform::Transform* anchor = nullptr;
    Probe* partner = nullptr;
    std::vector<Probe*> partners;
    std::shared_ptr<const Platform::Template> spawn;
    std::vector<std::shared_ptr<const Platform::Template>> levels;

    // Lifecycle log shared by every Probe of a test: "Awake:Name".
    static std::vector<std::string>& Calls();
    void Awake() override;
    void OnEnable() override;
    void OnValidate() override;
};

/// A behaviour that runs early, to check execution order across a build.
class EarlyProbe : public Platform::Behaviour {
public:
    int ExecutionOrder() const override { return -5; }
    void Awake() override;
};

/// Designer tooling of the kind the game has: shows the one model under `models` that is
/// named after the flavour, hides the others.
class ModelSwitch : public Platform::Behaviour {
public:
    Flavour flavour = Flavour::Espresso;
    Platform::SceneObject* models = nullptr;
    void OnValidate() override;
};

/// Tooling gone wrong: points its field at the scene root above the file's objects.
class Escapee : public Platform::Behaviour {
public:
    Platform::SceneObject* target = nullptr;
    void OnValidate() override;
};

struct Mesh {
    std::string source;
};

class MeshHolder : public Platform::Component {
public:
    std::shared_ptr<const Mesh> mesh;
};

/// A cup prefab: tagged "Coffee", a Probe labelled "cup" whose "other" is the cup's "Model",
/// and under it two inactive models, "Latte" and "Mocha".
inline constexpr std::string_view kCupPrefab = R"({"objects": [{"name": "Cup", "tag": "Coffee",
  "components": [{"type": "ContentTest::Probe", "fields": {"label": "cup", "other": "Cup/Model"}}],
  "children": [{"name": "Model", "children": [
      {"name": "Latte", "active": false}, {"name": "Mocha", "active": false}]}]}]})";

/// A tree whose wake-up shows the order of a batch: "Early" carries an EarlyProbe (it wakes
/// first), "Late" refers to "Early", "Asleep" is inactive.
inline constexpr std::string_view kWakeOrderTree =
    R"({"objects": [{"name": "Root", "components": [{"type": "ContentTest::Probe"}],
      "children": [
        {"name": "Asleep", "active": false, "components": [{"type": "ContentTest::Probe"}]},
        {"name": "Late", "components": [{"type": "ContentTest::Probe",
            "fields": {"partner": {"path": "Root/Early", "type": "ContentTest::Probe"}}}]},
        {"name": "Early", "components": [{"type": "ContentTest::Probe"}, {"type": "ContentTest::EarlyProbe"}]}
      ]}]})";

void RegisterTestComponents(Platform::ComponentRegistry& registry);

/// A content folder in a fresh temporary directory, an engine, and a library over both.
class ContentFixture : public ::testing::Test {
public:
    ContentFixture();
    ~ContentFixture() override;

protected:
    /// Writes a content file (content-relative name).
    void Write(const std::string& name, std::string_view text) const;
    /// The ContentError that loading `name` as a template throws (fails the test if none).
    Platform::ContentError LoadError(const std::string& name);
    /// Counts every object in every scene, the persistent one included.
    std::size_t ObjectCount() const;

    std::filesystem::path root;
    Platform::Engine engine;
    Platform::ContentLibrary library;
};

}  // namespace ContentTest
