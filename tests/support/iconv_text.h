// A text converted by the C library's iconv, the published code pages the tests and the fuzz
// targets check the library's tables against.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>

namespace test {

// Nothing when iconv has no mapping for the text, or when it does not know one of the code
// pages, which it reports through reportMissing first.
inline std::optional<std::string> iconvConverted(const char* from, const char* to, std::string text,
                                                 void (*reportMissing)(const char*, const char*)) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        reportMissing(from, to);
        return std::nullopt;
    }
    std::string out(4 * text.size() + 4, '\0');
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    std::size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace test
