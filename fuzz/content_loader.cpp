// libFuzzer target for the content loader: any bytes, read as a content file, give a template
// or a ContentError, never a crash, a hang or another exception. What loads is also built and
// unloaded, so that the plan the loader made is exercised too.
//
//     build/fuzz/fuzz/fuzz_content_loader -dict=fuzz/content_loader.dict CORPUS
//     fuzz/corpus/content_loader
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TemplatePlan.h"
#include "platform/scene/Engine.h"

// Content names the types by their namespace: "Fuzz::Sample".
namespace Fuzz {

enum class Kind { Latte, Mocha };

struct Sprite {};

// One field of every kind the registry reads.
class Sample : public Platform::Behaviour {
public:
    bool flag = false;
    std::int8_t small = 0;
    std::uint64_t big = 0;
    float speed = 0.0f;
    double exact = 0.0;
    std::string text;
    Kind kind = Kind::Latte;
    glm::vec2 offset{0.0f};
    glm::vec4 rect{0.0f};
    Platform::Color tint;
    std::vector<std::vector<Kind>> grid;
    Platform::Ref<Platform::SceneObject> target;
    Platform::Transform* anchor = nullptr;
    Platform::Ref<Sample> peer;
    std::vector<Sample*> peers;
    std::shared_ptr<const Platform::Template> spawn;
    std::shared_ptr<const Sprite> sprite;
};

}  // namespace Fuzz

namespace {

using Fuzz::Kind;
using Fuzz::Sample;
using Fuzz::Sprite;

void Register(Platform::ComponentRegistry& registry) {
    registry.RegisterEnum<Kind>({{"Latte", Kind::Latte}, {"Mocha", Kind::Mocha}});
    registry.Register<Sample>()
        .Field("flag", &Sample::flag)
        .Field("small", &Sample::small)
        .Field("big", &Sample::big)
        .Field("speed", &Sample::speed)
        .Field("exact", &Sample::exact)
        .Field("text", &Sample::text)
        .Field("kind", &Sample::kind)
        .Field("offset", &Sample::offset)
        .Field("rect", &Sample::rect)
        .Field("tint", &Sample::tint)
        .Field("grid", &Sample::grid)
        .Field("target", &Sample::target)
        .Field("anchor", &Sample::anchor)
        .Field("peer", &Sample::peer)
        .Field("peers", &Sample::peers)
        .Field("spawn", &Sample::spawn)
        .Field("sprite", &Sample::sprite);
    registry.Assets().DeclareKind<Sprite>("sprite");
    registry.Assets().Add("cup", std::make_shared<const Sprite>());
}

std::filesystem::path ContentFolder() {
    std::random_device seed;
    auto root = std::filesystem::temp_directory_path() /
                ("brewline-fuzz-content-" + std::to_string(seed()));
    std::filesystem::create_directories(root);
    // Prefabs for the input to instance and override.
    std::ofstream(root / "Cup.json") << R"({"objects": [{"name": "Cup", "components": [
      {"type": "Fuzz::Sample", "fields": {"target": "Cup/Model", "kind": "Mocha"}}],
      "children": [{"name": "Model", "children": [{"name": "Latte"}, {"name": "Mocha"}]}]}]})";
    std::ofstream(root / "Row.json") << R"({"objects": [{"name": "Row", "children": [
      {"prefab": "Cup.json", "name": "A"}, {"prefab": "Cup.json", "name": "B"}]}]})";
    return root;
}

struct World {
    World() : root(ContentFolder()), library(root) { Register(library.Registry()); }
    ~World() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    Platform::Engine engine;
    Platform::ContentLibrary library;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto loaded = world.library.ParseText(text, "Fuzz.json", 0);
        Platform::Scene& scene = world.engine.CreateScene("Fuzz");
        (void)Platform::BuildPlan(loaded->Plan(), scene, nullptr);
        world.engine.UnloadScene(scene);
    } catch (const Platform::ContentError&) {
        // Bad content is expected; any other exception escapes and is a finding.
    }
    return 0;
}
