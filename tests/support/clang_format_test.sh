#!/bin/sh
# The layout of every C and C++ source of the tree as the tree's .clang-format has it.
# Usage: clang_format_test.sh <clang-format> <source root>
set -u
format=$1
cd "$2" || exit 1
find core config dialogs files text protocol image library os include tools tests fuzz bench \
    examples \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print |
    xargs "$format" --dry-run -Werror || {
    echo "FAIL: the sources above differ from what clang-format makes of them"
    exit 1
}
