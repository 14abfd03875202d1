#include "protocol/event_messages.h"

#include "protocol/event_types.h"

#include <algorithm>

namespace std32 {

namespace {

// The conversions of a parameter template: each is written as a TAB and a "%", followed by
// what the template rule copied of it, up to the next TAB and "%".
std::vector<std::string_view> conversionsOf(std::string_view parameterTemplate) {
    std::vector<std::string_view> conversions;
    std::size_t at = parameterTemplate.find("\t%");
    while (at != std::string_view::npos) {
        std::size_t next = parameterTemplate.find("\t%", at + 2);
        std::size_t end = next == std::string_view::npos ? parameterTemplate.size() : next;
        conversions.push_back(parameterTemplate.substr(at + 1, end - at - 1));
        at = next;
    }
    return conversions;
}

// Appends the text from at up to the next "%" to the literal, then, unless the conversion
// begins there, the "%" (or a doubled "%%") as a percent sign. True when the conversion was
// found at the new position.
bool appendUpToConversion(std::string_view text, std::size_t& at, std::string_view conversion,
                          std::string& literal) {
    while (at < text.size()) {
        std::size_t percent = std::min(text.find('%', at), text.size());
        literal.append(text.substr(at, percent - at));
        at = percent;
        if (at == text.size())
            break;
        if (!conversion.empty() && text.substr(at, conversion.size()) == conversion)
            return true;
        literal += '%';
        at += text.substr(at, 2) == "%%" ? 2 : 1;
    }
    return false;
}

} // namespace

// The table fills a row before it tells of the definition, and a later definition of a number
// replaces the earlier one here as in the table.
EventMessages::EventMessages(std::string_view tableFileText) {
    messages_.resize(EventTypeTable::kFixedEvnCount + 1);
    EventTypeTable table;
    table.LoadEventTypes(tableFileText, [&](int32_t event, std::string_view text) {
        define(event, text, table.row(event).strTemplate);
    });
}

// Finds each conversion of the template in the text, in order, and keeps the text between
// them. Where the template rule takes a "%" for a conversion, so does this.
void EventMessages::define(int32_t event, std::string_view text,
                           const std::string& parameterTemplate) {
    Message message{std::string(text), {std::string()}};
    std::size_t at = 0;
    for (std::string_view conversion : conversionsOf(parameterTemplate)) {
        if (!appendUpToConversion(text, at, conversion, message.literals.back()))
            break;
        at += conversion.size();
        message.literals.emplace_back();
    }
    appendUpToConversion(text, at, {}, message.literals.back());
    if (static_cast<std::size_t>(event) >= messages_.size())
        messages_.resize(event + 1);
    messages_[event] = std::move(message);
}

std::string_view EventMessages::text(int32_t event) const {
    if (event < 1 || static_cast<std::size_t>(event) >= messages_.size())
        return {};
    return messages_[event].text;
}

const std::vector<std::string>* EventMessages::literals(int32_t event) const {
    if (event < 1 || static_cast<std::size_t>(event) >= messages_.size() ||
        messages_[event].literals.empty())
        return nullptr;
    return &messages_[event].literals;
}

void EventMessages::render(int32_t event, const std::vector<std::string_view>& fields,
                           std::string& out) const {
    const std::vector<std::string>* parts = literals(event);
    assembleMessage(
        parts ? parts->size() : 0, fields.size(), [&](std::size_t i) { out += (*parts)[i]; },
        [&](std::size_t i) { out += fields[i]; }, [&] { out += '\t'; });
}

} // namespace std32
