// A reader of RFC 5424's SYSLOG-MSG (section 6), for the tests and the fuzz target: it checks
// a message against the grammar and keeps the fields it read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test {

// A recursive-descent reader of SYSLOG-MSG that stops at the first byte the grammar does not
// allow and keeps the fields it read.
class Rfc5424Reader {
  public:
    // Name and value as read from one name="value" pair, the value with its escapes already
    // undone.
    struct Parameter {
        std::string name;
        std::string value;
    };
    // Receives the fields as read() goes along, so after a failure it holds those before the bad
    // byte. Parameters are appended, never cleared, so each read needs a fresh Message. A priority
    // of -1 means PRI was not read.
    struct Message {
        int priority = -1;
        std::string timestamp, hostName, appName, procId, msgId, sdId, msg;
        std::vector<Parameter> parameters;
        bool bom = false;
    };

    explicit Rfc5424Reader(std::string_view text) : text_(text) {}

    // Empty when the whole text is a message; otherwise what is wrong and where.
    std::string read(Message& message) {
        // The || chain runs the steps in the order of the header and stops at the first that
        // fails. Each step moves at_ past what it accepted, so at_ then tells how far the reading
        // got.
        if (!priority(message.priority) || !literal("1") || !space() ||
            !timestamp(message.timestamp) || !space() || !name(message.hostName, 255) || !space() ||
            !name(message.appName, 48) || !space() || !name(message.procId, 128) || !space() ||
            !name(message.msgId, 32) || !space() || !structuredData(message))
            return error_ + " at " + std::to_string(at_);
        // MSG is optional: a text that ends after the structured data is complete, and msg stays
        // empty.
        if (at_ == text_.size())
            return {};
        if (!space())
            return "no space before MSG at " + std::to_string(at_);
        // Near the end substr gives fewer than three bytes, which simply compare unequal. The mark
        // is skipped and does not appear in msg; without it the bytes of msg are kept unchecked.
        message.bom = text_.substr(at_, 3) == "\xEF\xBB\xBF";
        if (message.bom)
            at_ += 3;
        message.msg = std::string(text_.substr(at_));
        if (message.bom && !validUtf8(message.msg))
            return "MSG-UTF8 is not UTF-8";
        return {};
    }

    static bool validUtf8(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            auto lead = static_cast<unsigned char>(text[i]);
            // Number of continuation bytes the lead byte calls for. Bytes 0x80 to 0xBF cannot
            // lead, 0xC0 and 0xC1 would only give overlong forms, and from 0xF5 on the code point
            // would pass U+10FFFF; these get -1.
            int following = lead < 0x80   ? 0
                            : lead < 0xC2 ? -1
                            : lead < 0xE0 ? 1
                            : lead < 0xF0 ? 2
                            : lead < 0xF5 ? 3
                                          : -1;
            // Catches a sequence cut off by the end: for a lone 0xC3, i is 0 and following is 1,
            // which is not below the size of 1.
            if (following < 0 || i + following >= text.size())
                return false;
            for (int k = 1; k <= following; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                    return false;
            i += following + 1;
        }
        return true;
    }

  private:
    // Returns false so that callers can write "return fail(...)" or put it after ||. A later call
    // replaces the text, so the outermost rule that reports is the one named.
    bool fail(const char* what) {
        error_ = what;
        return false;
    }
    // On a mismatch at_ stays in front of the word, so an alternative can still be tried there.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return fail("expected literal");
        at_ += word.size();
        return true;
    }
    bool space() { return literal(" ") || fail("expected SP"); }
    // Appends to out without clearing it. On failure at_ rests on the offending byte.
    bool digits(std::size_t count, std::string& out) {
        for (std::size_t i = 0; i < count; ++i, ++at_) {
            if (at_ >= text_.size() || text_[at_] < '0' || text_[at_] > '9')
                return fail("expected digit");
            out += text_[at_];
        }
        return true;
    }
    bool priority(int& value) {
        if (!literal("<"))
            return fail("no PRI");
        std::string number;
        // At most three digits are taken, so std::stoi cannot overflow. With "<1234>" the number
        // is 123 and the check for ">" then fails on the 4.
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && number.size() < 3)
            number += text_[at_++];
        // The empty test comes first because std::stoi throws on an empty string. "0" passes, "00"
        // and "07" do not; 191 is facility 23 times 8 plus severity 7.
        if (number.empty() || (number.size() > 1 && number[0] == '0') || std::stoi(number) > 191)
            return fail("PRIVAL out of range");
        value = std::stoi(number);
        return literal(">");
    }
    // FULL-DATE "T" PARTIAL-TIME TIME-OFFSET, with "Z" or "+hh:mm"/"-hh:mm".
    bool timestamp(std::string& out) {
        std::size_t start = at_;
        // The digits are collected only to satisfy digits(); the result is cut out of text_ from
        // start once the whole stamp has been accepted.
        std::string ignored;
        if (!digits(4, ignored) || !literal("-") || !digits(2, ignored) || !literal("-") ||
            !digits(2, ignored) || !literal("T") || !digits(2, ignored) || !literal(":") ||
            !digits(2, ignored) || !literal(":") || !digits(2, ignored))
            return fail("bad TIMESTAMP");
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            std::string fraction;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9')
                fraction += text_[at_++];
            if (fraction.empty() || fraction.size() > 6)
                return fail("bad TIME-SECFRAC");
        }
        if (at_ < text_.size() && text_[at_] == 'Z') {
            ++at_;
        } else if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            ++at_;
            if (!digits(2, ignored) || !literal(":") || !digits(2, ignored))
                return fail("bad TIME-NUMOFFSET");
        } else {
            return fail("no TIME-OFFSET");
        }
        out = std::string(text_.substr(start, at_ - start));
        return true;
    }
    // NILVALUE or 1*longest PRINTUSASCII.
    bool name(std::string& out, std::size_t longest, std::string_view excluded = "") {
        // A lone "-" passes as a name of one character, so a nil field is stored as "-". The
        // length is checked after the scan: a name that is too long is reported at its end, not at
        // its start.
        std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] >= 33 && text_[at_] <= 126 &&
               excluded.find(text_[at_]) == std::string_view::npos)
            ++at_;
        if (at_ == start || at_ - start > longest)
            return fail("bad header field or SD-NAME");
        out = std::string(text_.substr(start, at_ - start));
        return true;
    }
    bool structuredData(Message& message) {
        // With "-" in place of an element, sdId and parameters stay empty.
        if (text_.substr(at_, 1) == "-") {
            ++at_;
            return true;
        }
        if (!literal("[") || !name(message.sdId, 32, "= ]\""))
            return fail("bad SD-ID");
        while (text_.substr(at_, 1) == " ") {
            ++at_;
            Parameter parameter;
            if (!name(parameter.name, 32, "= ]\"") || !literal("=\""))
                return fail("bad PARAM-NAME");
            while (at_ < text_.size() && text_[at_] != '"') {
                char c = text_[at_++];
                // Tested before the escape is undone, so only a bare ] is refused. The value a\]b
                // is stored as a]b, while a backslash before any other character, as in a\nb,
                // stays in the value.
                if (c == ']')
                    return fail("unescaped ] in PARAM-VALUE");
                if (c == '\\' && at_ < text_.size() &&
                    std::string_view("\"\\]").find(text_[at_]) != std::string_view::npos)
                    c = text_[at_++];
                parameter.value += c;
            }
            if (!literal("\"") || !validUtf8(parameter.value))
                return fail("bad PARAM-VALUE");
            message.parameters.push_back(parameter);
        }
        if (!literal("]"))
            return fail("SD-ELEMENT not closed");
        if (text_.substr(at_, 1) == "[")
            return fail("more than one SD-ELEMENT");
        return true;
    }

    // A view, not a copy: the caller's text must outlive the reader.
    std::string_view text_;
    // Never passes text_.size(), which the substr calls rely on, since they throw beyond it. It is
    // not reset, so a reader serves for one read().
    std::size_t at_ = 0;
    std::string error_;
};

} // namespace test
