#include "protocol/record_line.h"
#include "std32.h"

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
    EXPECT_EQ(result.first, "\t" + text.substr(0, std32::kFormatBufferSize - 2));
    // The cut leaves room for the TAB of every later field, within the buffer still.
    result = formatTwice("\t%s\t%s\t%d", text.c_str(), "z", 7);
    EXPECT_EQ(result.first, "\t" + text.substr(0, std32::kFormatBufferSize - 4) + "\t\t");
}

// Each conversion fills its own field: what a parameter brings cannot end the record or move
// the later fields, and literal text the template keeps stays inside its conversion's field.
TEST(FormatParameters, LineBreaksAndTabsInsideAFieldBecomeBlanks) {
    EXPECT_EQ(formatTwice("\t%s\t%s", "a\tb\r\nc", "\n#00099\tEvn=003").first,
              "\ta b  c\t #00099 Evn=003");
    EXPECT_EQ(formatTwice("\t%x i\t%s", 255, "z").first, "\tff i\tz");
    EXPECT_EQ(formatTwice("\t%x\tno\t%s", 255, "z").first, "\tff no\tz")
        << "a TAB the template keeps after a conversion is no separator";
    EXPECT_EQ(formatTwice("\t%d%%\t%s", 7, "z").first, "\t7%\tz");
    EXPECT_EQ(formatTwice("\t% \t%s", "z").first, "\t\tz") << "a conversion without a letter";
    EXPECT_EQ(formatTwice("\t%x\t%%\t%s", 255, "z").first, "\tff %\tz");
    EXPECT_EQ(formatTwice("\t%03i\t%c\t%s", 7, '\t', "z").first, "\t007\t \tz");
    EXPECT_EQ(formatTwice("\t%lld\t%.1f\t%s", 1LL << 40, 2.25, "z").first,
              "\t1099511627776\t2.2\tz");
}

// "Привет" in code page 1251; the run-time's formatter fails on it in the "C" locale.
TEST(FormatParameters, WideTextIsWrittenInTheJournalsCodePage) {
    const std::string hello = "\xcf\xf0\xe8\xe2\xe5\xf2";
    EXPECT_EQ(formatTwice("\t%ls\t%s", L"Привет", "tail").first, "\t" + hello + "\ttail");
    EXPECT_EQ(formatTwice("\t%-4ls|\t%lc\t%lc", L"日本", L'Ж', L'€').first, "\t??  |\t\xc6\t\x88");
    EXPECT_EQ(formatTwice("\t%.3ls", L"Привет").first, "\t\xcf\xf0\xe8");
}

// A conversion the formatter gets no argument for leaves its field empty and the others in
// place, and says so in the error ring.
TEST(FormatParameters, AFieldThatCannotBeFormattedLeavesTheOthers) {
    // Counted from 0: a count an earlier test of the process left at its largest stays there.
    stdSetErrorCount(0);
    int before = stdGetErrorCount();
    EXPECT_EQ(formatTwice("\t%y\t%s", "z").first, "\t\tz");
    EXPECT_EQ(stdGetErrorCount(), before + 2) << "one entry for each of the two formattings";
    StdErrorInfo info{};
    ASSERT_TRUE(stdGetLastError(&info));
    EXPECT_STREQ(info.text1, "journal field cannot be formatted");
    EXPECT_STREQ(info.text2, "%y");
    EXPECT_EQ(info.value1, 1);
}

} // namespace
