// The table conversions against the C library's iconv on 1 MiB of mixed Russian and English
// text in code page 1251: ANSI to ASCII (iconv: CP1251 to CP866, the same alphabet move) and
// ANSI to UTF-16 (iconv: CP1251 to UTF-16LE). The goal: each at least 3 times as fast as iconv.
#include "ratio_reporter.h"
#include "std32.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextSize = 1 << 20;

// Text that both code pages hold, so iconv converts all of it.
std::string ansiText() {
    const char* line = "Съешь же ещё этих мягких французских булок, да выпей чаю. "
                       "The quick brown fox jumps over the lazy dog 0123456789.\r\n";
    iconv_t toAnsi = iconv_open("CP1251", "UTF-8");
    std::string utf8 = line;
    std::string ansi(utf8.size(), '\0');
    char* in = utf8.data();
    std::size_t inLeft = utf8.size();
    char* out = ansi.data();
    std::size_t outLeft = ansi.size();
    iconv(toAnsi, &in, &inLeft, &out, &outLeft);
    iconv_close(toAnsi);
    ansi.resize(ansi.size() - outLeft);

    std::string text;
    while (text.size() < kTextSize)
        text += ansi;
    text.resize(kTextSize);
    return text;
}

const std::string kText = ansiText();

// A fresh copy per run, counted in the time: the conversion works in place, while iconv
// writes a second buffer as well.
void tableAnsiToAscii(benchmark::State& state) {
    std::vector<char> buffer(kText.size() + 1);
    for (auto _ : state) {
        std::memcpy(buffer.data(), kText.c_str(), kText.size() + 1);
        stdStrAnsiToAscii(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kText.size());
}
BENCHMARK(tableAnsiToAscii);

void iconvConvert(benchmark::State& state, const char* to, std::size_t outSize) {
    iconv_t converter = iconv_open(to, "CP1251");
    std::string source = kText;
    std::vector<char> target(outSize);
    for (auto _ : state) {
        char* in = source.data();
        std::size_t inLeft = source.size();
        char* out = target.data();
        std::size_t outLeft = target.size();
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(iconv(converter, &in, &inLeft, &out, &outLeft));
        benchmark::ClobberMemory();
    }
    iconv_close(converter);
    state.SetBytesProcessed(state.iterations() * kText.size());
}

void iconvAnsiToAscii(benchmark::State& state) {
    iconvConvert(state, "CP866", kText.size());
}
BENCHMARK(iconvAnsiToAscii);

void tableAnsiToUnicode(benchmark::State& state) {
    std::vector<StdUnicodeChar> target(kText.size() + 1);
    for (auto _ : state) {
        stdStrAnsiToUnicode(target.data(), kText.c_str());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kText.size());
}
BENCHMARK(tableAnsiToUnicode);

void iconvAnsiToUnicode(benchmark::State& state) {
    iconvConvert(state, "UTF-16LE", 2 * kText.size());
}
BENCHMARK(iconvAnsiToUnicode);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter;
    bench::runInterleaved(argc, argv, reporter);
    reporter.printRatio("ANSI to ASCII, iconv time / table time", "iconvAnsiToAscii",
                        "tableAnsiToAscii", true, 3);
    reporter.printRatio("ANSI to UTF-16, iconv time / table time", "iconvAnsiToUnicode",
                        "tableAnsiToUnicode", true, 3);
    benchmark::Shutdown();
    return 0;
}
