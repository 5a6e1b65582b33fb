/*
 * Checks that the registry files types and enums under their full C++ names, and that it refuses a
 * second registration and a type whose name content could not write.
 */
#include "platform/content/ComponentRegistry.h"

#include <gmock/gmock.h>

#include <stdexcept>

#include "ContentFixture.h"

namespace ContentTest {
namespace {

// Lies in the anonymous namespace on purpose, which is what gets it refused.
class Unnameable : public Platform::Behaviour {};

TEST(ComponentRegistry, NamesTypesAsTheCompilerSpellsThemAndAsTheyCallThemselves) {
    Platform::ComponentRegistry registry;
    registry.Register<Probe>();
    registry.RegisterEnum<Flavour>({{"Espresso", Flavour::Espresso}});
    const Platform::ComponentType* type = registry.Find("ContentTest::Probe");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Create()->TypeName(), "ContentTest::Probe");
    EXPECT_EQ(registry.FindEnum(typeid(Flavour))->name, "ContentTest::Flavour");
    EXPECT_THROW(registry.Register<Probe>(), std::logic_error);
}

TEST(ComponentRegistry, RefusesATypeThatContentCannotName) {
    Platform::ComponentRegistry registry;
    // Caught by hand rather than with EXPECT_THROW, so that the message can be checked too.
    try {
        registry.Register<Unnameable>();
        FAIL() << "a type in an anonymous namespace was registered";
    } catch (const std::logic_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("move it out of the anonymous namespace"));
    }
    EXPECT_EQ(registry.Size(), 0u);
}

}  // namespace
}  // namespace ContentTest
