#!/bin/sh
# std32.lib is the same from any build folder: made again with the build's own options in two
# other folders, it matches the build's file byte for byte, and it names neither the source nor
# the build folder.
# Usage: import_library.sh <std32.lib of the build> <source folder> <build folder> <llvm-dlltool>
#        <options of the build>...
set -eu
built=$1 source=$2 build=$3 dlltool=$4
shift 4
scratch=$(mktemp -d /tmp/std32-import-library.XXXXXX)
trap 'rm -rf "$scratch"' EXIT

for folder in one deeper/two; do
    mkdir -p "$scratch/$folder"
    (cd "$scratch/$folder" && "$dlltool" "$@" -l "$scratch/$folder/std32.lib")
    cmp "$built" "$scratch/$folder/std32.lib"
done
for folder in "$source" "$build"; do
    if grep -qaF "$folder" "$built"; then
        echo "std32.lib names the folder $folder"
        exit 1
    fi
done
echo "std32.lib is the same from any folder"
