#include "protocol/event_types.h"

#include "protocol/record_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace std32 {

namespace {

struct SystemEventType {
    int32_t number;
    int32_t flags;
    const char* text;
};

// The numbers 4 to 9 are reserved: no text, so their rows stay empty.
const SystemEventType kSystemEventTypes[] = {
    {1, 7, "Зарегистрирован тип сообщения номер %03i(%i параметров). Строка сообщения - \"%s\""},
    {2, 0, "Сообщение системного таймера:\t%s"},
    {3, 7, "%s транзакции:\tмашина-%s\tпроцесс-%s\tпользователь-%s"},
    {10, 7, "На машине %s подсистема - %s %s, пользователь - %s"},
    {11, 7, "Процесс %s %s(машина - %s, пользователь - %s)"},
    {12, 7, "Документ %s %s оператором - %s, машина - %s, примечание %s"},
};

// Types read from the table file always get these flags.
constexpr int32_t kTableFileFlags = 7;

bool endsConversion(char c) {
    return c == 's' || c == 'i' || c == 'd';
}

bool isSystemType(int32_t number) {
    return std::any_of(std::begin(kSystemEventTypes), std::end(kSystemEventTypes),
                       [number](const SystemEventType& type) { return type.number == number; });
}

// The journal number of a table file line, read as atoi reads it (leading blanks, a sign, the
// leading digits) but without wrapping, so that a number too large for a type stays out of
// range; 0 for every number outside 1 to 200.
int32_t tableNumber(std::string_view field) {
    long long number = std::strtoll(std::string(field).c_str(), nullptr, 10);
    return number < 1 || number > EventTypeTable::kFixedEvnCount ? 0 : static_cast<int32_t>(number);
}

// Flags, argument positions, width, precision and length modifiers, the run-time's I64 and the C
// library's Z (an old name of z) included.
constexpr std::string_view kModifiers = "-+ #0123456789.*$'hlLqjzZtIw";
constexpr unsigned long kWidestField = kFormatBufferSize - 1;

// True when the modifiers of one conversion take a width or precision from an argument, or
// hold a number wider than the formatting buffer: the formatter would pad or expand to it
// before the cut.
bool refusedModifiers(std::string_view modifiers) {
    if (modifiers.find('*') != std::string_view::npos)
        return true;
    unsigned long number = 0;
    for (char c : modifiers) {
        number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : 0;
        if (number > kWidestField)
            return true;
    }
    return false;
}

// The template of a message text, and the number of its conversions.
std::string paramTemplateOf(const char* text, int32_t& conversions) {
    std::unique_ptr<char[]> buffer(new char[2 * std::strlen(text) + 1]);
    conversions = MakeParamTemplate(text, buffer.get());
    return buffer.get();
}

// The row a description gives: empty when the description is unusable.
PrtEventType derivedRow(const tagStdPrtEvent* event) {
    PrtEventType row;
    row.SetFromEvent(event);
    return row;
}

} // namespace

// "%%" is a literal percent sign: it adds no field and no count, and stays "%%" where the text
// around it is kept, so that the template and the arguments keep in step.
int MakeParamTemplate(const char* text, char* out) {
    bool inConversion = false;
    int conversions = 0;
    for (; *text; ++text) {
        char c = *text;
        if (c == '%' && text[1] == '%') {
            if (inConversion) {
                *out++ = '%';
                *out++ = '%';
            }
            ++text;
            continue;
        }
        if (c == '%') {
            *out++ = '\t';
            *out++ = '%';
            inConversion = true;
            ++conversions;
        } else if (inConversion) {
            *out++ = c;
        }
        if (endsConversion(c))
            inConversion = false;
    }
    *out = '\0';
    return conversions;
}

bool refusedTableFormat(std::string_view format) {
    for (std::size_t at = format.find('%'); at != std::string_view::npos;
         at = format.find('%', at)) {
        ++at;
        std::size_t end = std::min(format.find_first_not_of(kModifiers, at), format.size());
        if (refusedModifiers(format.substr(at, end - at)))
            return true;
        if (end == format.size())
            return false;
        if (format[end] == 'n')
            return true;
        at = end + 1;
    }
    return false;
}

bool PrtEventType::SetFromEvent(const tagStdPrtEvent* event) {
    if (!event || !event->pszText || event->pszText[0] == '\0')
        return false;
    int32_t conversions = 0;
    std::string derived = paramTemplateOf(event->pszText, conversions);
    // A caller's text is held to the table file's rule.
    if (derived.empty() || refusedTableFormat(derived))
        return false;
    strTemplate = std::move(derived);
    nFlags = event->nFlags;
    nParams = conversions;
    return true;
}

std::vector<std::string_view> tableFileLines(std::string_view fileBytes) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (fileBytes.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        fileBytes.remove_prefix(kByteOrderMark.size());
    fileBytes = fileBytes.substr(0, fileBytes.find('\x1A'));
    std::vector<std::string_view> lines;
    while (!fileBytes.empty()) {
        std::size_t end = std::min(fileBytes.find_first_of("\r\n"), fileBytes.size());
        lines.push_back(fileBytes.substr(0, end));
        std::size_t next = fileBytes.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
        fileBytes.remove_prefix(std::min(next, fileBytes.size()));
    }
    return lines;
}

void EventTypeTable::LoadEventTypes(std::string_view tableFileBytes,
                                    const DefinedTypeObserver& defined) {
    rows_.assign(kFixedEvnCount, PrtEventType{});
    for (const SystemEventType& type : kSystemEventTypes) {
        tagStdPrtEvent event{type.text, type.flags, type.number, 0};
        if (editableRow(type.number).SetFromEvent(&event) && defined)
            defined(type.number, type.text);
    }
    nSysEvnCount_ = kSysEvnCount;
    loadedRows_ = 0;
    for (std::string_view line : tableFileLines(tableFileBytes))
        applyTableLine(line, defined);
    lastEvnNo_ = kFixedEvnCount;
}

// A line is the number, a TAB and the message text, which ends at the line end or at a
// second TAB. The text is outside input that becomes a format: a text with a conversion the
// formatter must not get from it defines nothing. A system type keeps its conversions, since
// the library and its callers print it with the built-in arguments.
void EventTypeTable::applyTableLine(std::string_view line, const DefinedTypeObserver& defined) {
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
        return;
    int32_t number = tableNumber(line.substr(0, tab));
    if (number == 0)
        return;
    // The text is a C string: a NUL byte ends it, for the template and for the readers alike.
    std::string_view field = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
    std::string text(field.substr(0, field.find('\0')));
    int32_t conversions = 0;
    std::string derived = paramTemplateOf(text.c_str(), conversions);
    if (refusedTableFormat(derived))
        return;
    // A system type's row still holds its built-in template: only a redefinition with the
    // same one is accepted.
    if (isSystemType(number) && derived != row(number).strTemplate)
        return;
    editableRow(number) = {std::move(derived), kTableFileFlags, conversions};
    ++loadedRows_;
    if (defined)
        defined(number, text);
}

int32_t EventTypeTable::FindEventType(const tagStdPrtEvent* event) const {
    if (!event || event->nEvnNo < 1 || event->nEvnNo > lastEvnNo_)
        return -1;
    PrtEventType described = derivedRow(event);
    const PrtEventType& stored = row(event->nEvnNo);
    if (described.strTemplate == stored.strTemplate && described.nFlags == stored.nFlags)
        return event->nEvnNo;
    return -1;
}

// Never reuses a number and never looks for an equal row: the same description registered
// twice gets two numbers.
int32_t EventTypeTable::RegisterEventType(tagStdPrtEvent* event) {
    PrtEventType described;
    if (!described.SetFromEvent(event))
        return 0;
    rows_.push_back(std::move(described));
    lastEvnNo_ = static_cast<int32_t>(rows_.size());
    if (event->nEvnNo == 0)
        event->nEvnNo = lastEvnNo_;
    return lastEvnNo_;
}

} // namespace std32
