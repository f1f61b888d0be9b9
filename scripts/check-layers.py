#!/usr/bin/env python3
"""Fails on any #include that points against the layers.

The layers, each seeing only itself and what lies below it:

    gfx    the platform the original ran on: itself alone, and no desktop library
    sim    the creatures: the platform
    shell  the game shell: the simulation and the platform
    port   what the port adds around the program: the platform

shell/main.cpp and shell/web_main.cpp, the program entries (desktop and web page), are the
files that join the shell to the port.
tests/LAYER holds the tests of a layer, which see what the layer sees, the layer itself,
and the fixtures of the tests below it.

Usage: check-layers.py [ROOT]   (ROOT: the source tree, by default the one holding this script)
"""
import pathlib
import re
import sys

# What each layer may include, by the first folder of the included path.
SEES = {
    "gfx": {"gfx"},
    "sim": {"gfx", "sim"},
    "shell": {"gfx", "sim", "shell"},
    "port": {"gfx", "port"},
}
PROGRAM_ENTRIES = {"shell/main.cpp", "shell/web_main.cpp"}
# Headers of the desktop libraries, which only the port may use.
DESKTOP_HEADERS = re.compile(r"^(SDL[^/]*\.h|SDL2/|png\.h|pngconf\.h|gif_lib\.h|CLI/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def allowed(source, layer, tested):
    """The first folders a file of the layer may include from."""
    if source in PROGRAM_ENTRIES:
        return SEES["shell"] | SEES["port"]
    if not tested:
        return SEES[layer]
    below = SEES[layer]
    return below | {"tests/" + name for name in below}


# The build files of the layers below the port: none may link a desktop library.
DESKTOP_LIBRARIES = re.compile(r"\b(SDL2|PNG|GIF|CLI11)::")


def sources(root):
    for folder in list(SEES) + ["tests/" + name for name in SEES]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                yield path


def check(root):
    faults = []
    for layer in SEES:
        build = root / layer / "CMakeLists.txt"
        if layer != "port" and build.is_file():
            for number, line in enumerate(build.read_text().splitlines(), 1):
                if DESKTOP_LIBRARIES.search(line.split("#")[0]):
                    faults.append(f"{layer}/CMakeLists.txt:{number}: {layer} links a desktop "
                                  "library, which only the port may link")
    for path in sources(root):
        source = path.relative_to(root).as_posix()
        parts = source.split("/")
        tested = parts[0] == "tests"
        layer = parts[1] if tested and len(parts) > 2 else parts[0]
        if layer not in SEES:
            continue
        sees = allowed(source, layer, tested)
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, included = match.groups()
            if bracket == "<":
                if layer != "port" and DESKTOP_HEADERS.match(included):
                    faults.append(f"{source}:{number}: {layer} includes <{included}>, "
                                  "a desktop library's header, which only the port may use")
                continue
            first = included.split("/")[0]
            if first == "tests":
                first = "/".join(included.split("/")[:2])
            if "/" in included and first not in sees:
                faults.append(f"{source}:{number}: {layer} includes \"{included}\": "
                              f"it may include only from {', '.join(sorted(sees))}")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root.resolve())
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-layers: {len(faults)} include(s) against the layers", file=sys.stderr)
        return 1
    print("check-layers: every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
