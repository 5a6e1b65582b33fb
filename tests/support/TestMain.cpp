#include <gtest/gtest.h>

#include "platform/base/StaticReset.h"

namespace {

// Every test starts from the statics a fresh process has.
class FreshStatics : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Platform::StaticReset::ResetAll(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatics);
    return RUN_ALL_TESTS();
}
