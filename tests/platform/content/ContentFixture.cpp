/*
 * Supplies the shared ground for the content tests: a temporary content folder on disk, a library
 * whose registry knows both the platform's components and the test ones, and the behaviours whose
 * side effects the tests observe. Constructing the fixture makes the folder, empties the call log
 * and registers the types, after which a test writes files and loads them. The log is one static
 * list that Probe and EarlyProbe both append to, so entries from different objects keep their
 * relative order.
 */
#include "ContentFixture.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "platform/app/PlatformComponents.h"

namespace ContentTest {
namespace {

std::filesystem::path FreshDirectory() {
    // Two random draws go into the name because create_directories accepts a folder that already
    // exists, so a repeated name would quietly share files between tests.
    std::random_device seed;
    auto path = std::filesystem::temp_directory_path() /
                ("brewline-content-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path);
    return path;
}

}  // namespace

// The list outlives each test, so the fixture constructor has to clear it.
std::vector<std::string>& Probe::Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Probe::Awake() {
    Calls().push_back("Awake:" + Object().Name());
}
void Probe::OnEnable() {
    Calls().push_back("OnEnable:" + Object().Name());
}
// Fills only an empty label, so a second run changes nothing and a label given in a file survives.
void Probe::OnValidate() {
    label = label.empty() ? "validated" : label;
}

void EarlyProbe::Awake() {
    Probe::Calls().push_back("EarlyAwake:" + Object().Name());
}

void ModelSwitch::OnValidate() {
    static constexpr std::pair<Flavour, std::string_view> kModels[] = {
        {Flavour::Espresso, "Espresso"}, {Flavour::Latte, "Latte"}, {Flavour::Mocha, "Mocha"}};
    // Each Flavour has a row here; a new one needs its own, since the result is dereferenced
    // below.
    const auto shown = std::find_if(std::begin(kModels), std::end(kModels),
                                    [this](const auto& entry) { return entry.first == flavour; });
    for (std::size_t i = 0; models && i < models->ChildCount(); ++i) {
        Platform::SceneObject& model = models->Child(i);
        model.SetActive(model.Name() == shown->second);
    }
}

void Escapee::OnValidate() {
    // Climbs to the topmost ancestor; an object without a parent ends up pointing at itself.
    target = &Object();
    while (target->Parent()) {
        target = target->Parent();
    }
}

void RegisterTestComponents(Platform::ComponentRegistry& registry) {
    registry.RegisterEnum<Flavour>(
        {{"Espresso", Flavour::Espresso}, {"Latte", Flavour::Latte}, {"Mocha", Flavour::Mocha}});
    registry.Register<Probe>()
        .Field("flag", &Probe::flag)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("label", &Probe::label)
        .Field("flavour", &Probe::flavour)
        .Field("offset", &Probe::offset)
        .Field("target", &Probe::target)
        .Field("tint", &Probe::tint)
        .Field("numbers", &Probe::numbers)
        .Field("flavours", &Probe::flavours)
        .Field("other", &Probe::other)
        .Field("anchor", &Probe::anchor)
        .Field("partner", &Probe::partner)
        .Field("partners", &Probe::partners)
        .Field("spawn", &Probe::spawn)
        .Field("levels", &Probe::levels);
    registry.Register<EarlyProbe>();
    registry.Register<ModelSwitch>()
        .Field("flavour", &ModelSwitch::flavour)
        .Field("models", &ModelSwitch::models);
    registry.Register<Escapee>().Field("target", &Escapee::target);
    // A name such as "missing-cup" yields null, while "bowl" yields a Mesh whose source is "bowl".
    registry.Assets().DeclareKind<Mesh>("mesh", [](std::string_view name) {
        return name.starts_with("missing") ? nullptr
                                           : std::make_shared<Mesh>(Mesh{std::string(name)});
    });
    registry.Register<MeshHolder>().Field("mesh", &MeshHolder::mesh);
}

// root is declared before library, so the folder exists by the time the library receives its path.
ContentFixture::ContentFixture() : root(FreshDirectory()), library(root) {
    Probe::Calls().clear();
    Platform::RegisterPlatformComponents(library.Registry());
    RegisterTestComponents(library.Registry());
}

ContentFixture::~ContentFixture() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

void ContentFixture::Write(const std::string& name, std::string_view text) const {
    const auto path = root / name;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps newlines as given, which the byte-for-byte comparisons rely on. The
    // temporary stream closes at the end of the statement, so the text can be read back at once.
    std::ofstream(path, std::ios::binary) << text;
}

Platform::ContentError ContentFixture::LoadError(const std::string& name) {
    try {
        (void)library.LoadTemplate(name);
    } catch (const Platform::ContentError& error) {
        return error;
    }
    // ADD_FAILURE does not leave the function, so a placeholder error is still returned.
    ADD_FAILURE() << "loading " << name << " did not fail";
    return {name, "", "no error"};
}

std::size_t ContentFixture::ObjectCount() const {
    std::size_t count = 0;
    const auto countAll = [&count](const Platform::Scene& scene) {
        scene.Visit(true, [&count](const Platform::SceneObject&) { ++count; });
    };
    for (const auto& scene : engine.Scenes()) {
        countAll(*scene);
    }
    countAll(engine.PersistentScene());
    return count;
}

}  // namespace ContentTest
