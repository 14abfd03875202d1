/*
 * Checks splitting a path into drive, directory, name and extension, and joining such parts into a
 * buffer of limited size.
 */
#include "core/path.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, SplitLikeTheRunTime) {
    // The extension starts at the last dot behind the last separator: x.tar.gz gives x.tar and
    // .gz, while the dot in dir.d/file belongs to the directory. Separators stay with the
    // directory, and a server path has no drive.
    struct Case {
        const char* path;
        const char* drive;
        const char* directory;
        const char* name;
        const char* extension;
    } cases[] = {
        {"C:\\Apps\\Suite\\scan.exe", "C:", "\\Apps\\Suite\\", "scan", ".exe"},
        {"scan", "", "", "scan", ""},
        {"sub\\x.tar.gz", "", "sub\\", "x.tar", ".gz"},
        {"C:x.ini", "C:", "", "x", ".ini"},
        {"\\\\server\\share\\", "", "\\\\server\\share\\", "", ""},
        {"dir.d/file", "", "dir.d/", "file", ""},
    };
    for (const Case& c : cases) {
        std32::PathParts parts = std32::splitPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST(Paths, MakePathAddsSeparatorAndDot) {
    char out[32];
    // The missing backslash and dot are added here; the next case already has its dot and must not
    // get a second.
    ASSERT_TRUE(std32::makePath(out, sizeof out, {"C:", "\\dumps", "page", "layout"}));
    EXPECT_STREQ(out, "C:\\dumps\\page.layout");
    ASSERT_TRUE(std32::makePath(out, sizeof out, {"", "", "name", ".ini"}));
    EXPECT_STREQ(out, "name.ini");
}

TEST(Paths, MakePathRefusesWhatDoesNotFit) {
    char out[8];
    // abc.def and its final null fill the 8 bytes exactly; one more letter no longer fits and
    // leaves the buffer empty.
    EXPECT_TRUE(std32::makePath(out, sizeof out, {"", "", "abc", "def"}));
    EXPECT_STREQ(out, "abc.def");
    EXPECT_FALSE(std32::makePath(out, sizeof out, {"", "", "abcd", "def"}));
    EXPECT_STREQ(out, "");
}

} // namespace
