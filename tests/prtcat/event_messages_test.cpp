// Records shown as their messages: the fields in the places of the conversions that wrote
// them, by the table's own template rule. Compiled with the journal's code.
#include "tools/prtcat/event_messages.h"

#include <gtest/gtest.h>

namespace {

std::string rendered(const prtcat::EventMessages& messages, int event,
                     const std::vector<std::string_view>& fields) {
    std::string out;
    messages.render(event, fields, out);
    return out;
}

TEST(EventMessages, FieldsTakeThePlacesOfTheConversions) {
    prtcat::EventMessages messages("15\tПользователь %s вошел в систему\n"
                                   "20\t%03i стр. из %d, %x%s конец\tignored %s\n"
                                   "30\tбез параметров\n");
    struct Case {
        int event;
        std::vector<std::string_view> fields;
        std::string expected;
    };
    const Case cases[] = {
        {15, {"oper1"}, "Пользователь oper1 вошел в систему"},
        {15, {}, "Пользователь  вошел в систему"},
        {15, {"oper1", "extra", ""}, "Пользователь oper1 вошел в систему\textra\t"},
        // "%x%s" is two conversions, each percent sign starting one: "ab" takes the place of
        // %x, and %s, with no field left, shows nothing.
        {20, {"007", "9", "ab"}, "007 стр. из 9, ab конец"},
        {3,
         {"Начало", "SRV01", "scan.exe", "oper1"},
         "Начало транзакции:\tмашина-SRV01\tпроцесс-scan.exe\tпользователь-oper1"},
        {30, {"a"}, "без параметров\ta"},
        {201, {"a", "b"}, "a\tb"},
        {4, {"reserved"}, "reserved"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rendered(messages, c.event, c.fields), c.expected) << c.event;
    EXPECT_EQ(messages.text(20), "%03i стр. из %d, %x%s конец");
    EXPECT_EQ(messages.text(201), "");
}

TEST(EventMessages, PercentSignsFollowTheTemplateRule) {
    prtcat::EventMessages messages("15\tГотово 100%% из %s\n");
    // What the template rule makes of "%%" decides how many fields the record has: the
    // message puts each of them where its conversion stands and shows the rest as text.
    std::string out = rendered(messages, 15, {"a", "b", "c"});
    EXPECT_NE(out.find("c"), std::string::npos) << out;
    EXPECT_EQ(out.find("%s"), std::string::npos) << out;
}

} // namespace
