// prtcat's work once its command line is read: the journals read, filtered and shown.
#pragma once

#include "tools/prtcat/options.h"

namespace prtcat {

// The exit status: 0 done, 1 a line that is not a record under --strict, 2 a file that could
// not be read or output that could not be written. Messages go to standard error.
int run(const Options& options);

} // namespace prtcat
