#!/bin/sh
# The direction of the layers, read from the sources' includes: core/ includes only itself, the
# os/ interface and the public header; os/ includes only os/; a family (config, dialogs, files,
# image, protocol, text) includes only core/, os/, itself and the public header; library/ on top
# may include any. <windows.h> appears only in os/win32/ and in Windows-only tests, benchmarks
# and examples.
# Usage: layering_test.sh <source root>
set -u
cd "$1" || exit 1
failed=0

# allowed <folder> <pattern of the quoted includes it may use>
allowed() {
    folder=$1 pattern=$2
    found=$(grep -rn '^#include "' "$folder" | grep -Ev "#include \"($pattern)" || true)
    if [ -n "$found" ]; then
        echo "FAIL: $folder/ includes what lies above it or beside it:"
        echo "$found"
        failed=1
    fi
}

allowed core 'core/|os/os\.h"|std32\.h"'
allowed os 'os/'
for family in config dialogs files image protocol text; do
    allowed "$family" "core/|os/|$family/|std32\\.h\""
done

found=$(grep -rln '<windows\.h>' --include='*.cpp' --include='*.h' . |
    grep -Ev '^\./(os/win32|tests|bench|examples)/|^\./build' || true)
if [ -n "$found" ]; then
    echo "FAIL: <windows.h> outside os/win32/: $found"
    failed=1
fi

[ "$failed" -eq 0 ] && echo "the layers include downwards only"
exit "$failed"
