// The message texts of the event types, and records shown as their messages: each parameter
// field put in the place of the conversion that wrote it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace std32 {

// Puts a record's message together from the partCount parts between a type's conversions (see
// EventMessages::literals; none without a text for the type) and the record's fieldCount
// fields: each part, with the field of its conversion after it (nothing where the record has no
// such field), then the fields beyond the conversions, each led by a TAB. Without parts the
// fields stand alone, TABs between them. A template, so that a writer's own output steps are
// inlined into its loops.
template <typename PutPart, typename PutField, typename PutTab>
void assembleMessage(std::size_t partCount, std::size_t fieldCount, PutPart putPart,
                     PutField putField, PutTab putTab) {
    std::size_t used = 0;
    if (partCount > 0) {
        std::size_t conversions = partCount - 1;
        for (std::size_t i = 0; i < conversions; ++i) {
            putPart(i);
            if (i < fieldCount)
                putField(i);
        }
        putPart(conversions);
        used = std::min(conversions, fieldCount);
    }
    for (std::size_t i = used; i < fieldCount; ++i) {
        if (partCount > 0 || i > used)
            putTab();
        putField(i);
    }
}

class EventMessages {
  public:
    // The system types and the types that the text of an event-type table file defines, read
    // by the journal's own rules.
    explicit EventMessages(std::string_view tableFileText = {});

    // The record's message, in the journal's code, appended to out. The fields fill the
    // conversions in order; a conversion without a field shows nothing, and fields beyond the
    // conversions follow the message, each led by a TAB. Without a text for the type, the
    // fields are shown as they are, separated by TABs.
    void render(int32_t event, const std::vector<std::string_view>& fields, std::string& out) const;

    // The text between the conversions of the type's message, with "%%" read as a percent sign
    // (one more part than there are conversions); null without a text for the type.
    const std::vector<std::string>* literals(int32_t event) const;

    // The message text of the type as the table holds it; empty when there is none.
    std::string_view text(int32_t event) const;

    // Gives the type its message text, whose conversions the template lists: for the types
    // that a table defines as it loads, and those registered later.
    void define(int32_t event, std::string_view text, const std::string& parameterTemplate);

  private:
    struct Message {
        std::string text;
        // The text between the conversions, with "%%" read as a percent sign: one more part
        // than there are conversions.
        std::vector<std::string> literals;
    };

    std::vector<Message> messages_;
};

} // namespace std32
