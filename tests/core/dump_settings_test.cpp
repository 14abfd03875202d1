#include "std32.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// std32.ini is a bare name, so it lives in the Windows directory that every process of the
// prefix shares: these tests run one at a time ("Serial") and start from a removed file.
class SerialDumpSettings : public ::testing::Test {
  protected:
    void SetUp() override { DeleteFileA(ini_.c_str()); }
    void TearDown() override { DeleteFileA(ini_.c_str()); }

    void setSwitch(const char* key, const char* value) {
        ASSERT_TRUE(WritePrivateProfileStringA("Dump", key, value, ini_.c_str()));
    }
    std::string switchText(const char* key) {
        char value[32] = {};
        GetPrivateProfileStringA("Dump", key, "<absent>", value, sizeof value, ini_.c_str());
        return value;
    }
    std::string dumpAfter(const std::vector<std::string>& verbs) {
        return test::valueOf(suite_.run(verbs).output, "dump");
    }

    std::string ini_ = test::windowsIni();
    test::SuiteFolder suite_;
};

TEST_F(SerialDumpSettings, FirstSetWritesTheMasterSwitchAsZero) {
    EXPECT_EQ(dumpAfter({"setdump", "C:\\dumps\\page", "getdump", "layout"}), "(null)");
    EXPECT_EQ(switchText("isDumpOn"), "0");
    // With the master switch off the kind is not looked up, so no line is written for it.
    EXPECT_EQ(switchText("layout"), "<absent>");
}

TEST_F(SerialDumpSettings, NoDumpNameGivesNull) {
    setSwitch("isDumpOn", "1");
    setSwitch("layout", "1");
    EXPECT_EQ(dumpAfter({"getdump", "layout"}), "(null)");
    // The second setdump takes the name away again, so both switches being on is not enough.
    EXPECT_EQ(dumpAfter({"setdump", "C:\\dumps\\page", "setdump", "(null)", "getdump", "layout"}),
              "(null)");
}

TEST_F(SerialDumpSettings, AMissingKindIsWrittenBackAsZeroAndASetOneGivesAPath) {
    setSwitch("isDumpOn", "1");
    EXPECT_EQ(dumpAfter({"setdump", "C:\\dumps\\page", "getdump", "layout"}), "(null)");
    EXPECT_EQ(switchText("layout"), "0");

    setSwitch("layout", "1");
    setSwitch("layout_err", "1");
    // The kind replaces an extension the name already has: page.txt becomes page.layout.
    test::ProcessResult run = suite_.run(
        {"setdump", "C:\\dumps\\page.txt", "getdump", "layout", "getdump", "layout_err"});
    EXPECT_EQ(test::valueOf(run.output, "dump", 1), "C:\\dumps\\page.layout");
    EXPECT_EQ(test::valueOf(run.output, "dump", 2), "C:\\dumps\\page.layout_err");
    EXPECT_EQ(switchText("isDumpOn"), "1");
}

TEST_F(SerialDumpSettings, ANameKeepsItsFirst255Characters) {
    setSwitch("isDumpOn", "1");
    setSwitch("k", "1");
    // The name has 5 + 295 = 300 characters. It is cut to 255 before the kind is added, so the
    // path comes to 257 characters.
    std::string name = "C:\\d\\" + std::string(295, 'a');
    EXPECT_EQ(dumpAfter({"setdump", name, "getdump", "k"}), name.substr(0, 255) + ".k");
}

// An empty kind names no switch: nothing is written, not even a line without a key.
TEST_F(SerialDumpSettings, ANullOrEmptyKindGivesNullAndWritesNothing) {
    setSwitch("isDumpOn", "1");
    // Comparing the whole file also catches a line that a lookup by key would not find.
    std::string before = test::readFile(ini_);
    test::ProcessResult run =
        suite_.run({"setdump", "C:\\dumps\\page", "getdump", "", "getdump", "(null)"});
    EXPECT_EQ(test::valueOf(run.output, "dump", 1), "(null)");
    EXPECT_EQ(test::valueOf(run.output, "dump", 2), "(null)");
    EXPECT_EQ(test::readFile(ini_), before);
}

// A kind becomes the file's extension and a key of std32.ini: one that is not a plain part of a
// file name could climb out of the dump folder or never be a key of its own.
TEST_F(SerialDumpSettings, AKindThatIsNoPlainNamePartGivesNullAndWritesNothing) {
    setSwitch("isDumpOn", "1");
    const char* kinds[] = {"..\\..\\up", "sub\\x", "sub/x", "c:x", "a=b", "..", "a..b", "bell\x07"};
    for (const char* kind : kinds) {
        setSwitch(kind, "1");
        std::string before = test::readFile(ini_);
        test::ProcessResult run = suite_.run({"setdump", "C:\\dumps\\page", "getdump", kind});
        EXPECT_EQ(test::valueOf(run.output, "dump"), "(null)") << kind;
        EXPECT_EQ(test::readFile(ini_), before) << kind;
    }
    setSwitch("a.b", "1");
    EXPECT_EQ(dumpAfter({"setdump", "C:\\dumps\\page", "getdump", "a.b"}), "C:\\dumps\\page.a.b")
        << "a single dot stays part of the name";
}

} // namespace
