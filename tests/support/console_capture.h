// The library's console lines, taken by a handler while a ConsoleCapture lives instead of going
// to the console or its file.
#pragma once

#include "std32.h"

#include <string>
#include <vector>

namespace test {

class ConsoleCapture {
  public:
    // The handler answers each line with result, which stdConsole then returns.
    explicit ConsoleCapture(int result = 0) {
        lines_.clear();
        result_ = result;
        stdSetConsoleHandler(keep);
    }
    ~ConsoleCapture() { stdSetConsoleHandler(nullptr); }
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    // The lines taken so far, each as the handler received it; the test may clear them.
    std::vector<std::string>& lines() { return lines_; }

  private:
    // The handler is a plain function, so what it keeps is shared: one capture lives at a time.
    static int STD32_CALL keep(const char* line) {
        lines_.emplace_back(line);
        return result_;
    }
    static inline std::vector<std::string> lines_;
    static inline int result_ = 0;
};

} // namespace test
