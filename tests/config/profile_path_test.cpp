/*
 * Checks how a profile name and its location flags become a path below a fixed home directory, and
 * which names count as full paths. The cases call the path functions directly and compare text; no
 * profile is read or written.
 */
#include "config/profile_path.h"
#include "std32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kHome = "C:\\Apps\\Suite";

std::string profilePath(const std::string& name, int location) {
    char out[std32::kPathCapacity];
    EXPECT_TRUE(std32::makeProfilePath(out, name, location, kHome)) << name;
    return out;
}

TEST(ProfilePath, PlacesNamesByTheHomeDirectory) {
    struct Case {
        const char* name;
        int location;
        const char* path;
    } cases[] = {
        {"protocol.ini", 0, "C:\\Apps\\Suite\\..\\CONFIG\\protocol.ini"},
        {"x.ini", STD_PROFILE_NO_CONFIG, "C:\\Apps\\Suite\\x.ini"},
        {"sub\\x.ini", 0, "C:\\Apps\\Suite\\sub\\..\\CONFIG\\x.ini"},
        {"\\x.ini", STD_PROFILE_NO_CONFIG, "C:\\Apps\\Suite\\\\x.ini"},
        {"std32.ini", STD_PROFILE_AS_GIVEN | STD_PROFILE_NO_CONFIG, "std32.ini"},
        {"sub\\x.ini", STD_PROFILE_AS_GIVEN, "sub\\x.ini"},
        {"D:\\cfg\\x.ini", 0, "D:\\cfg\\x.ini"},
        {"D:x.ini", 0, "D:x.ini"},
        {"\\\\server\\share\\x.ini", 0, "\\\\server\\share\\x.ini"},
        {"x", 0, "C:\\Apps\\Suite\\..\\CONFIG\\x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(profilePath(c.name, c.location), c.path) << c.name << " " << c.location;
}

TEST(ProfilePath, FullPathTest) {
    EXPECT_TRUE(std32::isFullPath("C:\\x.ini"));
    EXPECT_TRUE(std32::isFullPath("C:x.ini"));
    EXPECT_TRUE(std32::isFullPath("\\\\srv\\x.ini"));
    EXPECT_FALSE(std32::isFullPath("\\x.ini"));
    // Names of one character or none are too short for a drive with its colon or for two
    // backslashes.
    EXPECT_FALSE(std32::isFullPath(":"));
    EXPECT_FALSE(std32::isFullPath("\\"));
    EXPECT_FALSE(std32::isFullPath(""));
}

TEST(ProfilePath, APathTooLongForTheBufferIsRefusedNotCut) {
    char out[std32::kPathCapacity];
    std::string name(250, 'n');
    EXPECT_FALSE(std32::makeProfilePath(out, name, 0, kHome));
    EXPECT_STREQ(out, "");
    std::string fullPath = "C:\\" + std::string(300, 'n');
    EXPECT_FALSE(std32::makeProfilePath(out, fullPath, 0, kHome));
}

} // namespace
