#include "layout_decoder.h"
#include "std32.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using layout_test::Bytes;

// The dump switches live in std32.ini in the Windows directory, which every process of the
// prefix shares: these tests run one at a time ("Serial"). Each runs the host in a suite
// folder of its own, so the master switch is read afresh, and dumps go to <root>\page.<name>.
class SerialLayoutDumps : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteFileA(test::windowsIni().c_str());
        setSwitch("isDumpOn", 3);
        setSwitch("layout_err", 3);
    }
    void TearDown() override { DeleteFileA(test::windowsIni().c_str()); }

    static void setSwitch(const std::string& key, int value) {
        ASSERT_TRUE(stdSetProfileInt(value, "std32.ini", "Dump", key.c_str(), 3));
    }

    std::string dumpName() const { return suite_.root() + "\\page"; }
    std::string dumpPath(const std::string& kind) const { return dumpName() + "." + kind; }

    // Runs the host with the dump name set first.
    test::ProcessResult run(std::vector<std::string> verbs) const {
        // Goes in front because the verbs take effect in order: a flush without a dump name has no
        // path to write to.
        verbs.insert(verbs.begin(), {"setdump", dumpName()});
        test::ProcessResult result = suite_.run(verbs);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(result.exitCode, 0u) << result.output;
        return result;
    }

    // Builds one layoutrect verb with its arguments in the order the host takes them. The seven
    // numbers share one type, so swapping two of them compiles unnoticed.
    static std::vector<std::string> rect(const std::string& name, int left, int top, int right,
                                         int bottom, int page, int kind, int value) {
        return {"layoutrect",          name,
                std::to_string(left),  std::to_string(top),
                std::to_string(right), std::to_string(bottom),
                std::to_string(page),  std::to_string(kind),
                std::to_string(value)};
    }

    static std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> out;
        for (const auto& part : parts)
            out.insert(out.end(), part.begin(), part.end());
        return out;
    }

    Bytes fileBytes(const std::string& path) const {
        std::string content = test::readFile(path);
        return Bytes(content.begin(), content.end());
    }

    test::SuiteFolder suite_;
};

TEST_F(SerialLayoutDumps, FlushWritesEveryRectangleSoFarFromTheStart) {
    setSwitch("blocks", 3);
    test::ProcessResult result = run(join({rect("blocks", 10, 20, 30, 40, 3, 0, 5),
                                           rect("blocks", -1, -2, 3, 4, 9, 2, 77),
                                           {"layoutflush", "blocks"},
                                           rect("blocks", 1, 1, 2, 2, 0, 0, 0),
                                           {"layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(result.output, "rect", 1), "0");
    EXPECT_EQ(test::valueOf(result.output, "rect", 2), "1");
    EXPECT_EQ(test::valueOf(result.output, "rect", 3), "2");
    EXPECT_EQ(test::valueOf(result.output, "flush", 1), "0");
    EXPECT_EQ(test::valueOf(result.output, "flush", 2), "0");

    Bytes bytes = fileBytes(dumpPath("blocks"));
    // The second flush must have replaced the file of the first: had it appended, the trailing
    // bytes would fail the parse.
    auto file = layout_test::parseLayoutFile(bytes);
    ASSERT_TRUE(file) << "the file holds exactly one layout";
    EXPECT_EQ(file->header[0], 0xF003u);
    ASSERT_EQ(file->rectangles.size(), 3u);
    EXPECT_EQ(file->rectangles[0].typeName, "TYPE_TEXT");
    EXPECT_EQ(file->rectangles[0].value, 5u);
    EXPECT_EQ(file->rectangles[1].typeName, "TYPE_IMAGE");
    EXPECT_EQ(file->rectangles[1].value, 77u);
    // Offset 16 is the left of the first corner; 36 lies five words further, at the bottom of the
    // third corner, right bottom.
    EXPECT_EQ(layout_test::int32At(file->rectangles[1].block, 16), -1);
    EXPECT_EQ(layout_test::int32At(file->rectangles[1].block, 36), 4);
    EXPECT_EQ(layout_test::int32At(file->pageInfo, 292), 6) << "from the call that made it";

    // The first record's compressed length follows the header, the value, the zero word and
    // the type name with its length.
    const std::size_t firstBlockLength = 16 + 4 + 4 + 4 + 9;
    // The sum comes to 37, where the low byte of the 32-bit length stands. The guard keeps the
    // index below inside the file.
    ASSERT_GT(bytes.size(), firstBlockLength + 4);
    EXPECT_EQ(bytes[firstBlockLength], 61) << "the typical block compresses to 61 bytes";
}

TEST_F(SerialLayoutDumps, UnknownNameGives6AndNoFile) {
    // With this switch on there is a path to write to, so the 6 comes from the missing layout and
    // not from a missing path.
    setSwitch("other", 3);
    test::ProcessResult result =
        run(join({rect("blocks", 1, 2, 3, 4, 0, 0, 0), {"layoutflush", "other"}}));
    EXPECT_EQ(test::valueOf(result.output, "flush"), "6");
    EXPECT_FALSE(test::fileExists(dumpPath("other")));
}

TEST_F(SerialLayoutDumps, NoDumpPathGives5AndNoFile) {
    // The dump name is set in this run, so the 5 is due to the switch alone.
    setSwitch("blocks", 0);
    test::ProcessResult switchedOff =
        run(join({rect("blocks", 1, 2, 3, 4, 0, 0, 0), {"layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(switchedOff.output, "flush"), "5");
    EXPECT_FALSE(test::fileExists(dumpPath("blocks")));

    setSwitch("blocks", 3);
    // Calls suite_.run directly because run() would set a dump name first. Now the switch is on
    // and the name is what is missing.
    test::ProcessResult noName = suite_.run(join(
        {{"setdump", "(null)"}, rect("blocks", 1, 2, 3, 4, 0, 0, 0), {"layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(noName.output, "flush"), "5");
}

TEST_F(SerialLayoutDumps, FlushOfNullReleasesEveryLayout) {
    setSwitch("blocks", 3);
    test::ProcessResult result = run(join({rect("blocks", 1, 2, 3, 4, 0, 0, 0),
                                           rect("blocks", 1, 2, 3, 4, 0, 0, 0),
                                           {"layoutflush", "(null)", "layoutflush", "blocks"},
                                           rect("blocks", 5, 6, 7, 8, 4, 1, 0),
                                           {"layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(result.output, "flush", 1), "0");
    // "blocks" had two rectangles, but the release in between left no layout of that name.
    EXPECT_EQ(test::valueOf(result.output, "flush", 2), "6");
    EXPECT_EQ(test::valueOf(result.output, "rect", 3), "0") << "a new layout counts from 0";
    EXPECT_EQ(test::valueOf(result.output, "flush", 3), "0");
    auto file = layout_test::parseLayoutFile(fileBytes(dumpPath("blocks")));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->rectangles.size(), 1u);
    // Twice the page 4 of the new layout; the released one was made with page 0.
    EXPECT_EQ(layout_test::int32At(file->pageInfo, 292), 8);
}

TEST_F(SerialLayoutDumps, NamesUpTo67CharactersAreLayoutsAndDumpKinds) {
    const std::string longest(67, 'n'), tooLong(68, 'n');
    // The full 67 characters serve both as the key in the ini file and as the ending of the dump
    // file's name.
    setSwitch(longest, 3);
    test::ProcessResult result = run(join({rect(tooLong, 1, 2, 3, 4, 0, 0, 0),
                                           rect(longest, 1, 2, 3, 4, 0, 0, 0),
                                           {"layoutflush", longest}}));
    EXPECT_EQ(test::valueOf(result.output, "rect", 1), "1");
    EXPECT_EQ(test::valueOf(result.output, "rect", 2), "0");
    EXPECT_EQ(test::valueOf(result.output, "flush"), "0");
    EXPECT_TRUE(test::fileExists(dumpPath(longest)));
}

// A folder where the layout file should be makes the file impossible to create.
TEST_F(SerialLayoutDumps, FailedWriteAppendsTheLayoutErrLine) {
    setSwitch("blocks", 3);
    ASSERT_TRUE(CreateDirectoryA(dumpPath("blocks").c_str(), nullptr));
    test::ProcessResult result = run(join(
        {rect("blocks", 1, 2, 3, 4, 0, 0, 0), {"layoutflush", "blocks", "layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(result.output, "flush", 1), "4");
    // The layout outlives a failed write; otherwise this flush would give 6.
    EXPECT_EQ(test::valueOf(result.output, "flush", 2), "4");
    const std::string line = "\xCD\xE5 \xEC\xEE\xE3\xF3 \xEE\xF2\xEF\xE8\xF1\xE0\xF2\xFC \xE2 " +
                             dumpPath("blocks") + "\r\n";
    // Two failed flushes leave two equal lines: this file is appended to, unlike the layout file.
    EXPECT_EQ(test::readFile(dumpPath("layout_err")), line + line);
}

TEST_F(SerialLayoutDumps, ResetOnlyAsksForTheDumpName) {
    test::ProcessResult result = run(join(
        {rect("blocks", 1, 2, 3, 4, 0, 0, 0), {"layoutreset", "fresh", "layoutflush", "blocks"}}));
    EXPECT_EQ(test::valueOf(result.output, "reset"), "0");
    EXPECT_EQ(GetPrivateProfileIntA("Dump", "fresh", -1, test::windowsIni().c_str()), 0)
        << "the kind's switch is recorded";
    EXPECT_EQ(test::valueOf(result.output, "flush"), "5") << "blocks has no switch";
}

// A layout name becomes a dump file's extension and a key of std32.ini: a name that is not a
// plain part of a file name is refused like one too long, and nothing is recorded for it.
TEST_F(SerialLayoutDumps, NamesThatAreNoPlainFileNamePartsAreRefused) {
    const std::string names[] = {"..\\..\\..\\up", "sub\\page", "sub/page", "c:page", "a=b", "..",
                                 "bell\x07"};
    for (const std::string& name : names) {
        // Switched on where a profile key can hold the name ("a=b" cannot be a key).
        stdSetProfileInt(3, "std32.ini", "Dump", name.c_str(), 3);
        std::string before = test::readFile(test::windowsIni());
        test::ProcessResult result =
            run(join({rect(name, 1, 2, 3, 4, 0, 0, 0),
                      {"layoutflush", name, "layoutreset", name, "layoutflush", name}}));
        EXPECT_EQ(test::valueOf(result.output, "rect"), "1") << name;
        EXPECT_EQ(test::valueOf(result.output, "flush", 1), "6") << name;
        EXPECT_EQ(test::valueOf(result.output, "flush", 2), "6") << name;
        EXPECT_EQ(test::readFile(test::windowsIni()), before) << name;
    }
    EXPECT_FALSE(test::fileExists(suite_.root() + "\\..\\..\\up"));
}

} // namespace
