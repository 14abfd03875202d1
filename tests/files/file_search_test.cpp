#include "files/tree_contents.h"
#include "std32.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::kFolderEntry;

// Room for every match the tests' trees hold, and a mark in every slot the search did not fill.
constexpr int kResultSlots = 32;
// Recognised by its address, not its text, so the search cannot produce it by chance.
const char* const kUnwritten = "<unwritten>";

// The paths are copies, so a later search cannot change an earlier Found. The sizes of paths and
// unwrittenSlots together make kResultSlots.
struct Found {
    int result;
    std::vector<std::string> paths;
    int unwrittenSlots;
};

// The call is given no array size, so a test's tree must not hold more than kResultSlots matches.
Found search(const std::string& root, const char* pattern) {
    std::vector<const char*> slots(kResultSlots, kUnwritten);
    Found found{stdFindFile(slots.data(), root.c_str(), pattern), {}, 0};
    // Goes through the whole array without using the returned count, so a wrong count or a gap
    // between written slots shows up in the test.
    for (const char* slot : slots) {
        if (slot == kUnwritten)
            ++found.unwrittenSlots;
        else
            found.paths.emplace_back(slot);
    }
    return found;
}

class FileSearch : public ::testing::Test {
  protected:
    std::string at(const std::string& relative) const { return folder_ / relative; }

    test::ScratchFolder folder_;
};

TEST_F(FileSearch, FindsMatchesInTheRootAndBelowIt) {
    // makeTree takes a map, so entries are created in key order, not in the order listed. The
    // folder named folder.txt fits the pattern but must not be counted, which leaves three
    // matches.
    test::makeTree(folder_.path(), {{"b.txt", "b"},
                                    {"a.txt", "a"},
                                    {"a.dat", "a"},
                                    {"sub\\c.txt", "c"},
                                    {"sub\\c.dat", "c"},
                                    {"folder.txt", kFolderEntry}});
    Found found = search(folder_.path(), "*.txt");
    EXPECT_EQ(found.result, 3);
    EXPECT_EQ(found.paths, (std::vector<std::string>{at("a.txt"), at("b.txt"), at("sub\\c.txt")}));
    EXPECT_EQ(found.unwrittenSlots, kResultSlots - 3);
}

// Depth first, a directory's own files before its subdirectories, names without regard to
// the case of A to Z.
TEST_F(FileSearch, VisitsTheTreeInItsDocumentedOrder) {
    // In plain byte order Z.txt would come before m.txt and B before a. Inside a, the files 1, B
    // and c come before a\b\2.txt, although "b" sorts before "c". The pattern *.txt must also take
    // c.TXT.
    test::makeTree(folder_.path(), {{"Z.txt", ""},
                                    {"m.txt", ""},
                                    {"c\\3.txt", ""},
                                    {"a\\b\\2.txt", ""},
                                    {"a\\1.txt", ""},
                                    {"B\\deep\\er\\4.txt", ""},
                                    {"a\\B.txt", ""},
                                    {"a\\c.TXT", ""}});
    Found found = search(folder_.path(), "*.txt");
    EXPECT_EQ(found.paths,
              (std::vector<std::string>{at("m.txt"), at("Z.txt"), at("a\\1.txt"), at("a\\B.txt"),
                                        at("a\\c.TXT"), at("a\\b\\2.txt"), at("B\\deep\\er\\4.txt"),
                                        at("c\\3.txt")}));
    EXPECT_EQ(found.result, 8);
}

TEST_F(FileSearch, PatternsFollowTheWildcardRules) {
    test::makeTree(folder_.path(), {{"page1.tif", ""},
                                    {"page12.tif", ""},
                                    {"sub\\page2.tif", ""},
                                    {"sub\\page2.txt", ""},
                                    {"sub\\notes", ""}});
    // A question mark stands for exactly one character here, so page?.tif takes page1.tif but not
    // page12.tif.
    struct Case {
        const char* pattern;
        std::vector<std::string> paths;
    } cases[] = {
        {"page?.tif", {at("page1.tif"), at("sub\\page2.tif")}},
        {"*.tif", {at("page1.tif"), at("page12.tif"), at("sub\\page2.tif")}},
        {"page2.*", {at("sub\\page2.tif"), at("sub\\page2.txt")}},
        {"notes", {at("sub\\notes")}},
        {"*.doc", {}},
    };
    for (const Case& c : cases) {
        Found found = search(folder_.path(), c.pattern);
        EXPECT_EQ(found.result, static_cast<int>(c.paths.size())) << c.pattern;
        EXPECT_EQ(found.paths, c.paths) << c.pattern;
    }
}

TEST_F(FileSearch, ABackslashEndingTheRootIsNotDoubled) {
    test::makeTree(folder_.path(), {{"a.txt", ""}, {"sub\\b.txt", ""}});
    Found found = search(folder_.path() + "\\", "*.txt");
    EXPECT_EQ(found.paths, (std::vector<std::string>{at("a.txt"), at("sub\\b.txt")}));
}

TEST_F(FileSearch, NothingToFindWritesNothing) {
    test::makeTree(folder_.path(), {{"a.txt", ""}});
    // The roots cover a folder without matches, a missing folder and a file given as the root.
    for (const std::string& root : {folder_.path(), at("missing"), at("a.txt"), std::string()}) {
        Found found = search(root, "*.doc");
        EXPECT_EQ(found.result, 0) << root;
        EXPECT_EQ(found.unwrittenSlots, kResultSlots) << root;
    }
    // With *.* the pattern cannot be the reason for finding nothing, only the missing root.
    EXPECT_EQ(search(at("missing"), "*.*").result, 0);
}

// Each search starts from an empty list: the count is that of the search alone.
TEST_F(FileSearch, EverySearchReplacesTheResultsOfTheLastOne) {
    // If results were kept, the *.dat search would return 3 (2 + 1) instead of 1.
    test::makeTree(folder_.path(), {{"a.txt", ""}, {"b.txt", ""}, {"sub\\c.dat", ""}});
    EXPECT_EQ(search(folder_.path(), "*.txt").result, 2);
    Found second = search(folder_.path(), "*.dat");
    EXPECT_EQ(second.result, 1);
    EXPECT_EQ(second.paths, std::vector<std::string>{at("sub\\c.dat")});
    EXPECT_EQ(search(folder_.path(), "*.doc").result, 0);
    EXPECT_EQ(search(folder_.path(), "*.txt").result, 2);
}

// A pattern names files, never a path: every reported path must be one under the root.
TEST_F(FileSearch, APatternHoldingAPathMatchesNothing) {
    // The root lies one level down so that ..\*.txt has a real file, up.txt, to reach outside it,
    // while sub\*.txt has one inside.
    std::string root = at("root");
    test::makeTree(folder_.path(), {{"up.txt", ""}, {"root\\a.txt", ""}, {"root\\sub\\b.txt", ""}});
    for (const char* pattern : {"sub\\*.txt", "..\\*.txt", "sub/*.txt", "C:*.txt", "\\*.txt"}) {
        Found found = search(root, pattern);
        EXPECT_EQ(found.result, 0) << pattern;
        EXPECT_EQ(found.unwrittenSlots, kResultSlots) << pattern;
    }
}

// Links to the root itself would make the walk endless: a folder link is not walked into.
TEST_F(FileSearch, FolderLinksAreNotWalkedInto) {
    test::makeTree(folder_.path(), {{"a.txt", ""}, {"sub\\b.txt", ""}});
    ASSERT_TRUE(test::makeLink(at("self"), ".") && test::makeLink(at("sub\\back"), ".."))
        << "the symbolic links could not be made";
    Found found = search(folder_.path(), "*.txt");
    test::removeTreeWithLinks(folder_.path());
    EXPECT_EQ(found.paths, (std::vector<std::string>{at("a.txt"), at("sub\\b.txt")}));
}

TEST(FileSearchLifecycle, ListIsMadeAtLoadEndedByStdUnloadAndMadeAgainByStdLoad) {
    test::SuiteFolder suite;
    std::string root = suite.root() + "\\scans";
    test::makeTree(root, {{"a.tif", ""}, {"sub\\b.tif", ""}});
    // The commands run in order in one process, so the second find meets the unloaded state and
    // returns -1.
    test::ProcessResult run = suite.run({"find", root, "*.tif", "unload", "find", root, "*.tif",
                                         "load", "find", root, "*.tif", "unload"});
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(test::valueOf(run.output, "found", 1), "2");
    EXPECT_EQ(test::valueOf(run.output, "found", 2), "-1");
    EXPECT_EQ(test::valueOf(run.output, "found", 3), "2");
    // The first search prints paths 1 and 2 and the second none, so the third search's paths are
    // numbers 3 and 4.
    EXPECT_EQ(test::valueOf(run.output, "path", 3), root + "\\a.tif");
    EXPECT_EQ(test::valueOf(run.output, "path", 4), root + "\\sub\\b.tif");
}

} // namespace
