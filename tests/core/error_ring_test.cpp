/*
 * Checks the record of recent errors, which numbers errors from 0 but keeps only the last sixteen.
 * The count is also the serial of the next error, so serials from 0 to count minus one are valid;
 * one whose details are gone still succeeds, with a placeholder. The record belongs to the whole
 * process, so the fixture sets the count to 0 before each test.
 */
#include "std32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

class ErrorRing : public ::testing::Test {
  protected:
    void SetUp() override { stdSetErrorCount(0); }
};

// Each field follows from i, so a record can be checked against its serial: i = 7 gives code 107,
// "first 7", 7 and -7. The first text is a temporary that ends with the call, so the ring has to
// keep a copy.
void recordErrors(int count) {
    for (int i = 0; i < count; ++i)
        stdSetError(100 + i, ("first " + std::to_string(i)).c_str(), "second", i, -i);
}

TEST_F(ErrorRing, KeepsTheLastSixteenAndAnswersOlderOnesWithThePlaceholder) {
    recordErrors(20);
    EXPECT_EQ(stdGetErrorCount(), 20);
    // Of 20 errors, serials 4 to 19 are the last sixteen; 0 to 3 have been overwritten.
    for (int serial = 4; serial < 20; ++serial) {
        StdErrorInfo info{};
        ASSERT_EQ(stdGetError(serial, &info), 1);
        EXPECT_EQ(info.code, 100 + serial);
        EXPECT_EQ(std::string(info.text1), "first " + std::to_string(serial));
        EXPECT_STREQ(info.text2, "second");
        EXPECT_EQ(info.value1, serial);
        EXPECT_EQ(info.value2, -serial);
    }
    for (int serial = 0; serial < 4; ++serial) {
        StdErrorInfo info{};
        ASSERT_EQ(stdGetError(serial, &info), 1);
        EXPECT_EQ(info.code, -45);
        EXPECT_STREQ(info.text1, "<...no details...>");
        EXPECT_STREQ(info.text2, "");
        EXPECT_EQ(info.value1, 0);
        EXPECT_EQ(info.value2, 0);
    }
}

TEST_F(ErrorRing, SerialsOutsideTheCountLeaveTheRecordUntouched) {
    recordErrors(20);
    StdErrorInfo info{};
    // A mark that must survive the two failed calls below.
    info.code = 77;
    EXPECT_EQ(stdGetError(20, &info), 0);
    EXPECT_EQ(stdGetError(-1, &info), 0);
    EXPECT_EQ(info.code, 77);
    // A null record is allowed and only asks whether the serial is valid.
    EXPECT_EQ(stdGetError(19, nullptr), 1);
}

TEST_F(ErrorRing, LastErrorIsTheLatestRecorded) {
    StdErrorInfo info{};
    EXPECT_EQ(stdGetLastError(&info), 0);
    recordErrors(3);
    ASSERT_EQ(stdGetLastError(&info), 1);
    EXPECT_EQ(info.code, 102);
}

TEST_F(ErrorRing, TextsAreCutTo127CharactersAndNullIsEmpty) {
    // Longer than a text field, which keeps 127 characters and the final null.
    std::string longText(200, 'x');
    stdSetError(1, nullptr, longText.c_str(), 0, 0);
    StdErrorInfo info{};
    ASSERT_EQ(stdGetLastError(&info), 1);
    EXPECT_STREQ(info.text1, "");
    EXPECT_EQ(std::string(info.text2), std::string(127, 'x'));
}

TEST_F(ErrorRing, SettingTheCountToZeroEmptiesItUntilTheNextError) {
    recordErrors(5);
    // The result is the count before the change. Serials then start again, so the next error gets
    // serial 0.
    EXPECT_EQ(stdSetErrorCount(0), 5);
    EXPECT_EQ(stdGetLastError(nullptr), 0);
    stdSetError(9, "again", nullptr, 0, 0);
    StdErrorInfo info{};
    ASSERT_EQ(stdGetError(0, &info), 1);
    EXPECT_EQ(info.code, 9);
}

TEST_F(ErrorRing, NegativeCountIsTakenAsZero) {
    recordErrors(2);
    EXPECT_EQ(stdSetErrorCount(-7), 2);
    EXPECT_EQ(stdGetErrorCount(), 0);
    // Had -7 been stored, this error would leave the count at -6; it has to be 1.
    stdSetError(5, "after", nullptr, 0, 0);
    EXPECT_EQ(stdGetErrorCount(), 1);
    EXPECT_EQ(stdGetLastError(nullptr), 1);
}

// The count never passes the largest 32-bit value: there each new error takes the last serial,
// replacing the newest one, so that the newest error stays readable and every slot lies inside
// the ring.
TEST_F(ErrorRing, AtTheLargestCountEachNewErrorTakesTheLastSerial) {
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    // Setting the count jumps to the limit without recording two billion errors.
    stdSetErrorCount(kLargest);
    for (int32_t code = 1; code <= 3; ++code) {
        stdSetError(code, "late", nullptr, code, 0);
        EXPECT_EQ(stdGetErrorCount(), kLargest);
        StdErrorInfo info{};
        ASSERT_EQ(stdGetLastError(&info), 1) << code;
        EXPECT_EQ(info.code, code);
        ASSERT_EQ(stdGetError(kLargest - 1, &info), 1);
        EXPECT_EQ(info.code, code);
    }
    StdErrorInfo older{};
    // This serial is among the last sixteen, but no error was recorded under it since the count
    // was set. It must give the placeholder, not a record left in its slot.
    ASSERT_EQ(stdGetError(kLargest - 2, &older), 1);
    EXPECT_EQ(older.code, -45);
    EXPECT_EQ(stdGetError(kLargest, &older), 0);
}

} // namespace
