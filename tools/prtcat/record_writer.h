// The output formats: records and the lines that are not records, as text for a terminal, as
// TAB- or comma-separated values, or as JSON lines, all in UTF-8.
#pragma once

#include "tools/prtcat/event_messages.h"
#include "tools/prtcat/record_line_reader.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace prtcat {

enum class Format { text, tsv, csv, jsonl };

class RecordWriter {
  public:
    // In text, the file name leads each line only when showFileName is set (several files).
    RecordWriter(Format format, std::FILE* out, bool showFileName);
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // The column names, for the formats that have columns.
    void header();
    // A journal text (in the journal's code) as the text format shows it: for what is not a
    // record, such as the summary.
    static std::string terminalText(std::string_view text);
    // A file name, in UTF-8 save for stray bytes, as the format writes it, worked out once per
    // file.
    std::string shownFileName(std::string_view name) const;
    // The record with its message as the messages render it; the fields are in the
    // journal's code.
    void record(std::string_view shownFile, int64_t line, const RecordLine& record,
                const EventMessages& messages, const std::vector<std::string_view>& fields);
    void notRecord(std::string_view shownFile, int64_t line, std::string_view raw);
    // Free text, written as it is.
    void plain(std::string_view text);
    // Output goes through the function instead of the stream (a console that takes wide
    // characters); false from it is a failed write.
    using Sink = bool (*)(const char* text, std::size_t length);
    void writeThrough(Sink sink) { sink_ = sink; }
    // Writes out what is held; false once any write has failed.
    bool flush();
    // Whether a write has failed, and its errno.
    bool failed() const { return failed_; }
    int error() const { return error_; }

    // What the format does besides its escapes (separator, line end, quoting, time form):
    // one row per format, defined with the writer.
    struct FormatRules;

  private:
    // What one byte of the journal's code becomes in the output: its UTF-8 form, escaped as
    // the format needs.
    struct Piece {
        char bytes[7];
        unsigned char length;
    };
    using PieceTable = std::array<Piece, 256>;

    static Piece pieceOf(std::string_view bytes);

    struct ConvertedLiterals {
        // The parts, in padded: each with room to be read past its end.
        std::vector<std::string> padded;
        std::vector<std::string_view> parts;
        std::size_t length = 0;
        bool needsQuotes = false;
    };

    // The record is written through a local position rather than a member: a member would be
    // stored and loaded again around every byte written, as a char store may alias it.
    char* putRecord(char* at, std::string_view shownFile, int64_t line, const RecordLine& record,
                    const ConvertedLiterals* literals, const std::vector<std::string_view>& fields);
    char* putTextRecord(char* at, std::string_view shownFile, const RecordLine& record,
                        const ConvertedLiterals* literals,
                        const std::vector<std::string_view>& fields);
    char* putJsonRecord(char* at, std::string_view shownFile, int64_t line,
                        const RecordLine& record, const ConvertedLiterals* literals,
                        const std::vector<std::string_view>& fields);
    char* putColumnsRecord(char* at, std::string_view shownFile, int64_t line,
                           const RecordLine& record, const ConvertedLiterals* literals,
                           const std::vector<std::string_view>& fields);
    char* putNotRecord(char* at, std::string_view shownFile, int64_t line, std::string_view raw);
    const ConvertedLiterals* literalsOf(int32_t event, const EventMessages& messages);
    bool csvQuotesOfFields(const std::vector<std::string_view>& fields);
    char* putMessage(char* at, const ConvertedLiterals* literals,
                     const std::vector<std::string_view>& fields);
    char* putFieldsColumn(char* at, const std::vector<std::string_view>& fields) const;
    char* putTime(char* at, const RecordLine& record) const;
    char* convert(std::string_view text, char* out) const;
    char* putValue(char* at, std::string_view text) const;
    // Whether the format puts a value in quotes: jsonl always, csv where the value needs them.
    bool quotes(std::string_view value) const;
    char* reserve(std::size_t count);
    void writeOut();
    bool writeBlock();
    void noteFailure();

    Format format_;
    const FormatRules& rules_;
    std::FILE* out_;
    bool showFileName_;
    PieceTable textPieces_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    Sink sink_ = nullptr;
    bool failed_ = false;
    int error_ = 0;
    // The record's fields as putMessage converted them, in the output block.
    std::vector<std::string_view> convertedFields_;
    // Whether csv quotes each field of the record, as csvQuotesOfFields found.
    std::vector<char> fieldQuotes_;
    // Whether fieldQuotes_ holds the record's fields: set only where one needs quotes.
    bool anyFieldQuoted_ = false;
    std::vector<std::unique_ptr<ConvertedLiterals>> literals_;
};

} // namespace prtcat
