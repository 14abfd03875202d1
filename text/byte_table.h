// The 256-entry tables of the text units, one entry per byte value: built by the compiler from
// a rule and the rows that break it, read by a character whose low 8 bits count, taken as
// unsigned.
#pragma once

#include <array>
#include <cstddef>

namespace std32 {

using ByteTable = std::array<unsigned char, 256>;

// A row that breaks a table's rule: the entry of from is to.
struct ByteRow {
    unsigned char from;
    unsigned char to;
};

constexpr unsigned char byte(int code) {
    return static_cast<unsigned char>(code);
}

// Writes each row's entry into the table; rows of any entry type (bytes, code units) fit
// tables of that type.
template <typename Table, typename Row, std::size_t kRowCount>
constexpr void applyRows(Table& table, const Row (&rows)[kRowCount]) {
    for (const Row& row : rows)
        table[row.from] = row.to;
}

template <typename Table> constexpr auto entry(const Table& table, int character) {
    return table[static_cast<unsigned char>(character)];
}

} // namespace std32
