// The DLL's version resource, read the way Windows Explorer and installers read it.
#include "std32.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The resource is loaded afresh for each test, and the pointers handed out by the helpers point
// into data_. They stay valid only while that buffer is neither resized nor destroyed.
class VersionResource : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string dll = test::binaryFolder() + "\\std32.dll";
        DWORD size = GetFileVersionInfoSizeA(dll.c_str(), nullptr);
        // A fatal failure in SetUp keeps the test body from running, so the helpers never query an
        // empty buffer.
        ASSERT_GT(size, 0u) << "no version resource in " << dll;
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(dll.c_str(), 0, size, data_.data()));
    }

    const VS_FIXEDFILEINFO* fixedInfo() {
        void* info = nullptr;
        UINT length = 0;
        // The path "\\" selects the root block. Its length is checked before the cast so that a
        // shorter block is not read as the full structure.
        if (!VerQueryValueA(data_.data(), "\\", &info, &length) ||
            length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(info);
    }

    std::string text(const std::string& name) {
        void* value = nullptr;
        UINT length = 0;
        std::string path = "\\StringFileInfo\\040904B0\\" + name;
        // The language block is fixed in the path, so texts stored under another block count as
        // missing. The marker makes the comparison fail with a readable value.
        if (!VerQueryValueA(data_.data(), path.c_str(), &value, &length))
            return "<missing>";
        return static_cast<const char*>(value);
    }

    std::vector<char> data_;
};

TEST_F(VersionResource, FileAndProductVersionAreTheHeadersVersion) {
    const VS_FIXEDFILEINFO* info = fixedInfo();
    ASSERT_NE(info, nullptr);
    // MAKELONG takes the low word first. A version 2.5.3 would give 0x00020005 here and 0x00030000
    // for the low half, whose last part stays zero.
    DWORD high = MAKELONG(STD32_VERSION_MINOR, STD32_VERSION_MAJOR);
    DWORD low = MAKELONG(0, STD32_VERSION_PATCH);
    EXPECT_EQ(info->dwFileVersionMS, high);
    EXPECT_EQ(info->dwFileVersionLS, low);
    EXPECT_EQ(info->dwProductVersionMS, high);
    EXPECT_EQ(info->dwProductVersionLS, low);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, TextsNameTheFileAndItsVersion) {
    // The texts are stored separately from the binary version numbers, so both have to be checked
    // against the header.
    EXPECT_EQ(text("FileVersion"), STD32_VERSION_STRING);
    EXPECT_EQ(text("ProductVersion"), STD32_VERSION_STRING);
    EXPECT_EQ(text("OriginalFilename"), "std32.dll");
    EXPECT_EQ(text("ProductName"), "std32");
    EXPECT_NE(text("FileDescription").find("support library"), std::string::npos);
}

} // namespace
