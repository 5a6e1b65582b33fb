/*
 * Checks the guarded reading of files and JSON. Real files, a directory, a FIFO and a device show
 * what the reader accepts, and a replaced read call shows how it treats errors in the middle. The
 * JSON tests cover the depth scan, the parser that throws on text nested too deep, and the short
 * previews of values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/base/FileRead.h"
#include "platform/base/JsonRead.h"
#include "support/DataFolder.h"

namespace {

using Platform::FileReadStatus;
using ::testing::HasSubstr;

// The cap is inclusive: "sixteen bytes ok" is exactly 16 bytes and is read, the 17 bytes of
// "seventeen bytes!!" are refused.
constexpr Platform::FileKind kKind{.name = "test file", .maxBytes = 16};

// One path with the status it must give and a fragment of the error; the fragment is empty for the
// file that is read.
struct NodeCase {
    const char* name;
    std::filesystem::path path;  // empty: made in the test's folder by `make`
    FileReadStatus status;
    const char* says;
};

TEST(ReadRegularFile, ReadsRegularFilesWithinTheCapAndRefusesEverythingElseWithoutBlocking) {
    Testing::DataFolder folder;
    folder.Write("small", "sixteen bytes ok");
    folder.Write("large", "seventeen bytes!!");
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);  // no writer: a blocking open hangs
    const std::vector<NodeCase> cases{
        {"regular", folder / "small", FileReadStatus::Read, ""},
        {"missing", folder / "absent", FileReadStatus::Missing, "no such file"},
        {"over the cap", folder / "large", FileReadStatus::TooLarge, "larger than 16 bytes"},
        {"directory", folder / "folder", FileReadStatus::NotRegular, "a directory"},
        {"FIFO", folder / "fifo", FileReadStatus::NotRegular, "a FIFO"},
        {"device", "/dev/zero", FileReadStatus::NotRegular, "a device"},
    };
    for (const NodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Platform::FileReadResult read = Platform::ReadRegularFile(c.path, kKind);
        EXPECT_EQ(read.status, c.status);
        if (c.status == FileReadStatus::Read) {
            EXPECT_EQ(read.bytes, "sixteen bytes ok");
            EXPECT_EQ(read.error, "");
        } else {
            // A refused file hands over no partial bytes, and its error names the kind of file and
            // the path before the reason.
            EXPECT_EQ(read.bytes, "");
            EXPECT_THAT(read.error, HasSubstr("test file " + c.path.string() + ": "));
            EXPECT_THAT(read.error, HasSubstr(c.says));
        }
    }
}

TEST(ReadRegularFile, AnInterruptedReadIsRetriedAndAnIoErrorIsReportedAsOne) {
    Testing::DataFolder folder;
    folder.Write("save", "progress");
    struct Case {
        int error;
        FileReadStatus status;
    };
    // EINTR must lead to another attempt that reads the whole file, whereas EIO ends the read with
    // an error.
    for (const Case& c : {Case{EINTR, FileReadStatus::Read}, Case{EIO, FileReadStatus::IoError}}) {
        SCOPED_TRACE(c.error);
        int calls = 0;
        // Replaces the read call for this pass of the loop only. The first call fails with the
        // chosen errno and later ones go to the real read, so a retry can succeed.
        const Platform::ScopedFileReadCall failFirst(
            [&calls, &c](int fd, void* buffer, std::size_t size) -> long {
                if (calls++ == 0) {
                    errno = c.error;
                    return -1;
                }
                return ::read(fd, buffer, size);
            });
        const Platform::FileReadResult read = Platform::ReadRegularFile(folder / "save", kKind);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.status == FileReadStatus::Read ? "progress" : "");
        if (c.status == FileReadStatus::IoError) {
            EXPECT_THAT(read.error, HasSubstr("cannot read: Input/output error"));
        }
    }
}

// The answer is the offset of the first bracket that goes beyond the depth, or nothing. In the
// second case the brackets open at 0, 6 and 10, and the third one breaks a limit of 2.
TEST(FindTooDeep, CountsOnlyBracketsOutsideStrings) {
    struct Case {
        const char* text;
        int maxDepth;
        std::optional<std::size_t> at;
    };
    const std::vector<Case> cases{
        {R"({"a": [1, {"b": 2}]})", 3, std::nullopt},
        {R"({"a": [1, {"b": 2}]})", 2, 10},
        {R"([[], [], []])", 2, std::nullopt},  // siblings do not add up
        {R"(["[[[[", "\"[[[["])", 1, std::nullopt},
        {R"(["\\", [[]]])", 2, 8},  // an escaped backslash ends before the quote
        {"42", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::FindTooDeep(c.text, c.maxDepth), c.at) << c.text;
    }
}

TEST(ParseJsonWithin, RefusesADeepValueAndParsesManySiblings) {
    // Well-formed but 100000 levels deep, so it is the depth that gets it refused.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_THROW(static_cast<void>(Platform::ParseJsonWithin(deep, 64)), Platform::JsonTooDeep);
    // Builds 100000 pairs with a comma and a last one without, 100001 in all, none deeper than
    // level 2.
    std::string wide = "[";
    for (int i = 0; i < 100000; ++i) {
        wide += "[],";
    }
    wide += "[]]";
    EXPECT_EQ(Platform::ParseJsonWithin(wide, 2).size(), 100001u);
}

TEST(PreviewJson, ShowsScalarsCutAndContainersBySizeOnly) {
    struct Case {
        nlohmann::json value;
        const char* shown;
    };
    const std::vector<Case> cases{
        {nlohmann::json(45), "45"},
        {nlohmann::json("abcdefghij"), "\"abcdefg..."},
        {nlohmann::json::parse("[1, [2, [3]], 4]"), "an array of 3 values"},
        {nlohmann::json::parse(R"({"a": {"b": 1}})"), "an object of 1 keys"},
    };
    for (const Case& c : cases) {
        // The limit of 8 counts the opening quote, so seven letters remain before the dots.
        // Containers give the size of their outermost level alone: three values, though one of
        // them is an array.
        EXPECT_EQ(Platform::PreviewJson(c.value, 8), c.shown);
    }
}

}  // namespace
