// The message texts of the event types, and records shown as their messages: each parameter
// field put in the place of the conversion that wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace std32 {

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
