#!/usr/bin/env python3
"""Keeps the layers apart, from what the compiler read: every file the build compiled is checked
against the headers its dependency output lists (the .o.d files of the Makefile build, the deps
log of a Ninja build), the headers those include included. An arrow that must never be fails.

Usage: tools/check_layers.py BUILD_DIR [SOURCE_DIR]   (SOURCE_DIR: the tree BUILD_DIR was made
from; by default the one this script lies in)"""

import os
import subprocess
import sys

GAME_FOLDERS = ("src/game", "src/presentation", "src/sound", "src/picture", "src/textscreen")

# The libraries only a host may use: the window's SDL and Xlib, the page's emscripten, the PNG and
# zlib of the captures and the terminal's pictures. A header is theirs by its folder or its name.
HOST_LIBRARY_FOLDERS = ("SDL2", "X11", "emscripten")
HOST_LIBRARY_HEADERS = ("emscripten.h", "png.h", "pngconf.h", "zlib.h", "zconf.h")

# The arrows that must never be: layer of the file compiled -> layers it must not read.
FORBIDDEN = {
    "game": {
        "host": "the game reaches the world through the platform's routines, never a host",
        "app": "the game knows nothing of the program around it",
        "host library": "only a host uses the window's, the page's and the captures' libraries",
    },
    "platform": {
        "game": "the platform never knows the game",
        "app": "the platform never knows the program around it",
        "host": "the platform knows a host only as pc::Host (platform/host.h)",
        "host library": "only a host uses the window's, the page's and the captures' libraries",
    },
    "host": {
        "game": "a host shows the machine, never the game",
        "app": "a host knows nothing of the program that chose it",
    },
}


def layer_of_source_path(relative):
    """The layer of a path inside the source tree, or None for tests, tools and the rest."""
    if relative.startswith("src/platform/hosts/"):
        return "host"
    if relative.startswith("src/platform/"):
        return "platform"
    if relative.startswith("src/app/"):
        return "app"
    if any(relative.startswith(folder + "/") for folder in GAME_FOLDERS):
        return "game"
    return None


def layer_of_header(path, source_dir):
    relative = os.path.relpath(path, source_dir)
    if not relative.startswith(".."):
        return layer_of_source_path(relative)
    folder, name = os.path.split(path)
    parent, folder_name = os.path.split(folder)
    # emscripten's own headers lie in include/emscripten; the standard ones beneath its cache too.
    if name in HOST_LIBRARY_HEADERS or (folder_name in HOST_LIBRARY_FOLDERS and
                                        os.path.basename(parent) == "include"):
        return "host library"
    return None


def layer_of_compiled(source, object_path, source_dir, build_dir):
    """A file of the source tree has the layer of its folder; a file made by the build (the packed
    tables) has the layer of the folder whose CMakeLists.txt compiles it."""
    relative = os.path.relpath(source, source_dir)
    made_by_build = not os.path.relpath(source, build_dir).startswith("..")
    if not made_by_build:
        return layer_of_source_path(relative) if not relative.startswith("..") else None
    object_relative = os.path.relpath(object_path, build_dir)
    if "CMakeFiles" not in object_relative.split(os.sep):
        return None
    folder = object_relative.split(os.sep + "CMakeFiles" + os.sep)[0]
    return layer_of_source_path(folder + "/")


def split_make_rule(text):
    """The target and the prerequisites of a make rule as the compiler writes it."""
    words, word, i = [], "", 0
    text = text.replace("\\\n", " ")
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in " #":
            word += text[i + 1]
            i += 2
            continue
        if c.isspace():
            if word:
                words.append(word)
            word = ""
        else:
            word += c
        i += 1
    if word:
        words.append(word)
    if not words or not words[0].endswith(":"):
        return None, []
    return words[0][:-1], words[1:]


def make_dependencies(build_dir):
    """(object, [source, headers...]) for each .o.d file of a Makefile build."""
    for folder, _, files in os.walk(build_dir):
        for name in files:
            if not name.endswith(".o.d"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as depfile:
                _, paths = split_make_rule(depfile.read())
            if paths:
                yield os.path.join(folder, name[:-2]), paths


def ninja_dependencies(build_dir):
    """(object, [source, headers...]) for each object in a Ninja build's deps log."""
    out = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], check=True,
                         capture_output=True, text=True).stdout
    target, paths = None, []
    for line in out.splitlines() + [""]:
        if line.startswith("    "):
            paths.append(line.strip())
        elif line.strip() == "" and target is not None:
            yield os.path.join(build_dir, target), paths
            target, paths = None, []
        elif ": #deps" in line:
            target = line.split(": #deps")[0]


def absolute(path, build_dir):
    return os.path.normpath(path if os.path.isabs(path) else os.path.join(build_dir, path))


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build_dir = os.path.realpath(sys.argv[1])
    default_source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    source_dir = os.path.realpath(sys.argv[2] if len(sys.argv) == 3 else default_source)
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        dependencies = ninja_dependencies(build_dir)
    else:
        dependencies = make_dependencies(build_dir)

    checked = {layer: 0 for layer in ("game", "platform", "host", "app")}
    failures = []
    for object_path, paths in dependencies:
        paths = [absolute(path, build_dir) for path in paths]
        source = paths[0]
        if not os.path.exists(source):
            continue  # left behind by a file since removed from the tree
        layer = layer_of_compiled(source, object_path, source_dir, build_dir)
        if layer is None:
            continue
        checked[layer] += 1
        shown = os.path.relpath(source, source_dir)
        if shown.startswith(".."):
            shown = source
        for header in paths[1:]:
            reason = FORBIDDEN.get(layer, {}).get(layer_of_header(header, source_dir))
            if reason:
                relative = os.path.relpath(header, source_dir)
                failures.append(f"{shown} includes {header if relative.startswith('..') else relative}"
                                f": {reason}")

    for failure in sorted(set(failures)):
        print(failure, file=sys.stderr)
    unseen = [layer for layer, count in checked.items() if count == 0]
    if unseen:
        print(f"no compiled file of the layers {', '.join(unseen)} in {build_dir}: build it "
              f"first (the check reads the compiler's dependency files)", file=sys.stderr)
        return 1
    if failures:
        return 1
    counts = ", ".join(f"{layer} {count}" for layer, count in checked.items())
    print(f"layers apart: files checked by what they include: {counts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
