#include "files/own_drive.h"
#include "files/tree_contents.h"
#include "std32.h"
#include "support/console_capture.h"
#include "support/scratch_folder.h"
#include "support/suite_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using test::kFolderEntry;
using test::TreeContents;
using test::treeOf;

// Three levels with files at every level, and an empty folder.
const TreeContents kThreeLevels = {
    {"top.txt", "top"},
    {"first\\one.txt", "one"},
    {"first\\second\\two.txt", "two"},
    {"first\\second\\third\\three.dat", "three"},
    {"first\\second\\third\\also.dat", "also"},
    {"empty", kFolderEntry},
};

// Adds the folders that kThreeLevels only implies through its file paths: makeTree creates them
// unasked, but treeOf reports them as entries of their own. The map comes by value, so the
// constant stays as it is.
TreeContents withFolders(TreeContents files) {
    files["first"] = kFolderEntry;
    files["first\\second"] = kFolderEntry;
    files["first\\second\\third"] = kFolderEntry;
    return files;
}

// A failed ASSERT returns from this helper alone; the test that called it is marked failed but
// runs on.
void makeReadOnly(const std::string& path) {
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY)) << path;
}

// Holds a file open with no sharing at all, as a program that has it in use.
class FileInUse {
  public:
    // Share mode 0 makes another open of the file fail with a sharing violation for as long as the
    // object lives. The file must exist already.
    explicit FileInUse(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << path;
    }
    // Tests put the object in an inner block, so that the file is free again before they read the
    // tree back.
    ~FileInUse() { CloseHandle(handle_); }
    // A copy would close the same handle a second time.
    FileInUse(const FileInUse&) = delete;
    FileInUse& operator=(const FileInUse&) = delete;

  private:
    HANDLE handle_;
};

class DirectoryOperations : public ::testing::Test {
  protected:
    test::ConsoleCapture console_{1};
    std::vector<std::string>& consoleLines = console_.lines();
    test::ScratchFolder folder_;
    std::string source_ = folder_ / "source";
    std::string target_ = folder_ / "target";
};

// An existing folder gives 1 with or without the create flag, a missing one gives 1 only when it
// could be made, and a trailing backslash makes no difference. A file of that name gives 0 either
// way; existsAfter is false there because it asks for a directory.
TEST_F(DirectoryOperations, CheckDirectoryFindsOrCreatesOneLevel) {
    test::makeTree(folder_.path(), {{"present", kFolderEntry}, {"file.txt", "x"}});
    struct Case {
        std::string path;
        int create;
        int result;
        bool existsAfter;
    } cases[] = {
        {folder_ / "present", 0, 1, true},   {folder_ / "present", 1, 1, true},
        {folder_ / "present\\", 0, 1, true}, {folder_ / "missing", 0, 0, false},
        {folder_ / "made", 1, 1, true},      {folder_ / "made with backslash\\", 1, 1, true},
        {folder_ / "file.txt", 0, 0, false}, {folder_ / "file.txt", 1, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stdCheckDirectory(c.path.c_str(), c.create), c.result) << c.path;
        EXPECT_EQ(test::directoryExists(c.path), c.existsAfter) << c.path;
    }
    // Even the refusal to create a folder over a file is silent, unlike the missing parent in the
    // next test.
    EXPECT_TRUE(consoleLines.empty());
}

TEST_F(DirectoryOperations, CheckDirectoryWithAMissingParentSaysSo) {
    // Two levels are missing here, and the parent must not be created on the way to the child.
    std::string path = folder_ / "no parent\\child";
    EXPECT_EQ(stdCheckDirectory(path.c_str(), 1), 0);
    EXPECT_FALSE(test::directoryExists(folder_ / "no parent"));
    EXPECT_EQ(consoleLines, std::vector<std::string>{"\nCannot create directory '" + path + "'"});
}

TEST_F(DirectoryOperations, EmptyPathsTouchNothing) {
    test::makeTree(source_, kThreeLevels);
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    // The process stands in the source tree, so an empty path mistaken for the current directory
    // would damage that tree and show in the comparison below.
    ASSERT_TRUE(SetCurrentDirectoryA(source_.c_str()));
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(stdDeleteDirectory(empty), 0);
        EXPECT_EQ(stdMoveDirectory(empty, target_.c_str()), 0);
        EXPECT_EQ(stdMoveDirectory(source_.c_str(), empty), 0);
        EXPECT_EQ(stdCopyDirectory(empty, target_.c_str()), 0);
        EXPECT_EQ(stdCopyDirectory(source_.c_str(), empty), 0);
    }
    // Windows does not remove a folder that is a process's current directory, so the scratch
    // folder must be left before its clean-up.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
    EXPECT_FALSE(test::directoryExists(target_));
}

TEST_F(DirectoryOperations, DeleteRemovesAWholeTree) {
    for (const std::string& written : {source_, source_ + "\\"}) {
        // Built anew for each spelling, as the pass before has deleted it.
        test::makeTree(source_, kThreeLevels);
        EXPECT_EQ(stdDeleteDirectory(written.c_str()), 1) << written;
        EXPECT_FALSE(test::directoryExists(source_)) << written;
    }
}

TEST_F(DirectoryOperations, DeleteKeepsAReadOnlyFileAndThePathToIt) {
    test::makeTree(source_, kThreeLevels);
    makeReadOnly(source_ + "\\first\\second\\two.txt");
    // The delete goes on past the file it cannot remove: its siblings and the deeper "third" are
    // gone, and only the folders that still hold it stay. The result is 0 although most of the
    // tree was removed.
    EXPECT_EQ(stdDeleteDirectory(source_.c_str()), 0);
    EXPECT_EQ(treeOf(source_), (TreeContents{{"first", kFolderEntry},
                                             {"first\\second", kFolderEntry},
                                             {"first\\second\\two.txt", "two"}}));
}

TEST_F(DirectoryOperations, DeleteOfAMissingDirectoryFails) {
    EXPECT_EQ(stdDeleteDirectory((folder_ / "missing").c_str()), 0);
}

TEST_F(DirectoryOperations, MoveCarriesTheTreeReadOnlyFilesIncluded) {
    test::makeTree(source_, kThreeLevels);
    makeReadOnly(source_ + "\\first\\one.txt");
    // The read-only file leaves the source here, whereas stdDeleteDirectory would keep it.
    EXPECT_EQ(stdMoveDirectory(source_.c_str(), (target_ + "\\").c_str()), 1);
    EXPECT_FALSE(test::directoryExists(source_));
    EXPECT_EQ(treeOf(target_), withFolders(kThreeLevels));
    EXPECT_TRUE(test::isReadOnly(target_ + "\\first\\one.txt"));
}

TEST_F(DirectoryOperations, MoveNeverMergesIntoAnExistingDirectory) {
    test::makeTree(source_, kThreeLevels);
    test::makeTree(target_, {{"kept.txt", "kept"}});
    EXPECT_EQ(stdMoveDirectory(source_.c_str(), target_.c_str()), 0);
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
    EXPECT_EQ(treeOf(target_), (TreeContents{{"kept.txt", "kept"}}));
}

// Written with and without a trailing backslash, source and target are the same directory.
TEST_F(DirectoryOperations, MoveAndCopyOntoTheSamePathFail) {
    test::makeTree(source_, kThreeLevels);
    // Makes four pairs; comparing the strings as written would recognise only the two pairs
    // spelled alike.
    const std::string forms[] = {source_, source_ + "\\"};
    for (const std::string& from : forms) {
        for (const std::string& to : forms) {
            EXPECT_EQ(stdMoveDirectory(from.c_str(), to.c_str()), 0) << from << " " << to;
            EXPECT_EQ(stdCopyDirectory(from.c_str(), to.c_str()), 0) << from << " " << to;
        }
    }
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
}

TEST_F(DirectoryOperations, MoveLeavesAFileInUseInTheSource) {
    test::makeTree(source_, kThreeLevels);
    {
        FileInUse inUse(source_ + "\\top.txt");
        EXPECT_EQ(stdMoveDirectory(source_.c_str(), target_.c_str()), 0);
    }
    EXPECT_EQ(treeOf(source_), (TreeContents{{"top.txt", "top"}}));
    TreeContents moved = withFolders(kThreeLevels);
    moved.erase("top.txt");
    EXPECT_EQ(treeOf(target_), moved);
}

TEST_F(DirectoryOperations, CopyMakesAnIdenticalTreeReadOnlyFilesIncluded) {
    test::makeTree(source_, kThreeLevels);
    makeReadOnly(source_ + "\\first\\second\\two.txt");
    EXPECT_EQ(stdCopyDirectory((source_ + "\\").c_str(), target_.c_str()), 1);
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
    EXPECT_EQ(treeOf(target_), withFolders(kThreeLevels));
    EXPECT_TRUE(test::isReadOnly(target_ + "\\first\\second\\two.txt"));
}

TEST_F(DirectoryOperations, CopyOntoAnExistingTargetOverwritesAndKeepsTheRest) {
    test::makeTree(source_, kThreeLevels);
    ASSERT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 1);
    // Gives the copy one file to overwrite and one that the source does not have: "changed" must
    // turn back into "one", and "extra" must survive.
    test::makeTree(target_, {{"first\\one.txt", "changed"}, {"first\\extra.txt", "extra"}});
    // The count runs on across tests, so only its growth says anything.
    int32_t errorsBefore = stdGetErrorCount();

    EXPECT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 1);
    TreeContents expected = withFolders(kThreeLevels);
    expected["first\\extra.txt"] = "extra";
    EXPECT_EQ(treeOf(target_), expected);
    EXPECT_EQ(stdGetErrorCount(), errorsBefore);
}

// A folder in the existing target where a file's copy should go: the error is recorded, the
// rest is copied and the target, which the copy did not create, stays.
TEST_F(DirectoryOperations, AFailedFileCopyIsRecordedInTheErrorRing) {
    test::makeTree(source_, kThreeLevels);
    test::makeTree(target_, {{"top.txt", kFolderEntry}});
    int32_t errorsBefore = stdGetErrorCount();

    EXPECT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 0);
    ASSERT_EQ(stdGetErrorCount(), errorsBefore + 1);
    StdErrorInfo error{};
    ASSERT_EQ(stdGetLastError(&error), 1);
    EXPECT_EQ(error.code, ERROR_ACCESS_DENIED);
    EXPECT_STREQ(error.text1, "");
    EXPECT_STREQ(error.text2, "");
    EXPECT_EQ(error.value1, 0);
    EXPECT_EQ(error.value2, 0);
    // The folder "top.txt" stands where the file would go; everything else must have arrived.
    TreeContents expected = withFolders(kThreeLevels);
    expected["top.txt"] = kFolderEntry;
    EXPECT_EQ(treeOf(target_), expected);
    EXPECT_TRUE(consoleLines.empty());
}

TEST_F(DirectoryOperations, AFailedCopyRemovesTheTargetItMade) {
    test::makeTree(source_, kThreeLevels);
    int32_t errorsBefore = stdGetErrorCount();
    {
        // The locked file lies on the deepest level, so the clean-up has nested folders to remove
        // and not just an empty target.
        FileInUse inUse(source_ + "\\first\\second\\third\\also.dat");
        EXPECT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 0);
    }
    EXPECT_FALSE(test::directoryExists(target_));
    ASSERT_EQ(stdGetErrorCount(), errorsBefore + 1);
    StdErrorInfo error{};
    stdGetLastError(&error);
    EXPECT_EQ(error.code, ERROR_SHARING_VIOLATION);
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
}

TEST_F(DirectoryOperations, MoveOrCopyIntoTheSourceItselfIsRefusedAtOnce) {
    test::makeTree(source_, kThreeLevels);
    std::string upper = source_;
    // Upper-cases the string in place, as Windows paths are the same in either case.
    CharUpperA(upper.data());
    // Spellings that a plain prefix comparison would miss: another case, a "." step, and a detour
    // through ".." that leads back into the source. The last is the source itself in capitals.
    for (const std::string& inside :
         {source_ + "\\first\\inside", upper + "\\new", source_ + "\\.\\new",
          folder_ / "elsewhere\\..\\source\\new", upper}) {
        EXPECT_EQ(stdMoveDirectory(source_.c_str(), inside.c_str()), 0) << inside;
        EXPECT_EQ(stdCopyDirectory(source_.c_str(), inside.c_str()), 0) << inside;
        EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels)) << inside;
    }
    // "source2" starts with all of "source" but lies beside it, so the check has to respect the
    // end of a path component.
    std::string sibling = source_ + "2";
    EXPECT_EQ(stdCopyDirectory(source_.c_str(), sibling.c_str()), 1)
        << "a name that only begins alike";
    EXPECT_EQ(treeOf(sibling), withFolders(kThreeLevels));
}

// Nothing of the source is removed.
TEST_F(DirectoryOperations, MoveToATargetThatCannotBeMadeLeavesTheSourceWhole) {
    test::makeTree(source_, kThreeLevels);
    std::string target = folder_ / "no parent\\target";
    EXPECT_EQ(stdMoveDirectory(source_.c_str(), target.c_str()), 0);
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
    EXPECT_FALSE(test::directoryExists(folder_ / "no parent"));
}

TEST_F(DirectoryOperations, MoveOfAMissingSourceFailsAndLeavesNoTarget) {
    EXPECT_EQ(stdMoveDirectory((folder_ / "missing").c_str(), target_.c_str()), 0);
    EXPECT_FALSE(test::directoryExists(target_));
}

// A link to a folder outside the tree, made as a real link. (Wine shows only links to folders as
// reparse points; a link to a file passes for the file itself.)
class DirectoryLinks : public DirectoryOperations {
  protected:
    void SetUp() override {
        DirectoryOperations::SetUp();
        test::makeTree(outside_, kOutside);
        test::makeTree(source_, {{"own.txt", "own"}, {"sub\\inner.txt", "inner"}});
        ASSERT_TRUE(test::makeLink(source_ + "\\sub\\link", "../../outside"))
            << "the symbolic link could not be made";
    }
    void TearDown() override {
        test::removeTreeWithLinks(folder_.path());
        DirectoryOperations::TearDown();
    }
    void expectOutsideUntouched() {
        TreeContents expected = kOutside;
        expected["deep"] = kFolderEntry;
        EXPECT_EQ(treeOf(outside_), expected);
    }

    const TreeContents kOutside = {{"keep.txt", "keep"}, {"deep\\more.txt", "more"}};
    std::string outside_ = folder_ / "outside";
};

TEST_F(DirectoryLinks, DeleteLeavesLinksAndWhatTheyPointTo) {
    // The link that stays behind keeps "sub" and the source alive, hence 0, though the plain files
    // around it are deleted.
    EXPECT_EQ(stdDeleteDirectory(source_.c_str()), 0);
    expectOutsideUntouched();
    EXPECT_TRUE(test::isLink(source_ + "\\sub\\link"));
    EXPECT_FALSE(test::fileExists(source_ + "\\own.txt"));
    EXPECT_FALSE(test::fileExists(source_ + "\\sub\\inner.txt"));
}

TEST_F(DirectoryLinks, MoveLeavesLinksAndWhatTheyPointTo) {
    // Gives 0 because the link stays in the source; the plain files and "sub" still reach the
    // target.
    EXPECT_EQ(stdMoveDirectory(source_.c_str(), target_.c_str()), 0);
    expectOutsideUntouched();
    EXPECT_TRUE(test::isLink(source_ + "\\sub\\link"));
    EXPECT_EQ(
        treeOf(target_),
        (TreeContents{{"own.txt", "own"}, {"sub", kFolderEntry}, {"sub\\inner.txt", "inner"}}));
}

TEST_F(DirectoryLinks, CopyLeavesAFolderLinkOut) {
    // Leaving the link out does not count as a failure: the copy gives 1, where delete and move
    // give 0.
    EXPECT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 1);
    expectOutsideUntouched();
    EXPECT_EQ(
        treeOf(target_),
        (TreeContents{{"own.txt", "own"}, {"sub", kFolderEntry}, {"sub\\inner.txt", "inner"}}));
}

TEST_F(DirectoryOperations, CopyOfAMissingSourceFailsAndLeavesNoTarget) {
    // No empty target may remain from a copy that had nothing to read.
    EXPECT_EQ(stdCopyDirectory((folder_ / "missing").c_str(), target_.c_str()), 0);
    EXPECT_FALSE(test::directoryExists(target_));
}

// What the copy made goes again when it fails, the copy of a read-only file included.
TEST_F(DirectoryOperations, AFailedCopyRemovesTheTargetItMadeReadOnlyCopiesIncluded) {
    test::makeTree(source_, kThreeLevels);
    makeReadOnly(source_ + "\\first\\one.txt");
    {
        FileInUse inUse(source_ + "\\first\\second\\two.txt");
        EXPECT_EQ(stdCopyDirectory(source_.c_str(), target_.c_str()), 0);
    }
    EXPECT_FALSE(test::directoryExists(target_));
    EXPECT_TRUE(test::isReadOnly(source_ + "\\first\\one.txt"));
    EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels));
}

// The Unix form of a Windows path, through Wine's drive Z:, the Unix root.
std::string throughDriveZ(const std::string& path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = unixName ? unixName(std::filesystem::path(path).wstring().c_str()) : nullptr;
    if (!unixPath)
        return {};
    std::string onZ = "Z:" + std::string(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    for (char& c : onZ)
        if (c == '/')
            c = '\\';
    return onZ;
}

std::string shortName(const std::string& path) {
    char name[MAX_PATH] = {};
    DWORD length = GetShortPathNameA(path.c_str(), name, MAX_PATH);
    return length > 0 && length < MAX_PATH ? name : "";
}

// A folder is reached by other names than its full path: its short name, the long-path and the
// device prefixes, and (for a folder of drive C:) Wine's drive Z:. Through any of them the
// target is inside the source; a folder beside the source stays a valid target.
class OtherNamesOfTheSource : public DirectoryOperations {
  protected:
    void SetUp() override {
        DirectoryOperations::SetUp();
        char temporary[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temporary);
        root_ = temporary + test::uniqueName("names");
        source_ = root_ + "\\long source folder";
        test::makeTree(source_, kThreeLevels);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        DirectoryOperations::TearDown();
    }
    std::string root_;
};

TEST_F(OtherNamesOfTheSource, AreRefusedAsTargetsAtOnce) {
    std::string brief = shortName(source_);
    std::string onZ = throughDriveZ(source_);
    ASSERT_NE(brief, "");
    ASSERT_NE(brief, source_) << "the folder has no short name of its own";
    ASSERT_NE(onZ, "");
    for (const std::string& inside :
         {brief + "\\new", brief + "\\first\\second\\new", "\\\\?\\" + source_ + "\\new",
          "\\\\.\\" + source_ + "\\new", "\\\\?\\" + brief, onZ + "\\new", onZ + "\\first",
          "\\\\?\\" + onZ + "\\empty\\new"}) {
        EXPECT_EQ(stdMoveDirectory(source_.c_str(), inside.c_str()), 0) << inside;
        EXPECT_EQ(stdCopyDirectory(source_.c_str(), inside.c_str()), 0) << inside;
        EXPECT_EQ(treeOf(source_), withFolders(kThreeLevels)) << inside;
    }
    struct Beside {
        std::string spelling;
        std::string folder;
    } besides[] = {{"\\\\?\\" + root_ + "\\copy", root_ + "\\copy"},
                   {throughDriveZ(root_) + "\\z", root_ + "\\z"}};
    for (const Beside& beside : besides) {
        EXPECT_EQ(stdCopyDirectory(brief.c_str(), beside.spelling.c_str()), 1) << beside.spelling;
        EXPECT_EQ(treeOf(beside.folder), withFolders(kThreeLevels)) << beside.spelling;
    }
}

// A drive letter alone names that drive's current directory, here R:\cwd: like the empty path it
// is refused, where the root R:\ was once taken instead.
class SerialDriveOfItsOwn : public DirectoryOperations {
  protected:
    void SetUp() override {
        DirectoryOperations::SetUp();
        test::makeTree(folder_.path(), kRoot);
        if (!drive_.made())
            GTEST_SKIP() << "no drive of its own here";
        char previous[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, previous);
        ASSERT_TRUE(SetCurrentDirectoryA(test::OwnDrive::path("cwd").c_str()));
        SetCurrentDirectoryA(previous);
    }

    const TreeContents kRoot = {{"keep.txt", "keep"}, {"cwd\\inside.txt", "inside"}};
    test::OwnDrive drive_{folder_.path()};
};

TEST_F(SerialDriveOfItsOwn, ADriveLetterAloneIsRefusedLikeTheEmptyPath) {
    TreeContents before = treeOf(folder_.path());
    for (const char* drive : {"R:", "r:"}) {
        EXPECT_EQ(stdDeleteDirectory(drive), 0);
        EXPECT_EQ(stdCopyDirectory(drive, target_.c_str()), 0);
        EXPECT_EQ(stdMoveDirectory(drive, target_.c_str()), 0);
        EXPECT_EQ(stdCopyDirectory((folder_ / "cwd").c_str(), drive), 0);
        EXPECT_EQ(stdMoveDirectory((folder_ / "cwd").c_str(), drive), 0);
        EXPECT_EQ(stdFindFile(nullptr, drive, "*.txt"), 0);
        EXPECT_EQ(treeOf(folder_.path()), before) << drive;
    }
}

TEST_F(SerialDriveOfItsOwn, AnotherDriveLetterOfTheSourceIsInsideIt) {
    std::string source = folder_ / "cwd";
    TreeContents before = treeOf(folder_.path());
    for (const std::string& inside :
         {test::OwnDrive::path("cwd\\new"), test::OwnDrive::path("cwd")}) {
        EXPECT_EQ(stdMoveDirectory(source.c_str(), inside.c_str()), 0) << inside;
        EXPECT_EQ(stdCopyDirectory(source.c_str(), inside.c_str()), 0) << inside;
    }
    EXPECT_EQ(treeOf(folder_.path()), before);
}

} // namespace
