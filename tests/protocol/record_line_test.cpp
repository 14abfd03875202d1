/*
 * Pins the text of a journal record from its fields to its bytes on disk, and the filling of a
 * printf-style template from an argument list. The record tests compare whole strings, so a
 * changed tab, width or line ending shows up at once. The template tests go through formatTwice,
 * which hands one list to two calls in a row.
 */
#include "protocol/record_line.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

TEST(RecordLine, FieldsAreSeparatedByTabsWithAnEmptyStampForUnstampedTypes) {
    EXPECT_EQ(std32::recordLine(0, 3, "ST=09:30:00 01.02.2003", "\tStart\tSRV01\tscan.exe\toper1"),
              "#00000\tEvn=003\tST=09:30:00 01.02.2003\tStart\tSRV01\tscan.exe\toper1");
    EXPECT_EQ(std32::recordLine(1, 2, "", "\tping"), "#00001\tEvn=002\t\tping");
    EXPECT_EQ(std32::recordLine(42, 7, "", ""), "#00042\tEvn=007\t");
}

// The widths 5 and 3 are minimums: shorter numbers get leading zeros, longer ones are not cut.
TEST(RecordLine, WideNumbersKeepAllTheirDigits) {
    EXPECT_EQ(std32::recordLine(123456, 1234, "", "\tx"), "#123456\tEvn=1234\t\tx");
}

TEST(RecordLine, TimestampIsTimeThenDate) {
    std::tm time{};
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    time.tm_mday = 1;
    // tm counts months from 0 and years from 1900, so 1 and 103 give 02.2003.
    time.tm_mon = 1;
    time.tm_year = 103;
    EXPECT_EQ(std32::timestampText(time), "09:05:07 01.02.2003");
    // This stamp comes from the clock, so just its length can be compared.
    EXPECT_EQ(std32::MakeTimestamp().size(), std::string("hh:mm:ss dd.mm.yyyy").size());
}

TEST(RecordLine, DiskBytesAreTextModeLines) {
    EXPECT_EQ(std32::diskBytes("#00000\tEvn=002\t\tx"), "#00000\tEvn=002\t\tx\r\n");
    EXPECT_EQ(std32::diskBytes("a\nb"), "a\r\nb\r\n");
}

struct Formatted {
    bool formatted;
    std::string first;
    std::string second;
};

// Formats the same argument list twice.
Formatted formatTwice(const char* parameterTemplate, ...) {
    // The "kept" texts reveal whether a call that formats nothing leaves its output alone.
    Formatted result{false, "kept", "kept"};
    va_list arguments;
    va_start(arguments, parameterTemplate);
    result.formatted = std32::formatParameters(parameterTemplate, arguments, result.first) &&
                       std32::formatParameters(parameterTemplate, arguments, result.second);
    va_end(arguments);
    return result;
}

TEST(FormatParameters, FillsTheTemplateWithoutAdvancingTheCallersList) {
    Formatted result = formatTwice("\t%s\t%03i", "doc", 7);
    ASSERT_TRUE(result.formatted);
    EXPECT_EQ(result.first, "\tdoc\t007");
    EXPECT_EQ(result.second, result.first);
}

TEST(FormatParameters, AnEmptyTemplateFormatsNothing) {
    Formatted result = formatTwice("", "doc");
    EXPECT_FALSE(result.formatted);
    EXPECT_EQ(result.first, "kept");
}

TEST(FormatParameters, LongParametersAreCutAtTheBuffer) {
    std::string text(std32::kFormatBufferSize + 100, 'p');
    Formatted result = formatTwice("\t%s", text.c_str());
    ASSERT_TRUE(result.formatted);
    EXPECT_EQ(result.first.size(), std32::kFormatBufferSize - 1);
    // One byte of the buffer goes to the terminator and one to the tab, which leaves room for
    // kFormatBufferSize - 2 letters.
    EXPECT_EQ(result.first, "\t" + text.substr(0, std32::kFormatBufferSize - 2));
}

} // namespace
