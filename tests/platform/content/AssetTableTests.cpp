#include "platform/content/AssetTable.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace ContentTest {
namespace {

// A resolver that makes a mesh, marked with `who`, for the one name it knows.
Platform::AssetTable::Resolver<Mesh> Knows(std::string known, std::string who) {
    return [known = std::move(known), who = std::move(who)](std::string_view name) {
        return name == known ? std::make_shared<Mesh>(Mesh{who}) : nullptr;
    };
}

TEST(AssetTable, AddedResolversAnswerAfterTheKindsOwnInTheOrderAdded) {
    Platform::AssetTable assets;
    assets.AddResolver<Mesh>(Knows("Cup", "game"));
    assets.DeclareKind<Mesh>("mesh", Knows("Cube", "engine"));
    assets.AddResolver<Mesh>(Knows("Cube", "late"));
    assets.AddResolver<Mesh>(Knows("Cup", "later"));

    EXPECT_EQ(assets.Find<Mesh>("Cube")->source, "engine");
    EXPECT_EQ(assets.Find<Mesh>("Cup")->source, "game");
    EXPECT_EQ(assets.Find<Mesh>("Cup"), assets.Find<Mesh>("Cup")) << "made once, then kept";
    EXPECT_EQ(assets.Find<Mesh>("Teapot"), nullptr);
    EXPECT_EQ(assets.KindName(typeid(Mesh)), "mesh");

    // A module that widens the kind replaces its own resolver only.
    assets.DeclareKind<Mesh>("mesh", Knows("Sphere", "wider"));
    assets.Clear();
    EXPECT_EQ(assets.Find<Mesh>("Sphere")->source, "wider");
    EXPECT_EQ(assets.Find<Mesh>("Cube")->source, "late");
    EXPECT_EQ(assets.Find<Mesh>("Cup")->source, "game");
}

}  // namespace
}  // namespace ContentTest
