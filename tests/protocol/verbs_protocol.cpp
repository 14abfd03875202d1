// Host verbs of the protocol journal. The print functions are reached through their MSVC
// names for the variadic forms and their GCC names for the forms taking an argument list, so
// that both kinds of export are used.
#include "hosts/host.h"

#include <windows.h>

#include <cstdarg>
#include <map>
#include <string>

namespace {

using host::Args;
using host::print;
using host::text;

using PrtEvent = tagStdPrtEvent;

auto sysPrt() {
    return HOST_OVERLOAD(long (*)(long, ...), stdSysPrt, "?stdSysPrt@@YAJJZZ");
}
// MSVC's x64 names mark pointers 64-bit (PEA for PA).
#ifdef _WIN64
constexpr const char* kVariadicPrtName = "?stdPrt@@YAJPEAUtagStdPrtEvent@@ZZ";
#else
constexpr const char* kVariadicPrtName = "?stdPrt@@YAJPAUtagStdPrtEvent@@ZZ";
#endif
auto prt() {
    return HOST_OVERLOAD(long (*)(PrtEvent*, ...), stdPrt, kVariadicPrtName);
}

// A caller's own variadic function passing its arguments on.
long sysPrtPassingOn(long number, ...) {
    va_list arguments;
    va_start(arguments, number);
    long result =
        HOST_OVERLOAD(long (*)(long, char*&), stdSysPrt, "_Z9stdSysPrtlRPc")(number, arguments);
    va_end(arguments);
    return result;
}

// Event descriptions live for the whole run, so that numbers written back are kept.
std::map<std::string, PrtEvent>& events() {
    static std::map<std::string, PrtEvent> table;
    return table;
}
std::map<std::string, std::string>& eventTexts() {
    static std::map<std::string, std::string> table;
    return table;
}

const host::Verb sysPrint("sysprt", 2, [](const Args& args) {
    print("sysprt=", sysPrt()(std::stol(args[0]), args[1].c_str()));
});
const host::Verb sysPrintTwo("sysprt2", 3, [](const Args& args) {
    print("sysprt=", sysPrt()(std::stol(args[0]), args[1].c_str(), args[2].c_str()));
});
const host::Verb sysPrintFour("sysprt4", 5, [](const Args& args) {
    print("sysprt=", sysPrt()(std::stol(args[0]), args[1].c_str(), args[2].c_str(), args[3].c_str(),
                              args[4].c_str()));
});
const host::Verb sysPrintList("sysprtlist", 2, [](const Args& args) {
    print("sysprt=", sysPrtPassingOn(std::stol(args[0]), args[1].c_str()));
});
// Writes count records of type 2, each "<tag>-<i>-<padding>", with padding characters.
const host::Verb sysPrintMany("sysprtmany", 3, [](const Args& args) {
    int count = std::stoi(args[1]);
    std::string padding(std::stoul(args[2]), 'x');
    for (int i = 0; i < count; ++i)
        sysPrt()(2, (args[0] + "-" + std::to_string(i) + "-" + padding).c_str());
    print("sysprtmany done");
});

// The argument with "\\t", "\\r" and "\\n" made TAB, CR and LF, which a command line does not
// carry safely.
std::string unescaped(const std::string& argument) {
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        char next = i + 1 < argument.size() ? argument[i + 1] : '\0';
        if (argument[i] == '\\' && (next == 't' || next == 'r' || next == 'n')) {
            out += next == 't' ? '\t' : next == 'r' ? '\r' : '\n';
            ++i;
        } else {
            out += argument[i];
        }
    }
    return out;
}

// As sysprt, sysprt4, prt and start, with escaped arguments.
const host::Verb sysPrintEscaped("sysprtx", 2, [](const Args& args) {
    print("sysprt=", sysPrt()(std::stol(args[0]), unescaped(args[1]).c_str()));
});
const host::Verb sysPrintFourEscaped("sysprt4x", 5, [](const Args& args) {
    print("sysprt=",
          sysPrt()(std::stol(args[0]), unescaped(args[1]).c_str(), unescaped(args[2]).c_str(),
                   unescaped(args[3]).c_str(), unescaped(args[4]).c_str()));
});
const host::Verb startEscaped("startx", 2, [](const Args& args) {
    print("start=", HOST_EXPORT(stdPrtStartTransaction)(unescaped(args[0]).c_str(),
                                                        unescaped(args[1]).c_str()));
});

// Records with wide text and wide characters, types 201 to 204, and table type 15 when the
// table gives it "%ls|%s".
const host::Verb printWideSamples("prtwide", 0, [](const Args&) {
    static PrtEvent pair{"%ls|%s", 7, 0, 0}, upper{"%S", 0, 0, 0}, character{"%C|%lc", 0, 0, 0},
        nullText{"%ls", 0, 0, 0};
    prt()(&pair, L"\u041f\u0440\u0438\u0432\u0435\u0442", "tail");
    prt()(&upper, L"\u65e5\u672c ok \u20ac");
    prt()(&character, L'\u0416', L'\u00e9');
    prt()(&nullText, static_cast<const wchar_t*>(nullptr));
    sysPrt()(15, L"\u041f\u0440\u0438\u0432\u0435\u0442", "tail");
    print("prtwide done");
});

// Writes one record of type 2 whose text is count letters "p".
const host::Verb sysPrintLong("sysprtlong", 1, [](const Args& args) {
    print("sysprt=", sysPrt()(2, std::string(std::stoul(args[0]), 'p').c_str()));
});

// Defines the named description: text, flags, journal number.
const host::Verb defineEvent("event", 4, [](const Args& args) {
    eventTexts()[args[0]] = args[1];
    events()[args[0]] = {eventTexts()[args[0]].c_str(), std::stoi(args[2]), std::stoi(args[3]), 0};
});
const host::Verb printEvent("prt", 2, [](const Args& args) {
    PrtEvent& event = events()[args[0]];
    long result = prt()(&event, args[1].c_str());
    print("prt=", result, " evnno=", event.nEvnNo);
});
const host::Verb printEventEscaped("prtx", 2, [](const Args& args) {
    PrtEvent& event = events()[args[0]];
    long result = prt()(&event, unescaped(args[1]).c_str());
    print("prt=", result, " evnno=", event.nEvnNo);
});
const host::Verb printNullEvent("prtnull", 0,
                                [](const Args&) { print("prt=", prt()(nullptr, "x")); });

// Records of conversions that msvcrt and MinGW format differently, with the arguments an
// MSVC-built caller passes: a long double is the 8 bytes of a double there. Types 201 to 205.
const host::Verb printFormatSamples("prtsamples", 0, [](const Args&) {
    static PrtEvent exponent{"%e", 0, 0, 0}, general{"%g", 0, 0, 0}, pointer{"%p", 0, 0, 0},
        longDoubleNumber{"%Lf|%d", 0, 0, 0}, longDoubleText{"%Lf|%s", 0, 0, 0};
    prt()(&exponent, 12345.678);
    prt()(&general, 1e20);
    prt()(&pointer, reinterpret_cast<void*>(0x12ab));
    prt()(&longDoubleNumber, 2.5, 7);
    prt()(&longDoubleText, 2.5, "x");
    print("prtsamples done");
});

const host::Verb startTransaction("start", 2, [](const Args& args) {
    print("start=", HOST_EXPORT(stdPrtStartTransaction)(text(args[0]), text(args[1])));
});
const host::Verb endTransaction("end", 2, [](const Args& args) {
    print("end=", HOST_EXPORT(stdPrtEndTransaction)(text(args[0]), text(args[1])));
});
const host::Verb rollback("rollback", 0,
                          [](const Args&) { print("rollback=", HOST_EXPORT(stdPrtRollback)()); });

const host::Verb errorCount("errorcount", 0, [](const Args&) {
    print("errorcount=", HOST_EXPORT(stdGetErrorCount)());
});
// The latest error-ring entry: code, both texts and both numbers, separated by "|".
const host::Verb lastError("lasterror", 0, [](const Args&) {
    StdErrorInfo info{};
    HOST_EXPORT(stdGetLastError)(&info);
    print("lasterror=", info.code, "|", info.text1, "|", info.text2, "|", info.value1, "|",
          info.value2);
});

// Deletes a file as another program would, for example one that clears old journals.
const host::Verb deleteFile("deletefile", 1, [](const Args& args) {
    print("deletefile=", DeleteFileA(args[0].c_str()) != FALSE);
});

const host::Verb startParse("parse", 1, [](const Args& args) {
    print("parse=", HOST_EXPORT(stdPrtStartParsePrt)(text(args[0])));
});
const host::Verb nextEvent("nextevent", 0, [](const Args&) {
    PrtEvent event{"untouched", 3, 77, 5};
    long result = HOST_EXPORT(stdPrtGetNextEvent)(&event);
    print("nextevent=", result, " ", event.pszText, " ", event.nFlags, " ", event.nEvnNo, " ",
          event.nReserved);
});

} // namespace
