#!/bin/sh
# wine-run with an Xvfb that never reports its display, and with one that ends at once: each run
# must fail within the limit, say what did not start, and leave the prefix lock free. And the
# program that it starts runs with address randomization off.
# Usage: wine_run_test.sh <build>/wine-run
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
touch "$work/prefix/.std32-ready"
# The same script on a prefix of its own, so that the build's shared display is not used.
sed "s|^export WINEPREFIX=.*|export WINEPREFIX='$work/prefix'|" "$1" >"$work/wine-run"

failed=0
check() {
    description=$1 xvfb_body=$2
    printf '#!/bin/sh\n%s\n' "$xvfb_body" >"$work/bin/Xvfb"
    chmod +x "$work/bin/Xvfb"
    if env -u DISPLAY PATH="$work/bin:$PATH" STD32_XVFB_LIMIT_S=2 sh "$work/wine-run" true \
        >"$work/out" 2>&1; then
        echo "FAIL ($description): wine-run succeeded without a display"
        failed=1
    elif ! grep -q 'Xvfb did not start' "$work/out"; then
        echo "FAIL ($description): the message does not say what did not start:"
        cat "$work/out"
        failed=1
    fi
    if ! flock -n "$work/prefix.lock" true; then
        echo "FAIL ($description): the prefix lock is still held"
        failed=1
    fi
}

check "Xvfb that hangs" 'exec sleep 600'
check "Xvfb that ends" 'exit 1'
[ "$failed" -eq 0 ] && echo "wine-run fails cleanly when Xvfb does not start"

# Wine stands in as a script that prints its personality, beside a Wine server that is already
# running and a display that is given.
printf '#!/bin/sh\nexit 2\n' >"$work/bin/wineserver"
printf '#!/bin/sh\ncat /proc/self/personality\n' >"$work/bin/wine"
chmod +x "$work/bin/wineserver" "$work/bin/wine"
sed -i "s|^wine=.*|wine='$work/bin/wine'|" "$work/wine-run"
personality=$(DISPLAY=:99 PATH="$work/bin:$PATH" sh "$work/wine-run" program.exe)
if [ $((0x${personality:-0} & 0x0040000)) -eq 0 ]; then
    echo "FAIL: the program runs with address randomization on (personality '$personality')"
    failed=1
fi
exit $failed
