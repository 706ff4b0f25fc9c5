#!/usr/bin/env python3
"""Keeps the layers apart, from what the compiler read: every file the build compiled is checked
against the headers its dependency output lists (the .o.d files of the Makefile build, the deps
log of a Ninja build), the headers those include included. An arrow that must never be fails.

Usage: tools/checks/check_layers.py BUILD_DIR [SOURCE_DIR]   (SOURCE_DIR: the tree BUILD_DIR was made
from; by default the one this script lies in)"""

import os
import subprocess
import sys

GAME_FOLDERS = ("src/game", "src/presentation", "src/sound", "src/picture", "src/textscreen")

# The libraries only hosts use, each kind by the hosts it is for: the window's SDL and Xlib (the
# window and the sound card), the page's emscripten, and the PNG and zlib of the captures and the
# terminal's pictures (any host). A header is theirs by its folder or its name.
LIBRARY_FOLDERS = {"SDL2": "window library", "X11": "window library", "emscripten": "page library"}
LIBRARY_HEADERS = {"emscripten.h": "page library", "png.h": "capture library",
                   "pngconf.h": "capture library", "zlib.h": "capture library",
                   "zconf.h": "capture library"}
LIBRARIES = ("window library", "page library", "capture library")

# The hosts, a folder each under src/hosts. They share code only through common/ and the sound
# card, which the window and the terminal both sound through.
HOSTS = ("headless", "terminal", "window", "browser")
SHARED_BY_HOSTS = ("common", "sound_card")

NOT_FOR_THE_PC = "only a host uses the window's, the page's and the captures' libraries"
GAME_REASONS = {"app": "the game knows nothing of the program around it"}
GAME_REASONS.update({library: NOT_FOR_THE_PC for library in LIBRARIES})
GAME_REASONS.update({layer: "the game reaches the world through the PC's routines, never a host"
                     for layer in HOSTS + SHARED_BY_HOSTS})
PC_REASONS = {
    "game": "the PC never knows the game",
    "app": "the PC never knows the program around it",
}
PC_REASONS.update({library: NOT_FOR_THE_PC for library in LIBRARIES})
PC_REASONS.update({layer: "the PC knows a host only as pc::Host (pc/host.h)"
                   for layer in HOSTS + SHARED_BY_HOSTS})


def host_reasons(layer):
    """What a host folder must not read: the game, the program, and every other host."""
    reasons = {
        "game": "a host shows the machine, never the game",
        "app": "a host knows nothing of the program that chose it",
    }
    for other in HOSTS:
        if other != layer:
            reasons[other] = "a host never reads another host; they share common/ and sound_card/"
    if layer == "common":
        reasons["sound_card"] = "common/ is beneath every host, the sound card too"
    if layer not in ("window", "sound_card"):
        reasons["window library"] = "only the window and the sound card use SDL and Xlib"
    if layer != "browser":
        reasons["page library"] = "only the page's host uses emscripten"
    return reasons


# The arrows that must never be: layer of the file compiled -> layers it must not read.
FORBIDDEN = {"game": GAME_REASONS, "pc": PC_REASONS}
FORBIDDEN.update({layer: host_reasons(layer) for layer in HOSTS + SHARED_BY_HOSTS})
LAYERS = ("game", "pc") + SHARED_BY_HOSTS + HOSTS + ("app",)


def layer_of_source_path(relative):
    """The layer of a path inside the source tree, or None for tests, tools and the rest."""
    parts = relative.split("/")
    if len(parts) >= 3 and parts[:2] == ["src", "hosts"] and parts[2] in HOSTS + SHARED_BY_HOSTS:
        return parts[2]
    if relative.startswith("src/pc/"):
        return "pc"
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
    if name in LIBRARY_HEADERS:
        return LIBRARY_HEADERS[name]
    # emscripten's own headers lie in include/emscripten; the standard ones beneath its cache too.
    if folder_name in LIBRARY_FOLDERS and os.path.basename(parent) == "include":
        return LIBRARY_FOLDERS[folder_name]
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
    default_source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    source_dir = os.path.realpath(sys.argv[2] if len(sys.argv) == 3 else default_source)
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        dependencies = ninja_dependencies(build_dir)
    else:
        dependencies = make_dependencies(build_dir)

    checked = {layer: 0 for layer in LAYERS}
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
    # Every build has these; a host's folder is built only where that host is.
    unseen = [layer for layer in ("game", "pc", "common", "app") if checked[layer] == 0]
    if unseen:
        print(f"no compiled file of the layers {', '.join(unseen)} in {build_dir}: build it "
              f"first (the check reads the compiler's dependency files)", file=sys.stderr)
        return 1
    if failures:
        return 1
    counts = ", ".join(f"{layer} {count}" for layer, count in checked.items() if count)
    print(f"layers apart: files checked by what they include: {counts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
