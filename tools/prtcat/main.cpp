// prtcat: reads, renders, filters, follows and exports the protocol journals.
#include "tools/prtcat/platform.h"
#include "tools/prtcat/prtcat.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    prtcat::platform::useBinaryStandardStreams();
    prtcat::Options options;
    std::string error;
    if (!prtcat::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error,
                              prtcat::platform::journalCodeOfArgument)) {
        std::fprintf(stderr, "prtcat: %s\n", error.c_str());
        return 2;
    }
    // Parsing comes first, so an option it refuses gives the error and status 2 even beside
    // --help.
    if (options.help) {
        if (auto console = prtcat::platform::consoleWriter())
            return console(prtcat::kUsage, std::strlen(prtcat::kUsage)) ? 0 : 2;
        std::fputs(prtcat::kUsage, stdout);
        return 0;
    }
    // settleOptions has already set follow for -F too, so this one test covers both spellings. It
    // stands after the help branch, so --help still shows the usage when the pair is given.
    if (options.follow && options.summary) {
        std::fprintf(stderr, "prtcat: option --summary cannot be used with --follow\n");
        return 2;
    }
    return prtcat::run(options);
}
