// The journal's record lines: their parameters, time stamps, fields and bytes on disk.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace std32 {

// The parameters of one record are formatted into a buffer of this size: longer parameter
// parts are cut at it.
constexpr std::size_t kFormatBufferSize = 65536;

// Prints the arguments by the template into out, each conversion as its own field: a TAB and
// what the conversion formats, with every line feed, carriage return and TAB in it made a
// blank. Wide text and characters are written in the journal's code page ("?" for what it
// lacks). A conversion that cannot be formatted leaves its field empty and is recorded in the
// error ring. Cut at the formatting buffer. The caller's argument list is not advanced. False,
// out unchanged, for an empty template.
bool formatParameters(const std::string& parameterTemplate, va_list arguments, std::string& out);

// "hh:mm:ss dd.mm.yyyy" of a broken-down local time.
std::string timestampText(const std::tm& time);
// The time stamp of the current local time.
std::string MakeTimestamp();

// "#" sequence, TAB, "Evn=" number, TAB, the stamp field ("ST=" and the stamp, or empty), and
// the parameter part with its own TABs.
std::string recordLine(int32_t sequence, int32_t number, std::string_view stamp,
                       std::string_view parameters);

// The bytes of the line as the run-time's text mode puts them on disk: each line feed
// becomes CR LF, and the line ends with CR LF.
std::string diskBytes(std::string_view line);

} // namespace std32
