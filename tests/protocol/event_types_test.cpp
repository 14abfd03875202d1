#include "protocol/event_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using std32::EventTypeTable;

struct TemplateCase {
    const char* text;
    const char* parameterTemplate;
    int conversions;
};

TEST(ParamTemplate, KeepsOnlyTheConversionsEachLedByATab) {
    // A conversion runs on to the next letter that ends one, and x is not such a letter: "%x
    // items" keeps "%x i", and "%x at 50%% done %s" runs to the d of "done", taking the %% along.
    // Outside a conversion %% is dropped.
    const TemplateCase cases[] = {
        {"%s%s", "\t%s\t%s", 2},
        {"Готово", "", 0},
        {"%x items", "\t%x i", 1},
        {"На машине %s подсистема - %s %s, пользователь - %s", "\t%s\t%s\t%s\t%s", 4},
        {"номер %03i(%i параметров) - \"%s\"", "\t%03i\t%i\t%s", 3},
        {"%ld и %d", "\t%ld\t%d", 2},
        {"", "", 0},
        {"Done 100%% of %s", "\t%s", 1},
        {"%%", "", 0},
        {"%x at 50%% done %s", "\t%x at 50%% d\t%s", 2},
    };
    for (const TemplateCase& c : cases) {
        std::string text = c.text;
        // Each conversion has at least two characters and gains one tab, so twice the text length
        // plus a terminator is room enough: "%s%s" has 4 characters and yields 6. With the '?'
        // fill, the terminator must come from the call.
        std::vector<char> out(2 * text.size() + 1, '?');
        EXPECT_EQ(std32::MakeParamTemplate(c.text, out.data()), c.conversions) << c.text;
        EXPECT_STREQ(out.data(), c.parameterTemplate) << c.text;
    }
}

// What the table file may not bring to the formatter: a conversion that writes through its
// argument, takes a width or precision from an argument, or asks for a field wider than the
// formatting buffer.
TEST(ParamTemplate, ConversionsRefusedFromTheTableFileAreFound) {
    // 65536 is the first width or precision refused. 4294967297 is 2^32 + 1 and would pass as 1 if
    // it wrapped in 32 bits. "%99999" is refused although no conversion letter follows.
    const char* const refused[] = {
        "\t%n",          "\t%s\t%-08hn", "\t%5$n",     "\t%I64n",        "\t%Zn",
        "\t%*s",         "\t%.*s",       "\t%-*d",     "\t%.3000000d",   "\t%2147483647s",
        "\t%999999999s", "\t%65536s",    "\t%.65536s", "\t%4294967297s", "\t%99999",
    };
    for (const char* format : refused)
        EXPECT_TRUE(std32::refusedTableFormat(format)) << format;
    // In "100%% n" the n is plain text after an escaped percent sign. Leading zeros do not enlarge
    // a width, so the long run of them before 5 still means 5.
    const char* const accepted[] = {
        "\t%s\t%i name", "100%% n", "\t%",     "\t%65535s",
        "\t%.65535d",    "\t%03i",  "\t%I64d", "\t%0000000000000000000005d",
    };
    for (const char* format : accepted)
        EXPECT_FALSE(std32::refusedTableFormat(format)) << format;
}

TEST(EventTypeRow, AnUnusableDescriptionLeavesTheRowUnchanged) {
    std32::PrtEventType row{"\t%s", 7, 1};
    tagStdPrtEvent noText{nullptr, 7, 0, 0};
    tagStdPrtEvent empty{"", 7, 0, 0};
    tagStdPrtEvent noConversion{"Готово", 7, 0, 0};
    EXPECT_FALSE(row.SetFromEvent(nullptr));
    EXPECT_FALSE(row.SetFromEvent(&noText));
    EXPECT_FALSE(row.SetFromEvent(&empty));
    EXPECT_FALSE(row.SetFromEvent(&noConversion));
    EXPECT_EQ(row.strTemplate, "\t%s");
    EXPECT_EQ(row.nFlags, 7);
    EXPECT_EQ(row.nParams, 1);
}

TEST(EventTypeTable, StartsWithTheSystemTypesAndTwoHundredRows) {
    EventTypeTable table;
    table.LoadEventTypes("");
    struct Row {
        int number;
        const char* parameterTemplate;
        int flags;
        int params;
    } const rows[] = {
        {1, "\t%03i\t%i\t%s", 7, 3},    {2, "\t%s", 0, 1},
        {3, "\t%s\t%s\t%s\t%s", 7, 4},  {10, "\t%s\t%s\t%s\t%s", 7, 4},
        {11, "\t%s\t%s\t%s\t%s", 7, 4}, {12, "\t%s\t%s\t%s\t%s\t%s", 7, 5},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(table.row(r.number).strTemplate, r.parameterTemplate) << r.number;
        EXPECT_EQ(table.row(r.number).nFlags, r.flags) << r.number;
        EXPECT_EQ(table.row(r.number).nParams, r.params) << r.number;
    }
    // 4 and 9 lie among the system numbers but have no built-in conversions; 13 and 200 are the
    // ends of the range after them.
    for (int number : {4, 9, 13, 200}) {
        EXPECT_EQ(table.row(number).strTemplate, "") << number;
        EXPECT_EQ(table.row(number).nFlags, 0) << number;
    }
    EXPECT_EQ(table.sysEvnCount(), 12);
    EXPECT_EQ(table.lastEvnNo(), 200);
}

TEST(EventTypeTable, TheTableFileDefinesNumbersOneToTwoHundred) {
    EventTypeTable table;
    table.LoadEventTypes("15\tПользователь %s вошел в систему\n"
                         "250\tx %s\n"
                         "0\tzero %s\n"
                         "no tab at all %s\n"
                         "20\ta %s\tb %s\n"
                         "30\tnothing to print\n"
                         "40\tcount %n of %s\n"
                         "42\twide %2147483647s\n"
                         "43\tstar %*s\n"
                         "41\tfirst %s\n"
                         "41\tsecond %s %i\n"
                         "7\treserved %s");
    EXPECT_EQ(table.row(15).strTemplate, "\t%s");
    EXPECT_EQ(table.row(15).nFlags, 7);
    EXPECT_EQ(table.row(15).nParams, 1);
    // The description ends at the second tab, so "b %s" adds no conversion.
    EXPECT_EQ(table.row(20).strTemplate, "\t%s");
    EXPECT_EQ(table.row(30).strTemplate, "");
    EXPECT_EQ(table.row(30).nFlags, 7);
    EXPECT_EQ(table.row(40).strTemplate, "") << "a conversion writing through its argument";
    EXPECT_EQ(table.row(40).nFlags, 0);
    EXPECT_EQ(table.row(42).strTemplate, "") << "a width the buffer cannot hold";
    EXPECT_EQ(table.row(43).strTemplate, "") << "a width taken from an argument";
    EXPECT_EQ(table.row(41).strTemplate, "\t%s\t%i");
    EXPECT_EQ(table.row(7).strTemplate, "\t%s");
    // The six are 15, 20, 30, both lines for 41, and 7: a redefinition counts again, and so does a
    // line without conversions.
    EXPECT_EQ(table.loadedRowCount(), 6);
    EXPECT_EQ(table.lastEvnNo(), 200);
}

// A reader shows a type's message by the text it is told: that text is the one the row was
// derived from, which ends at a second TAB and, as a C string, at a NUL byte.
TEST(EventTypeTable, ATypeIsToldWithTheTextItsRowCameFrom) {
    std::vector<std::pair<int32_t, std::string>> told;
    const char file[] = "15\tx %s\0 y %s\n16\ta %s\tb %s\n";
    EventTypeTable table;
    table.LoadEventTypes(std::string_view(file, sizeof file - 1),
                         [&told](int32_t number, std::string_view text) {
                             if (number > EventTypeTable::kSysEvnCount)
                                 told.emplace_back(number, text);
                         });
    EXPECT_EQ(table.row(15).nParams, 1);
    const std::vector<std::pair<int32_t, std::string>> expected = {{15, "x %s"}, {16, "a %s"}};
    EXPECT_EQ(told, expected);
}

TEST(EventTypeTable, NumbersOutsideTheTableDefineNothingHoweverWritten) {
    EventTypeTable table;
    // 4294967317 is 2^32 + 21 and -4294967281 is 15 - 2^32, so numbers cut to 32 bits would land
    // on rows 21 and 15, which must stay empty.
    table.LoadEventTypes("4294967317\twrapped %s\n"
                         "-4294967281\tnegative %s\n"
                         "99999999999999999999\thuge %s\n"
                         " +016\tpadded %s\n");
    EXPECT_EQ(table.row(21).strTemplate, "");
    EXPECT_EQ(table.row(15).strTemplate, "");
    EXPECT_EQ(table.row(16).strTemplate, "\t%s") << "read as atoi reads it";
    EXPECT_EQ(table.loadedRowCount(), 1);
}

// The library prints the system types with their own arguments (four texts for type 3), so a
// redefinition must keep the built-in conversions, in order. The reserved numbers have none
// and stay free for the table file.
TEST(EventTypeTable, ASystemTypeIsRedefinedOnlyWithItsOwnConversions) {
    EventTypeTable table;
    table.LoadEventTypes("3\t%s %s %s %s %s\n"
                         "10\tno conversions\n"
                         "11\t%s\n"
                         "12\t%s %s %s %s %i\n"
                         "1\tType %i(%03i) %s\n"
                         "2\tTimer: %s\n"
                         "3\t%s of a transaction on %s by %s for %s\n"
                         "7\treserved %s\n");
    EXPECT_EQ(table.row(10).strTemplate, "\t%s\t%s\t%s\t%s");
    EXPECT_EQ(table.row(11).strTemplate, "\t%s\t%s\t%s\t%s");
    EXPECT_EQ(table.row(12).strTemplate, "\t%s\t%s\t%s\t%s\t%s");
    EXPECT_EQ(table.row(1).strTemplate, "\t%03i\t%i\t%s");
    EXPECT_EQ(table.row(2).strTemplate, "\t%s");
    EXPECT_EQ(table.row(2).nFlags, 7) << "accepted: the flags of the table file";
    EXPECT_EQ(table.row(3).strTemplate, "\t%s\t%s\t%s\t%s");
    EXPECT_EQ(table.row(7).strTemplate, "\t%s");
    // The accepted lines are the one for 2, the second one for 3, and 7. Row 3 looks the same
    // either way, so only this count shows that its second line was taken.
    EXPECT_EQ(table.loadedRowCount(), 3);
}

TEST(EventTypeTable, EmptyLinesDefineNothing) {
    EventTypeTable table;
    table.LoadEventTypes("16\tone %s\n\n17\ttwo %s %s\n");
    EXPECT_EQ(table.row(16).strTemplate, "\t%s");
    EXPECT_EQ(table.row(17).strTemplate, "\t%s\t%s");
}

TEST(EventTypeTable, RegistrationHandsOutNewNumbersAndWritesBackOnlyAZero) {
    EventTypeTable table;
    table.LoadEventTypes("15\tПользователь %s вошел в систему\n");

    tagStdPrtEvent fresh{"Документ %s", 7, 0, 0};
    // Row 15 has the same template and flags, yet it is not returned: the number the event carries
    // decides which row is compared.
    EXPECT_EQ(table.FindEventType(&fresh), -1);
    EXPECT_EQ(table.RegisterEventType(&fresh), 201);
    EXPECT_EQ(fresh.nEvnNo, 201);
    EXPECT_EQ(table.FindEventType(&fresh), 201);
    EXPECT_EQ(table.row(201).strTemplate, "\t%s");

    tagStdPrtEvent sameTemplate{"Пользователь %s вошел", 7, 15, 0};
    EXPECT_EQ(table.FindEventType(&sameTemplate), 15);

    tagStdPrtEvent otherText{"%s и %s", 7, 15, 0};
    tagStdPrtEvent otherFlags{"Пользователь %s вошел", 0, 15, 0};
    EXPECT_EQ(table.FindEventType(&otherText), -1);
    EXPECT_EQ(table.FindEventType(&otherFlags), -1);
    // Registering does not look for an equal row, so the same event gets a second number, and its
    // own nonzero 15 stays.
    EXPECT_EQ(table.RegisterEventType(&otherText), 202);
    EXPECT_EQ(table.RegisterEventType(&otherText), 203);
    EXPECT_EQ(otherText.nEvnNo, 15);

    for (int32_t number : {-3, 300}) {
        tagStdPrtEvent outside{"x %s", 7, number, 0};
        EXPECT_EQ(table.FindEventType(&outside), -1) << number;
        EXPECT_EQ(table.RegisterEventType(&outside), number < 0 ? 204 : 205) << number;
        EXPECT_EQ(outside.nEvnNo, number);
    }

    tagStdPrtEvent unusable{"Готово", 7, 0, 0};
    EXPECT_EQ(table.RegisterEventType(&unusable), 0);
    EXPECT_EQ(unusable.nEvnNo, 0);
    // The rejected event used up no number: 201 to 205 are the five registrations above.
    EXPECT_EQ(table.lastEvnNo(), 205);
}

TEST(EventTypeTable, LoadingAgainForgetsRegisteredTypes) {
    EventTypeTable table;
    table.LoadEventTypes("");
    tagStdPrtEvent event{"%s", 7, 0, 0};
    table.RegisterEventType(&event);
    table.LoadEventTypes("");
    EXPECT_EQ(table.lastEvnNo(), 200);
    // The event still carries 201 from its registration, a number past the end of the reloaded
    // table.
    EXPECT_EQ(table.FindEventType(&event), -1);
}

TEST(EventTypeTable, EveryLineEndEndsATableLineAndControlZEndsTheFile) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    } const cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\rb\n\nc\r\n\r\n", {"a", "", "b", "", "c", ""}},
        {"\xef\xbb\xbf"
         "15\tx %s\r\n",
         {"15\tx %s"}},
        {"a\xef\xbb\xbf\n\xef\xbb\xbf", {"a\xef\xbb\xbf", "\xef\xbb\xbf"}},
        {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
        {"\x1a"
         "15\tx %s",
         {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (std::string_view line : std32::tableFileLines(c.bytes))
            lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    std32::EventTypeTable table;
    table.LoadEventTypes("\xef\xbb\xbf"
                         "15\tfirst %s\r16\tsecond %s %s\r17\tthird %s\x1a\r18\tx %s");
    EXPECT_EQ(table.row(15).strTemplate, "\t%s");
    EXPECT_EQ(table.row(16).nParams, 2);
    EXPECT_EQ(table.row(17).strTemplate, "\t%s");
    EXPECT_EQ(table.row(18).strTemplate, "");
}

TEST(EventTypeTable, ACallersTextIsHeldToTheTableFilesRule) {
    std32::EventTypeTable table;
    table.LoadEventTypes("");
    for (const char* text : {"count %n of %s", "star %*s", "precision %.*s", "wide %99999s"}) {
        tagStdPrtEvent event{text, 7, 0, 0};
        EXPECT_EQ(table.RegisterEventType(&event), 0) << text;
        EXPECT_EQ(event.nEvnNo, 0) << text;
    }
    tagStdPrtEvent fine{"fine %65534s", 7, 0, 0};
    EXPECT_EQ(table.RegisterEventType(&fine), 201);
}

} // namespace
