#!/usr/bin/env python3
"""Mutation runs: does any test notice when a line of the product changes?

Given C or C++ source files, makes one small change at a time (a comparison turned around or
widened, && and || swapped, an integer constant plus or minus one, a condition negated, a
statement that returns an error result removed, a call to a release function dropped),
rebuilds every build folder that compiles the file, runs that build's tests and reports each
change that no test caught, with file and line, then a summary.

Every file is restored after its change, also when the run is interrupted: the original is kept
under build/.mutate/ until it is back, and a run that finds such a leftover (after a kill -9,
say) restores it before it does anything else. At the end the builds are rebuilt from the
restored files, so they hold no changed code.

Only the Python standard library is used.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
STATE = ROOT / "build" / ".mutate"
# Each run keeps its own manifest, so that runs over other files and builds can go at once.
MANIFEST = STATE / f"manifest-{os.getpid()}.json"


# ---- Restoring --------------------------------------------------------------------------------


def load_manifest(path=MANIFEST):
    if not path.exists():
        return {}
    return json.loads(path.read_text())


def save_manifest(entries):
    STATE.mkdir(parents=True, exist_ok=True)
    temporary = MANIFEST.with_suffix(".tmp")
    temporary.write_text(json.dumps(entries, indent=1))
    os.replace(temporary, MANIFEST)


def running(pid):
    """Whether the process lives (an ended one not yet reaped does not)."""
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return True
    return state not in ("Z", "X")


def restore_leftovers():
    """Puts back every file that this run, or an earlier run that no longer runs, changed and
    did not restore."""
    for manifest in STATE.glob("manifest-*.json"):
        pid = int(manifest.stem.split("-")[1])
        if pid != os.getpid() and running(pid):
            continue
        for path, backup in load_manifest(manifest).items():
            shutil.copyfile(backup, path)
            os.remove(backup)
            if pid != os.getpid():
                print(f"mutate: restored {path}, left changed by an earlier run", file=sys.stderr)
        manifest.unlink()


class ChangedFile:
    """Holds one file changed; the original is on disk, named in the manifest, until restored."""

    def __init__(self, path):
        self.path = str(path)
        self.original = Path(path).read_bytes()

    def __enter__(self):
        with SignalsHeld():
            self._keep_original()
        return self

    def _keep_original(self):
        STATE.mkdir(parents=True, exist_ok=True)
        backup = STATE / f"{os.getpid()}-{Path(self.path).name}.orig"
        backup.write_bytes(self.original)
        entries = load_manifest()
        entries[self.path] = str(backup)
        save_manifest(entries)
        self.backup = backup

    def write(self, text):
        with SignalsHeld():
            Path(self.path).write_bytes(text.encode("utf-8", "surrogateescape"))
            # A newer time than the last build's objects, so the build sees the change.
            now = time.time()
            os.utime(self.path, (now, now))

    def __exit__(self, *exc):
        with SignalsHeld():
            Path(self.path).write_bytes(self.original)
            entries = load_manifest()
            entries.pop(self.path, None)
            save_manifest(entries)
            self.backup.unlink(missing_ok=True)
        return False


class Interrupted(Exception):
    pass


HANDLED_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class SignalsHeld:
    """Holds off the signals that end a run while a file or the manifest is being written, so an
    interruption never leaves half of one; a held signal arrives when the block ends."""

    def __enter__(self):
        signal.pthread_sigmask(signal.SIG_BLOCK, HANDLED_SIGNALS)

    def __exit__(self, *exc):
        signal.pthread_sigmask(signal.SIG_UNBLOCK, HANDLED_SIGNALS)
        return False


def on_signal(number, _frame):
    raise Interrupted(signal.Signals(number).name)


# ---- Finding the changes ----------------------------------------------------------------------


def code_mask(text):
    """The text with comments, string and character literals and #include lines blanked out
    (same length, line breaks kept), so that patterns match code only."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start, end):
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i, end)
            i = end
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # a digit separator: 1'000
                i += 1
                continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i, min(k + 1, n))
            i = k + 1
        elif c == "#" and text[text.rfind("\n", 0, i) + 1 : i].strip() == "":
            end = text.find("\n", i)
            end = n if end < 0 else end
            if re.match(r"#\s*(include|pragma|error|warning)", text[i:end]):
                blank(i, end)
            i = end
        else:
            i += 1
    return "".join(out)


def matching_paren(masked, open_index):
    depth = 0
    for k in range(open_index, len(masked)):
        if masked[k] == "(":
            depth += 1
        elif masked[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    return -1


@dataclass
class Mutant:
    path: str
    line: int
    kind: str
    start: int
    end: int
    replacement: str
    original: str

    def apply(self, text):
        return text[: self.start] + self.replacement + text[self.end :]

    def describe(self):
        before = " ".join(self.original.split())
        after = " ".join(self.replacement.split())
        if len(before) > 60:
            before = before[:57] + "..."
        return f"{self.kind}: `{before}` -> `{after}`"


COMPARISONS = {
    "<": ["<=", ">"],
    "<=": ["<", ">="],
    ">": [">=", "<"],
    ">=": [">", "<="],
    "==": ["!="],
    "!=": ["=="],
}
# Binary comparisons are written with a space on each side; template brackets, shifts, arrows
# and #include names are not.
COMPARISON = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
LOGICAL = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
INTEGER = re.compile(r"(?<![\w.])(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)(?![\w.'])")
CONDITION = re.compile(r"\b(if|while)\s*\(")
ERROR_RETURN = re.compile(
    r"\breturn\s+(?:0|-1|false|nullptr|NULL|\{\}|std::nullopt"
    r"|(?:\w+::)*\w*(?i:error|fail|unknown|invalid|refus|denied|nomem|no_memory)\w*(?:\([^;{}]*\))?)"
    r"\s*;"
)
RELEASE_CALL = re.compile(
    r"\b((?:[A-Za-z_]\w*(?:::|\.|->))*"
    r"\w*(?i:free|release|close|unlock|destroy|unmap|dispose|disarm|unload)\w*)\s*\("
)
DELETE = re.compile(r"\bdelete(?:\s*\[\])?\s+[^;]+;")


def integer_variants(literal):
    if literal[:2] in ("0x", "0X"):
        value = int(literal, 16)
        digits = literal[2:]
        upper = any(ch in "ABCDEF" for ch in digits)

        def spell(v):
            s = format(v, "X" if upper else "x").rjust(len(digits), "0")
            return literal[:2] + s

    else:
        value = int(literal)
        if len(literal) > 1 and literal.startswith("0"):  # octal: left alone
            return []

        def spell(v):
            return str(v)

    return [spell(v) for v in (value + 1, value - 1) if v >= 0]


def statement_starts_before(masked, index):
    """Whether a statement can begin at index: after ; { } a label, else, or the ) of an
    if, while or for."""
    k = index - 1
    while k >= 0 and masked[k].isspace():
        k -= 1
    if k < 0 or masked[k] in ";{}":
        return True
    if masked[k] == ":" and (k == 0 or masked[k - 1] != ":"):
        return True
    if masked[: k + 1].endswith("else"):
        return True
    if masked[k] == ")":
        depth = 0
        for j in range(k, -1, -1):
            if masked[j] == ")":
                depth += 1
            elif masked[j] == "(":
                depth -= 1
                if depth == 0:
                    return re.search(r"\b(if|while|for)\s*$", masked[:j]) is not None
    return False


def find_mutants(path, text):
    masked = code_mask(text)
    found = []

    def add(kind, start, end, replacement):
        line = text.count("\n", 0, start) + 1
        found.append(Mutant(str(path), line, kind, start, end, replacement, text[start:end]))

    for m in COMPARISON.finditer(masked):
        for other in COMPARISONS[m.group(1)]:
            add("comparison", m.start(), m.end(), other)
    for m in LOGICAL.finditer(masked):
        add("logical", m.start(), m.end(), "||" if m.group(1) == "&&" else "&&")
    for m in INTEGER.finditer(masked):
        line_start = masked.rfind("\n", 0, m.start()) + 1
        if re.match(r"\s*#\s*line\b", masked[line_start : m.start()]):
            continue
        for other in integer_variants(m.group(1)):
            add("constant", m.start(1), m.end(1), other)
    for m in CONDITION.finditer(masked):
        open_index = m.end() - 1
        close = matching_paren(masked, open_index)
        inner = masked[open_index + 1 : close]
        if close < 0 or ";" in inner or masked[m.start() - 6 : m.start()].strip() == "#":
            continue
        add("negated", open_index + 1, close, "!(" + text[open_index + 1 : close] + ")")
    for m in ERROR_RETURN.finditer(masked):
        add("error-return", m.start(), m.end(), "{}")
    for m in RELEASE_CALL.finditer(masked):
        if not statement_starts_before(masked, m.start()):
            continue
        close = matching_paren(masked, m.end() - 1)
        after = re.match(r"\s*;", masked[close + 1 :]) if close >= 0 else None
        if after:
            add("release", m.start(), close + 1 + after.end(), "{}")
    for m in DELETE.finditer(masked):
        if statement_starts_before(masked, m.start()):
            add("release", m.start(), m.end(), "{}")
    found.sort(key=lambda mutant: (mutant.line, mutant.start))
    return found


# ---- Building and testing ---------------------------------------------------------------------


def run(command, limit, log):
    """Runs command in a process group of its own; returns its status, or None when it did not
    end within limit seconds (the whole group is then ended)."""
    with open(log, "wb") as out:
        child = subprocess.Popen(
            command, stdout=out, stderr=subprocess.STDOUT, start_new_session=True
        )
        try:
            return child.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            return None
        finally:
            if child.poll() is None:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()


def build_folders(names):
    if names:
        folders = []
        for name in names:
            under_build = ROOT / "build" / name
            folder = under_build if (under_build / "CMakeCache.txt").exists() else Path(name)
            if not (folder / "CMakeCache.txt").exists():
                sys.exit(f"mutate: {name} is not a configured build folder")
            folders.append(folder.resolve())
        return folders
    return sorted(p.parent for p in (ROOT / "build").glob("*/CMakeCache.txt"))


DEPENDENCY_FILES = re.compile(r"(build\.make|depend\.make|compiler_depend\.(make|internal)|\.d)$")


def compiles(folder, source):
    """Whether the build folder's rules or recorded dependencies name the file."""
    needle = str(source).encode()
    for directory, subdirectories, files in os.walk(folder):
        subdirectories[:] = [d for d in subdirectories if d not in ("wineprefix", "scenario", "Testing")]
        for name in files:
            if DEPENDENCY_FILES.search(name) or name in ("build.ninja", ".ninja_deps"):
                try:
                    if needle in Path(directory, name).read_bytes():
                        return True
                except OSError:
                    pass
    return False


@dataclass
class Options:
    jobs: int
    build_limit: float
    test_limit: float
    tests: str
    exclude: str


def build(folder, options):
    log = STATE / f"build-{os.getpid()}.log"
    status = run(
        ["cmake", "--build", str(folder), "-j", str(options.jobs)], options.build_limit, log
    )
    return status == 0, log


def test(folder, options, limit):
    """Runs the folder's tests; returns ("passed" | "failed" | "timed out", first failing test)."""
    log = STATE / f"test-{os.getpid()}.log"
    command = [
        "ctest", "--test-dir", str(folder), "-j", str(options.jobs),
        "--timeout", str(int(limit)), "--stop-on-failure", "--no-tests=error",
    ]
    if options.tests:
        command += ["-R", options.tests]
    if options.exclude:
        command += ["-E", options.exclude]
    status = run(command, limit, log)
    if status is None:
        return "timed out", ""
    if status == 0:
        return "passed", ""
    output = log.read_text(errors="replace")
    failing = re.findall(r"\d+/\d+ Test\s+#\d+: (\S+) \.+\**\s*(?:Failed|Timeout|Exception|Not Run)", output)
    return "failed", failing[0] if failing else ""


def rebuild(folders, options):
    """Builds the folders from the restored sources, so that none keeps a changed object."""
    try:
        for folder in folders:
            ok, log = build(folder, options)
            if not ok:
                print(f"mutate: {relative(folder)} did not rebuild after the run; see {log}",
                      file=sys.stderr)
    except Interrupted:
        print("mutate: rebuild stopped; the sources are restored, build the folders before "
              "using them", file=sys.stderr)


# ---- The run ----------------------------------------------------------------------------------


def parse_arguments():
    parser = argparse.ArgumentParser(
        description="Makes one small change at a time in the given sources, rebuilds, runs the "
        "tests and reports the changes no test caught.",
    )
    parser.add_argument("files", nargs="+", help="source files to change (C or C++)")
    parser.add_argument("--build", action="append", metavar="FOLDER",
                        help="build folder, a name under build/ or a path (repeatable); default: "
                        "every configured folder under build/ that compiles the file")
    parser.add_argument("--tests", metavar="REGEX", default="",
                        help="run only the tests whose names match (ctest -R)")
    parser.add_argument("--exclude", metavar="REGEX", default="",
                        help="leave out the tests whose names match (ctest -E)")
    parser.add_argument("--kinds", default="comparison,logical,constant,negated,error-return,release",
                        help="kinds of change, comma-separated (default: all)")
    parser.add_argument("--lines", metavar="A-B", help="only changes on these lines")
    parser.add_argument("--limit", type=int, help="at most this many changes, the first ones")
    parser.add_argument("--sample", type=int, help="this many changes picked at random")
    parser.add_argument("--seed", type=int, default=1, help="seed of --sample (default 1)")
    parser.add_argument("--timeout", type=float,
                        help="seconds for one test run; one that takes longer counts as caught "
                        "(default: three times the unchanged run, at least 60)")
    parser.add_argument("--build-timeout", type=float, default=900, help="seconds for one build")
    parser.add_argument("--jobs", type=int, default=8, help="parallel jobs of build and tests")
    parser.add_argument("--list", action="store_true", help="list the changes and stop")
    return parser.parse_args()


def select(mutants, arguments):
    kinds = set(arguments.kinds.split(","))
    chosen = [m for m in mutants if m.kind in kinds]
    if arguments.lines:
        first, _, last = arguments.lines.partition("-")
        chosen = [m for m in chosen if int(first) <= m.line <= int(last or first)]
    if arguments.sample is not None and arguments.sample < len(chosen):
        picked = random.Random(arguments.seed).sample(range(len(chosen)), arguments.sample)
        chosen = [chosen[i] for i in sorted(picked)]
    if arguments.limit is not None:
        chosen = chosen[: arguments.limit]
    return chosen


def relative(path):
    try:
        return str(Path(path).relative_to(ROOT))
    except ValueError:
        return str(path)


def main():
    arguments = parse_arguments()
    for number in HANDLED_SIGNALS:
        signal.signal(number, on_signal)
    STATE.mkdir(parents=True, exist_ok=True)
    with SignalsHeld():
        restore_leftovers()

    sources = [Path(f).resolve() for f in arguments.files]
    for source in sources:
        if not source.is_file():
            sys.exit(f"mutate: no such file: {source}")
    mutants = []
    for source in sources:
        text = source.read_bytes().decode("utf-8", "surrogateescape")
        mutants += select(find_mutants(source, text), arguments)
    if arguments.list:
        for m in mutants:
            print(f"{relative(m.path)}:{m.line}: {m.describe()}")
        print(f"{len(mutants)} changes")
        return 0

    folders = build_folders(arguments.build)
    affected = {s: [f for f in folders if compiles(f, s)] for s in sources}
    for source, those in affected.items():
        if not those:
            sys.exit(f"mutate: no build folder compiles {relative(source)}; build one first or "
                     "name it with --build")
    options = Options(arguments.jobs, arguments.build_timeout, 0, arguments.tests, arguments.exclude)

    touched = sorted({f for those in affected.values() for f in those})
    results = {"caught": 0, "survived": 0, "not compiled": 0, "timed out": 0}
    survivors = []
    try:
        # The unchanged code must build and pass, or every change would look caught.
        slowest = 0.0
        for folder in touched:
            ok, log = build(folder, options)
            if not ok:
                sys.exit(f"mutate: {relative(folder)} does not build unchanged; see {log}")
            started = time.monotonic()
            outcome, failing = test(folder, options, arguments.timeout or 3600)
            if outcome != "passed":
                sys.exit(f"mutate: the tests of {relative(folder)} fail unchanged ({failing or outcome})")
            slowest = max(slowest, time.monotonic() - started)
        limit = arguments.timeout or max(60.0, 3 * slowest)
        print(f"mutate: {len(mutants)} changes; builds {', '.join(relative(f) for f in touched)}; "
              f"unchanged tests {slowest:.0f} s, limit {limit:.0f} s", flush=True)

        for index, mutant in enumerate(mutants, 1):
            verdict, by = "not compiled", ""
            with ChangedFile(mutant.path) as changed:
                changed.write(mutant.apply(changed.original.decode("utf-8", "surrogateescape")))
                for folder in affected[Path(mutant.path)]:
                    ok, _ = build(folder, options)
                    if not ok:
                        continue
                    outcome, failing = test(folder, options, limit)
                    if outcome == "passed":
                        verdict = "survived"
                        continue
                    verdict = "timed out" if outcome == "timed out" else "caught"
                    by = f"{relative(folder)}: {failing or outcome}"
                    break
            results[verdict] += 1
            where = f"{relative(mutant.path)}:{mutant.line}"
            note = f" ({by})" if by else ""
            print(f"[{index}/{len(mutants)}] {verdict}: {where}: {mutant.describe()}{note}", flush=True)
            if verdict == "survived":
                survivors.append(f"{where}: {mutant.describe()}")
    except Interrupted as signal_name:
        print(f"mutate: stopped by {signal_name}; files restored", file=sys.stderr)
        return 130
    finally:
        with SignalsHeld():
            restore_leftovers()
        rebuild(touched, options)

    print("\nsurvivors:" if survivors else "\nno survivors")
    for line in survivors:
        print("  " + line)
    print(f"summary: {len(mutants)} changes: {results['caught']} caught, "
          f"{results['timed out']} timed out (caught), {results['survived']} survived, "
          f"{results['not compiled']} not compiled")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
