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
    // A file name as the format writes it, worked out once per file.
    std::string shownFileName(std::string_view name) const;
    // The record with its message as the messages render it; the fields are in the
    // journal's code.
    void record(std::string_view shownFile, int64_t line, const RecordLine& record,
                const EventMessages& messages, const std::vector<std::string_view>& fields);
    void notRecord(std::string_view shownFile, int64_t line, std::string_view raw);
    // Free text, written as it is.
    void plain(std::string_view text);
    void flush();

  private:
    // What one byte of the journal's code becomes in the output: its UTF-8 form, escaped as
    // the format needs.
    struct Piece {
        char bytes[7];
        unsigned char length;
    };
    using PieceTable = std::array<Piece, 256>;

    static Piece pieceOf(std::string_view bytes);

    // Each field is converted once, for the message and for the fields column alike.
    struct ConvertedField {
        std::size_t start;
        std::size_t length;
        bool needsQuotes;
    };
    struct ConvertedLiterals {
        std::vector<std::string> parts;
        bool needsQuotes = false;
    };

    void convertFields(const std::vector<std::string_view>& fields);
    const ConvertedLiterals* literalsOf(int32_t event, const EventMessages& messages);
    void putField(std::size_t index);
    void putMessage(int32_t event, const EventMessages& messages);
    char* reserve(std::size_t count);
    void put(std::string_view bytes);
    void putNumber(int64_t value);
    void putConverted(std::string_view text, const PieceTable& table);
    char* convert(std::string_view text, const PieceTable& table, char* out) const;
    void putValue(std::string_view text);
    void putTime(const RecordLine& record);
    void putSeparator();
    void endLine();

    Format format_;
    std::FILE* out_;
    bool showFileName_;
    PieceTable textPieces_;
    PieceTable namePieces_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    std::vector<char> converted_;
    std::vector<ConvertedField> convertedFields_;
    std::vector<std::unique_ptr<ConvertedLiterals>> literals_;
};

} // namespace prtcat
