#include "std32.h"
#include "support/suite_folder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The prefix's network drive: its letter is linked to a folder and given the type "network" in
// HKLM\Software\Wine\Drives when the test prefix is made.
constexpr char kNetworkDrive = 'N';
// A letter with no drive behind it.
constexpr char kMissingDrive = 'Q';

// The letter is made a string first, because adding a char to a literal would move a pointer
// instead of joining text.
std::string drive(char letter, const std::string& rest) {
    return std::string(1, letter) + ":" + rest;
}

// The result buffer of stdNetPathFromLocal, filled with a mark so that clearing shows.
struct NetPath {
    // The last byte is a terminator, so the buffer can be compared as a string even if the call
    // writes nothing.
    explicit NetPath(const std::string& local) {
        std::memset(buffer, 'x', sizeof buffer);
        buffer[sizeof buffer - 1] = '\0';
        result = stdNetPathFromLocal(buffer, nullptr, local.c_str());
    }
    // Stricter than testing for an empty string: a call that only set buffer[0] to zero would
    // leave 'x' in buffer[1] and fail here.
    bool clearedFront() const {
        for (int i = 0; i < 128; ++i)
            if (buffer[i] != '\0')
                return false;
        return true;
    }
    char buffer[MAX_PATH];
    int result;
};

TEST(DirectoryInfo, TellsThisMachineFromAnotherOne) {
    std::string computer = test::computerName();
    // Lowered in place below, to show that the machine name in a network path is compared with
    // regard to case, while a drive letter is not: "c:" counts as this machine.
    std::string otherCase = computer;
    CharLowerA(otherCase.data());
    struct Case {
        std::string path;
        int location;
    } cases[] = {
        {"C:\\windows", STD_LOCATION_THIS_MACHINE},
        {"c:", STD_LOCATION_THIS_MACHINE},
        {drive(kNetworkDrive, "\\batch"), STD_LOCATION_OTHER_MACHINE},
        {drive(kMissingDrive, "\\batch"), STD_LOCATION_UNKNOWN},
        {"\\\\" + computer + "\\share\\batch", STD_LOCATION_THIS_MACHINE},
        {"\\\\" + computer, STD_LOCATION_THIS_MACHINE},
        {"\\\\" + computer + "2\\share", STD_LOCATION_OTHER_MACHINE},
        {"\\\\" + otherCase + "\\share", STD_LOCATION_OTHER_MACHINE},
        {"\\\\archive-server\\share", STD_LOCATION_OTHER_MACHINE},
        {"data\\batch", STD_LOCATION_UNKNOWN},
        {"\\data\\batch", STD_LOCATION_UNKNOWN},
        {"C", STD_LOCATION_UNKNOWN},
        {"", STD_LOCATION_UNKNOWN},
    };
    // Without a capital letter in the name both spellings would be equal, and the table would
    // expect two different results for the same path.
    ASSERT_NE(computer, otherCase) << "the test needs a computer name with letters";
    for (const Case& c : cases)
        EXPECT_EQ(stdGetDirectoryInfo(c.path.c_str()), c.location) << c.path;
    // Stands outside the table because a std::string cannot be made from a null pointer.
    EXPECT_EQ(stdGetDirectoryInfo(nullptr), STD_LOCATION_UNKNOWN);
}

TEST(NetPath, NetworkPathsStayAsTheyAre) {
    NetPath path("\\\\archive-server\\share\\batch\\a.tif");
    EXPECT_EQ(path.result, 1);
    EXPECT_STREQ(path.buffer, "\\\\archive-server\\share\\batch\\a.tif");
}

TEST(NetPath, AFixedDriveIsSharedUnderItsLetter) {
    // The drive letter becomes the share name, without its colon and in upper case even when given
    // as "c:". C:\data\in\page.tif thus ends up as \C\data\in\page.tif after the machine name.
    std::string share = "\\\\" + test::computerName() + "\\C";
    for (const char* local : {"C:\\data\\in\\page.tif", "c:\\data\\in\\page.tif"}) {
        NetPath path(local);
        EXPECT_EQ(path.result, 1) << local;
        EXPECT_EQ(path.buffer, share + "\\data\\in\\page.tif") << local;
    }
}

TEST(NetPath, ARelativePathIsTakenFromTheHomeDirectory) {
    std::string home = stdGetHomeDirectory();
    // On a drive of another type the path would come from a recorded connection, and the expected
    // value below would not apply.
    ASSERT_EQ(GetDriveTypeA(drive(home[0], "\\").c_str()), static_cast<UINT>(DRIVE_FIXED)) << home;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(home[0])));
    // substr(2) drops the letter and colon: a home of C:\app gives \C\app\in\page.tif after the
    // machine name.
    std::string expected =
        "\\\\" + test::computerName() + "\\" + letter + home.substr(2) + "\\in\\page.tif";
    NetPath path("in\\page.tif");
    EXPECT_EQ(path.result, 1);
    EXPECT_EQ(path.buffer, expected);
}

// The local path is read before the result is written.
TEST(NetPath, TheResultBufferMayAlsoHoldTheLocalPath) {
    char buffer[MAX_PATH] = "C:\\data\\in\\page.tif";
    // The result is longer than the path it replaces, so writing it early would overwrite
    // characters still to be read.
    EXPECT_EQ(stdNetPathFromLocal(buffer, nullptr, buffer), 1);
    EXPECT_EQ(buffer, "\\\\" + test::computerName() + "\\C\\data\\in\\page.tif");
}

// A rooted path without a drive stands on the home directory's drive.
TEST(NetPath, ARootedPathIsTakenFromTheHomeDirectorysDrive) {
    std::string home = stdGetHomeDirectory();
    // Only the home directory's letter is used. Its folders do not appear in the result, unlike
    // with a plain relative path.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(home[0])));
    NetPath path("\\data\\x.tif");
    EXPECT_EQ(path.result, 1);
    EXPECT_EQ(path.buffer, "\\\\" + test::computerName() + "\\" + letter + "\\data\\x.tif");
}

// No network path names what these name: nothing is produced.
TEST(NetPath, EmptyAndDriveRelativePathsGiveNothing) {
    // "C:data\x.tif" has a drive but no backslash after it, so it depends on that drive's current
    // folder.
    for (const char* local : {"", "C:data\\x.tif", "C:"}) {
        NetPath path(local);
        EXPECT_EQ(path.result, 0) << local;
        EXPECT_TRUE(path.clearedFront()) << local;
    }
}

TEST(NetPath, APathTooLongForTheBufferIsNotProduced) {
    // Fits as a local path, but not with the share in front.
    NetPath path("C:\\" + std::string(255, 'a'));
    EXPECT_EQ(path.result, 0);
    EXPECT_TRUE(path.clearedFront());
}

// A long path and a path written with slashes are taken as their plain forms; a device and a
// long path of any other kind name no folder: nothing is produced.
TEST(NetPath, LongAndSlashedPathsAreTakenAsTheirPlainForms) {
    std::string share = "\\\\" + test::computerName() + "\\C";
    struct Case {
        const char* local;
        int result;
        std::string net;
    } cases[] = {
        {"\\\\?\\C:\\data\\x", 1, share + "\\data\\x"},
        {"\\\\?\\UNC\\srv\\share\\x", 1, "\\\\srv\\share\\x"},
        {"\\\\?\\unc\\srv\\share\\x", 1, "\\\\srv\\share\\x"},
        {"//srv/share/x", 1, "\\\\srv\\share\\x"},
        {"C:/data/x", 1, share + "\\data\\x"},
        {"\\\\.\\C:", 0, ""},
        {"\\\\.\\C:\\data\\x", 0, ""},
        {"\\\\.\\COM1", 0, ""},
        {"\\\\?\\Volume{0}\\x", 0, ""},
        {"\\\\?\\C:data", 0, ""},
    };
    for (const Case& c : cases) {
        NetPath path(c.local);
        EXPECT_EQ(path.result, c.result) << c.local;
        EXPECT_EQ(path.buffer, c.net) << c.local;
        if (c.result == 0) {
            EXPECT_TRUE(path.clearedFront()) << c.local;
        }
    }
}

TEST(DirectoryInfo, TakesLongAndSlashedPathsAsTheirPlainFormsAndDevicesAsUnknown) {
    std::string computer = test::computerName();
    struct Case {
        std::string path;
        int location;
    } cases[] = {
        {"\\\\?\\C:\\data", STD_LOCATION_THIS_MACHINE},
        {"\\\\?\\" + drive(kNetworkDrive, "\\batch"), STD_LOCATION_OTHER_MACHINE},
        {"\\\\?\\UNC\\" + computer + "\\share", STD_LOCATION_THIS_MACHINE},
        {"\\\\?\\UNC\\archive-server\\share", STD_LOCATION_OTHER_MACHINE},
        {"//" + computer + "/share", STD_LOCATION_THIS_MACHINE},
        {"//archive-server/share", STD_LOCATION_OTHER_MACHINE},
        {"\\\\.\\C:", STD_LOCATION_UNKNOWN},
        {"\\\\.\\C:\\data", STD_LOCATION_UNKNOWN},
        {"\\\\?\\Volume{0}\\data", STD_LOCATION_UNKNOWN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stdGetDirectoryInfo(c.path.c_str()), c.location) << c.path;
}

// The user's record of persistent connections is shared by the whole prefix.
class SerialNetPath : public ::testing::Test {
  protected:
    // Runs after a failed assertion too. A record left behind would change what later tests find
    // for the same letter.
    void TearDown() override {
        forget(kNetworkDrive);
        forget(kMissingDrive);
    }

    static std::string keyOf(char letter) { return std::string("Network\\Persistent\\") + letter; }
    // An existing key is opened and its value overwritten, so a test may record twice for one
    // letter. The size includes the terminator. A failed ASSERT leaves only this function, not the
    // calling test.
    static void record(char letter, const std::string& remotePath, DWORD type = REG_SZ) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyOf(letter).c_str(), 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExA(key, "RemotePath", 0, type,
                                 reinterpret_cast<const BYTE*>(remotePath.c_str()),
                                 static_cast<DWORD>(remotePath.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The result is ignored, since the key need not exist.
    static void forget(char letter) { RegDeleteKeyA(HKEY_CURRENT_USER, keyOf(letter).c_str()); }
};

TEST_F(SerialNetPath, ANetworkDriveTakesItsRecordedConnection) {
    ASSERT_EQ(GetDriveTypeA(drive(kNetworkDrive, "\\").c_str()), static_cast<UINT>(DRIVE_REMOTE))
        << "the prefix lacks its network drive; remove the build's wineprefix to remake it";
    record(kNetworkDrive, "\\\\srv\\archive");
    // 'N' + ('a' - 'A') is 'n': both spellings of the letter must lead to the one record.
    for (const std::string& local : {drive(kNetworkDrive, "\\batch\\a.tif"),
                                     drive(kNetworkDrive + ('a' - 'A'), "\\batch\\a.tif")}) {
        NetPath path(local);
        EXPECT_EQ(path.result, 1) << local;
        EXPECT_STREQ(path.buffer, "\\\\srv\\archive\\batch\\a.tif") << local;
    }
}

TEST_F(SerialNetPath, ANetworkDriveWithoutAConnectionGivesNothing) {
    // Makes the test independent of any connection recorded before it.
    forget(kNetworkDrive);
    NetPath path(drive(kNetworkDrive, "\\batch\\a.tif"));
    EXPECT_EQ(path.result, 0);
    EXPECT_TRUE(path.clearedFront());
}

// Any drive that is not a fixed one is looked up, even one that is not there.
TEST_F(SerialNetPath, AnyDriveButAFixedOneIsLookedUp) {
    record(kMissingDrive, "\\\\srv\\scans");
    NetPath path(drive(kMissingDrive, "\\x.tif"));
    EXPECT_EQ(path.result, 1);
    EXPECT_STREQ(path.buffer, "\\\\srv\\scans\\x.tif");
}

TEST_F(SerialNetPath, AnEmptyRecordedConnectionGivesNothing) {
    // An empty value counts as no connection; otherwise the result would be just "\x.tif".
    record(kMissingDrive, "");
    NetPath path(drive(kMissingDrive, "\\x.tif"));
    EXPECT_EQ(path.result, 0);
    EXPECT_TRUE(path.clearedFront());
}

TEST_F(SerialNetPath, AnExpandableConnectionIsExpanded) {
    char user[256] = {};
    // The call returns 0 when the variable is not there, and the expected path could not be built.
    ASSERT_GT(GetEnvironmentVariableA("USERNAME", user, sizeof user), 0u);
    record(kMissingDrive, "\\\\srv\\%USERNAME%", REG_EXPAND_SZ);
    NetPath path(drive(kMissingDrive, "\\x.tif"));
    EXPECT_EQ(path.result, 1);
    EXPECT_EQ(path.buffer, "\\\\srv\\" + std::string(user) + "\\x.tif");
}

// The recorded remote path may take its whole capacity: 255 characters and the terminator.
TEST_F(SerialNetPath, ARemotePathOfTheFullCapacityIsUsed) {
    std::string remote = "\\\\srv\\" + std::string(249, 's');
    ASSERT_EQ(remote.size(), 255u);
    record(kMissingDrive, remote);
    NetPath path(drive(kMissingDrive, "\\x"));
    EXPECT_EQ(path.result, 1);
    EXPECT_EQ(path.buffer, remote + "\\x");

    record(kMissingDrive, remote + "s");
    EXPECT_EQ(NetPath(drive(kMissingDrive, "\\x")).result, 0) << "one character more";

    record(kMissingDrive, remote);
    NetPath joinedTooLong(drive(kMissingDrive, "\\" + std::string(10, 'x')));
    EXPECT_EQ(joinedTooLong.result, 0) << "the remote path and the rest do not fit together";
    EXPECT_TRUE(joinedTooLong.clearedFront());
}

} // namespace
