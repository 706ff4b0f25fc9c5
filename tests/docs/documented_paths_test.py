#!/usr/bin/env python3
"""The documents name only what is there: every path into the tree that README.md, HACKING.md,
QUIRKS.md and docs/*.md name exists (a file, a folder, or the stem of files such as
src/app/options), every zk_ name they give is in the build or the code, and HACKING.md's list of
libraries names every library of src/. A folder moved or a target renamed fails here until the
documents follow.
Usage: documented_paths_test.py [ROOT]   (the repository by default)"""

import glob
import os
import re
import sys

TOP_FOLDERS = ("src", "tests", "tools", "bench", "fuzz", "art", "data", "packaging", "docs", "cmake")
# A path starts a word (a build folder's own build/src/... is not one) and stops at what no path
# of the tree holds: spaces, quotes, brackets.
PATH = re.compile(r"(?<![\w./-])(?:%s)/[\w./<>{},*-]*" % "|".join(TOP_FOLDERS))
TARGET = re.compile(r"\bzk_\w+")
LIBRARY = re.compile(r"add_library\(\s*(zk_\w+)")


def documents(root):
    names = ["README.md", "HACKING.md", "QUIRKS.md"]
    names += sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "docs", "*.md")))
    return [name for name in names if os.path.exists(os.path.join(root, name))]


def expand_braces(path):
    """src/hosts/{window,terminal}/ names each of its choices."""
    match = re.search(r"\{([^{}]*)\}", path)
    if not match:
        return [path]
    head, tail = path[: match.start()], path[match.end() :]
    return [p for choice in match.group(1).split(",") for p in expand_braces(head + choice + tail)]


def exists(root, path):
    """A path exists, or for one with a placeholder (<case>, NAME, *) the folder before it does."""
    path = path.rstrip(".,;:")
    cut = re.search(r"<|\*|/[A-Z][A-Z_]*(?=[/.]|$)", path)
    if cut:
        path = path[: cut.start()]
    full = os.path.join(root, path)
    return os.path.exists(full) or bool(glob.glob(glob.escape(full) + ".*"))


def zk_names_in_code(root):
    """The zk_ names of the build's CMakeLists.txt files and of the sources: libraries, and the
    page's imports (zk_page_wait)."""
    names = set()
    files = glob.glob(os.path.join(root, "CMakeLists.txt"))
    for folder in ("src", "tests", "tools", "bench", "fuzz", "cmake"):
        files += glob.glob(os.path.join(root, folder, "**", "*"), recursive=True)
    for path in files:
        if not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as text:
            names.update(TARGET.findall(text.read()))
    return names


def source_libraries(root):
    libraries = set()
    for cmake in glob.glob(os.path.join(root, "src", "**", "CMakeLists.txt"), recursive=True):
        with open(cmake, encoding="utf-8") as text:
            libraries.update(LIBRARY.findall(text.read()))
    return libraries


def main():
    root = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else
                            os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    failures = []
    checked = 0
    in_code = zk_names_in_code(root)
    for name in documents(root):
        with open(os.path.join(root, name), encoding="utf-8") as text:
            lines = text.read().splitlines()
        for number, line in enumerate(lines, 1):
            for found in PATH.findall(line):
                for path in expand_braces(found):
                    checked += 1
                    if not exists(root, path):
                        failures.append(f"{name}:{number}: names {path}, which is not in the tree")
            for target in TARGET.findall(line):
                if target not in in_code:
                    failures.append(f"{name}:{number}: names {target}, which the build and the "
                                    "code do not")
    with open(os.path.join(root, "HACKING.md"), encoding="utf-8") as text:
        named = set(TARGET.findall(text.read()))
    for library in sorted(source_libraries(root) - named):
        failures.append(f"HACKING.md: its list of libraries misses {library}")
    for failure in failures:
        print(failure, file=sys.stderr)
    if checked == 0:
        print("no path found in the documents: the check reads nothing", file=sys.stderr)
        return 1
    if failures:
        return 1
    print(f"{checked} paths named by {', '.join(documents(root))}: all in the tree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
