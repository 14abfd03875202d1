// The property store through its exported functions. The store is process-wide and there is no
// way to empty it from here, so every test uses names of its own.
#include "std32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PropertyStore, NameNeverSetReadsAsEmptyTextAndStaysEmpty) {
    EXPECT_STREQ(stdGetProperty("never set"), "");
    EXPECT_STREQ(stdGetProperty("never set"), "");
}

TEST(PropertyStore, SettingTwiceKeepsOnlyTheSecondValue) {
    EXPECT_EQ(stdSetProperty("twice", "first"), 1);
    EXPECT_EQ(stdSetProperty("twice", "second"), 1);
    EXPECT_STREQ(stdGetProperty("twice"), "second");
}

TEST(PropertyStore, EmptyValueReadsAsEmptyText) {
    ASSERT_EQ(stdSetProperty("emptied", "something"), 1);
    ASSERT_EQ(stdSetProperty("emptied", ""), 1);
    EXPECT_STREQ(stdGetProperty("emptied"), "");
    ASSERT_EQ(stdSetProperty("emptied", "again"), 1);
    ASSERT_EQ(stdSetProperty("emptied", nullptr), 1);
    EXPECT_STREQ(stdGetProperty("emptied"), "");
}

// Case, prefixes and bytes above 0x7F all make different names.
TEST(PropertyStore, NamesThatDifferInAnyByteAreDifferentProperties) {
    const char* names[] = {"Page", "page", "PAGE", "Pag", "Page2", "Page\xC0", "Page\xE0"};
    for (const char* name : names)
        ASSERT_EQ(stdSetProperty(name, (std::string("value of ") + name).c_str()), 1);
    for (const char* name : names)
        EXPECT_EQ(std::string(stdGetProperty(name)), std::string("value of ") + name) << name;
}

TEST(PropertyStore, NullNameIsTheEmptyName) {
    ASSERT_EQ(stdSetProperty(nullptr, "no name"), 1);
    EXPECT_STREQ(stdGetProperty(""), "no name");
    ASSERT_EQ(stdSetProperty("", "empty name"), 1);
    EXPECT_STREQ(stdGetProperty(nullptr), "empty name");
}

TEST(PropertyStore, KeepsCopiesOfTheCallersTexts) {
    char name[] = "copied";
    char value[] = "original";
    ASSERT_EQ(stdSetProperty(name, value), 1);
    value[0] = 'X';
    name[0] = 'X';
    EXPECT_STREQ(stdGetProperty("copied"), "original");
}

TEST(PropertyStore, ValuesOfAnyLengthAreKeptWhole) {
    const std::string longValue(100000, 'v');
    ASSERT_EQ(stdSetProperty("long", longValue.c_str()), 1);
    EXPECT_EQ(std::string(stdGetProperty("long")), longValue);
}

// A returned text stays valid until its own name is set again, however many other names come.
TEST(PropertyStore, ReturnedTextSurvivesChangesToOtherNames) {
    ASSERT_EQ(stdSetProperty("kept", "kept value"), 1);
    const char* kept = stdGetProperty("kept");
    for (int i = 0; i < 1000; ++i) {
        std::string name = "other " + std::to_string(i);
        ASSERT_EQ(stdSetProperty(name.c_str(), std::string(i % 50, 'x').c_str()), 1);
        stdGetProperty(("unset " + std::to_string(i)).c_str());
    }
    EXPECT_STREQ(kept, "kept value");
    EXPECT_EQ(stdGetProperty("kept"), kept);
}

} // namespace
