// The code-page conversions, every form, against a plain loop through the same table over the
// same 1 MiB of mixed Russian and English text in code page 1251. Natively the table
// conversions race the C library's iconv as well (ANSI to ASCII is CP1251 to CP866, the same
// alphabet move), under Windows stdStrAnsiToUnicode races MultiByteToWideChar(1251).
#include "contest.h"
#include "std32.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextSize = 1 << 20;

// "Съешь же ещё этих мягких французских булок, да выпей чаю. " in code page 1251, then the
// Latin pangram: characters that every code page compared here holds, and no control codes,
// which the library's tables replace.
const char kLine[] = "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 \xec\xff\xe3"
                     "\xea\xe8\xf5 \xf4\xf0\xe0\xed\xf6\xf3\xe7\xf1\xea\xe8\xf5 \xe1\xf3\xeb"
                     "\xee\xea, \xe4\xe0 \xe2\xfb\xef\xe5\xe9 \xf7\xe0\xfe. The quick brown "
                     "fox jumps over the lazy dog 0123456789. ";

std::string ansiText() {
    std::string text;
    while (text.size() < kTextSize)
        text += kLine;
    text.resize(kTextSize);
    return text;
}

const std::string kText = ansiText();

template <class Entry> using Table = std::array<Entry, 256>;

template <class Entry> Table<Entry> tableOf(Entry (*convert)(int)) {
    Table<Entry> table{};
    for (int code = 0; code < 256; ++code)
        table[code] = convert(code);
    return table;
}

const Table<unsigned char> kAnsiToAscii = tableOf(stdAnsiToAscii);
const Table<unsigned char> kAsciiToAnsi = tableOf(stdAsciiToAnsi);
const Table<StdUnicodeChar> kAnsiToUnicode = tableOf(stdAnsiToUnicode);

// The plain loops, as a programmer writes them; kept scalar, as the compiler's vector form of a
// table look-up only emulates a gather and is slower.
#define PLAIN_LOOP __attribute__((noinline, optimize("no-tree-vectorize")))

PLAIN_LOOP void plainString(char* text, const Table<unsigned char>& table) {
    for (; *text; ++text)
        *text = static_cast<char>(table[static_cast<unsigned char>(*text)]);
}

PLAIN_LOOP void plainCount(char* buffer, int32_t count, const Table<unsigned char>& table) {
    for (int32_t i = 0; i < count; ++i)
        buffer[i] = static_cast<char>(table[static_cast<unsigned char>(buffer[i])]);
}

PLAIN_LOOP void plainUnicode(StdUnicodeChar* target, const char* source) {
    for (; *source; ++source, ++target)
        *target = kAnsiToUnicode[static_cast<unsigned char>(*source)];
    *target = 0;
}

PLAIN_LOOP void plainCountUnicode(StdUnicodeChar* target, const char* source, int32_t limit) {
    int32_t i = 0;
    for (; i < limit && source[i]; ++i)
        target[i] = kAnsiToUnicode[static_cast<unsigned char>(source[i])];
    target[i] = 0;
}

using Bytes = std::vector<char>;
using Units = std::vector<StdUnicodeChar>;

Bytes freshText() {
    return Bytes(kText.c_str(), kText.c_str() + kText.size() + 1);
}

// An in-place form against its plain loop: both convert a fresh copy of the text each time.
void raceInPlace(int rounds, const char* what, void (*library)(char*), void (*plain)(char*)) {
    Bytes mine = freshText(), theirs = freshText();
    library(mine.data());
    plain(theirs.data());
    bench::requireSame(mine == theirs, what);
    bench::Contest contest("text", rounds);
    int libraryIndex = contest.add(
        "library", [&] { library(mine.data()); },
        [&] { std::memcpy(mine.data(), kText.c_str(), kText.size()); });
    int plainIndex = contest.add(
        "plain", [&] { plain(theirs.data()); },
        [&] { std::memcpy(theirs.data(), kText.c_str(), kText.size()); });
    contest.run();
    contest.report(what, libraryIndex, plainIndex, bench::Goal::atMost, 1.1);
}

void raceToUnicode(int rounds, const char* what, void (*library)(StdUnicodeChar*, const char*),
                   void (*plain)(StdUnicodeChar*, const char*)) {
    Units mine(kText.size() + 1), theirs(kText.size() + 1);
    library(mine.data(), kText.c_str());
    plain(theirs.data(), kText.c_str());
    bench::requireSame(mine == theirs, what);
    bench::Contest contest("text", rounds);
    int libraryIndex = contest.add("library", [&] { library(mine.data(), kText.c_str()); });
    int plainIndex = contest.add("plain", [&] { plain(theirs.data(), kText.c_str()); });
    contest.run();
    contest.report(what, libraryIndex, plainIndex, bench::Goal::atMost, 1.1);
}

const int32_t kCount = static_cast<int32_t>(kText.size());

#ifdef _WIN32
void raceSystem(int rounds) {
    const char* what = "MultiByteToWideChar(1251) / stdStrAnsiToUnicode";
    Units mine(kText.size() + 1), theirs(kText.size() + 1);
    auto system = [&] {
        bench::keep(MultiByteToWideChar(1251, 0, kText.c_str(), -1,
                                        reinterpret_cast<wchar_t*>(theirs.data()),
                                        static_cast<int>(theirs.size())));
    };
    stdStrAnsiToUnicode(mine.data(), kText.c_str());
    system();
    bench::requireSame(mine == theirs, what);
    bench::Contest contest("text", rounds);
    int library = contest.add("library", [&] { stdStrAnsiToUnicode(mine.data(), kText.c_str()); });
    int peer = contest.add("MultiByteToWideChar", system);
    contest.run();
    contest.report(what, peer, library, bench::Goal::atLeast, 1);
}
#else
// iconv converts the whole text into a second buffer; the table conversion works on a fresh
// copy, the copy counted in its time.
void raceIconv(int rounds, const char* what, const char* to, std::size_t unitSize,
               const std::function<void(std::vector<char>&)>& library) {
    iconv_t converter = iconv_open(to, "CP1251");
    std::string source = kText;
    std::vector<char> target(unitSize * kText.size()), mine;
    auto convert = [&] {
        char* in = source.data();
        std::size_t inLeft = source.size();
        char* out = target.data();
        std::size_t outLeft = target.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        bench::keep(iconv(converter, &in, &inLeft, &out, &outLeft));
    };
    convert();
    library(mine);
    bench::requireSame(std::memcmp(mine.data(), target.data(), target.size()) == 0, what);
    bench::Contest contest("text", rounds);
    int libraryIndex = contest.add("library", [&] { library(mine); });
    int peer = contest.add("iconv", convert);
    contest.run();
    contest.report(what, peer, libraryIndex, bench::Goal::atLeast, 3);
    iconv_close(converter);
}
#endif

} // namespace

int main(int argc, char** argv) {
    int rounds = bench::roundsFrom(argc, argv);
    raceInPlace(rounds, "stdStrAnsiToAscii / plain loop", stdStrAnsiToAscii,
                [](char* text) { plainString(text, kAnsiToAscii); });
    raceInPlace(rounds, "stdStrAsciiToAnsi / plain loop", stdStrAsciiToAnsi,
                [](char* text) { plainString(text, kAsciiToAnsi); });
    raceInPlace(
        rounds, "stdStrNAnsiToAscii / plain loop",
        [](char* text) { stdStrNAnsiToAscii(text, kCount); },
        [](char* text) { plainCount(text, kCount, kAnsiToAscii); });
    raceInPlace(
        rounds, "stdStrNAsciiToAnsi / plain loop",
        [](char* text) { stdStrNAsciiToAnsi(text, kCount); },
        [](char* text) { plainCount(text, kCount, kAsciiToAnsi); });
    raceToUnicode(rounds, "stdStrAnsiToUnicode / plain loop", stdStrAnsiToUnicode, plainUnicode);
    raceToUnicode(
        rounds, "stdStrNAnsiToUnicode / plain loop",
        [](StdUnicodeChar* target, const char* source) {
            stdStrNAnsiToUnicode(target, source, kCount);
        },
        [](StdUnicodeChar* target, const char* source) {
            plainCountUnicode(target, source, kCount);
        });
#ifdef _WIN32
    raceSystem(rounds);
#else
    raceIconv(rounds, "iconv / stdStrAnsiToAscii (CP1251 to CP866)", "CP866", 1,
              [](std::vector<char>& out) {
                  out.assign(kText.c_str(), kText.c_str() + kText.size() + 1);
                  stdStrAnsiToAscii(out.data());
              });
    raceIconv(rounds, "iconv / stdStrAnsiToUnicode (CP1251 to UTF-16LE)", "UTF-16LE", 2,
              [](std::vector<char>& out) {
                  out.resize(2 * kText.size() + 2);
                  stdStrAnsiToUnicode(reinterpret_cast<StdUnicodeChar*>(out.data()), kText.c_str());
              });
#endif
    return 0;
}
