# Sourced by the README's commands: installs what the builds and tests need when it is missing.
# As root it adds the i386 architecture, runs apt-get update once and installs; otherwise it
# prints the one command to run and stops.

std32_packages="cmake g++ make libgtest-dev googletest clang libclang-rt-dev \
lld llvm g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 \
g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 xvfb xauth locales rsyslog \
clang-tidy clang-format"

# The Russian test runs need the locale ru_RU.UTF-8: Wine maps Cyrillic file names through it.
# It is enabled in /etc/locale.gen, so that a later locale-gen keeps it, and generated.
std32_locale_setup='{ grep -qx "ru_RU.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null ||
    echo "ru_RU.UTF-8 UTF-8" >>/etc/locale.gen; } && locale-gen'

# The interpreter that writes std32.pdb in the Release builds.
std32_packages="$std32_packages python3"

std32_missing() {
    [ -x /usr/bin/python3 ] || return 0
    for tool in cmake g++ clang clang++ clang-tidy clang-format lld-link llvm-dlltool llvm-nm \
        i686-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-posix wine Xvfb xauth; do
        command -v "$tool" >/dev/null 2>&1 || return 0
    done
    # The log collector that the journal's syslog tests send to.
    [ -x /usr/sbin/rsyslogd ] || return 0
    locale -a 2>/dev/null | grep -qix 'ru_RU\.utf-\?8' || return 0
    # libFuzzer, which clang links from its run-time folder.
    [ -f "$(clang++ -print-runtime-dir)/libclang_rt.fuzzer-x86_64.a" ] || return 0
    [ -d /usr/src/googletest ] && [ -f /usr/include/gtest/gtest.h ] &&
        [ -x /usr/lib/wine/wine ] && [ -x /usr/lib/wine/wine64 ] && return 1
    return 0
}

std32_setup() {
    std32_missing || return 0
    install="dpkg --add-architecture i386 && apt-get update && apt-get install -y $std32_packages"
    install="$install && $std32_locale_setup"
    if [ "$(id -u)" -ne 0 ]; then
        echo "Some tools are missing. Install them with:" >&2
        echo "  sudo sh -c '$install'" >&2
        exit 1
    fi
    echo "Installing: $std32_packages"
    dpkg --add-architecture i386
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q $std32_packages
    sh -c "$std32_locale_setup"
}

std32_jobs() { nproc 2>/dev/null || echo 2; }

# Configures and builds one build folder: std32_build <folder> [cmake options...]
std32_build() {
    folder=$1
    shift
    cmake -S "$std32_root" -B "$folder" "$@" >/dev/null &&
        cmake --build "$folder" -j "$(std32_jobs)"
}

# Ends the Wine server and the Xvfb server that a Windows build folder's programs started.
std32_stop_wine() {
    prefix="$1/wineprefix"
    [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver -k 2>/dev/null
    if [ -f "$prefix.xvfb" ]; then
        read -r _ pid <"$prefix.xvfb" && kill "$pid" 2>/dev/null
        rm -f "$prefix.xvfb"
    fi
    return 0
}
