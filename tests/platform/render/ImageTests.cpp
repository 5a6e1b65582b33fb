// Pictures read back from disk: through the game's one file path, so that a FIFO or a folder
// where a picture should be is refused with the path named, never waited on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Image.h"
#include "support/DataFolder.h"

namespace Platform {
namespace {

using ::testing::HasSubstr;

TEST(LoadImageFile, ReadsBackAWrittenPictureAndRefusesWhatIsNotAFile) {
    Testing::DataFolder folder;
    Image written{2, 1, std::vector<std::uint8_t>(8, 0)};
    written.SetPixel(1, 0, Color{1.0f, 0.0f, 0.0f, 1.0f});
    std::string error;
    ASSERT_TRUE(SavePng(written, folder / "two.png", error)) << error;

    const Image read = LoadImageFile(folder / "two.png", error);
    ASSERT_EQ(read.width, 2);
    EXPECT_EQ(read.rgba, written.rgba);

    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0600), 0);  // no writer: an open would hang
    std::filesystem::create_directory(folder / "folder.png");
    folder.Write("text.png", "not a picture");
    const std::vector<std::pair<const char*, const char*>> refusals{
        {"fifo.png", "a FIFO"},
        {"folder.png", "a directory"},
        {"text.png", "cannot read image"},
        {"absent.png", "no such file"},
    };
    for (const auto& [name, says] : refusals) {
        SCOPED_TRACE(name);
        error.clear();
        EXPECT_TRUE(LoadImageFile(folder / name, error).IsEmpty());
        EXPECT_THAT(error, HasSubstr((folder / name).string()));
        EXPECT_THAT(error, HasSubstr(says));
    }
}

}  // namespace
}  // namespace Platform
