#!/usr/bin/env python3
"""Fails on any #include that points against the layers.

The layers, each seeing only itself and what lies below it:

    gfx    the platform the original ran on: itself alone, and no desktop library
    sim    the creatures: the platform
    shell  the game shell: the simulation and the platform
    port   what the port adds around the program: the platform

shell/main.cpp and shell/web_main.cpp, the program entries (desktop and web page),
shell/this_program.h, the program they both hand over, and port/library/, the third entry (a
world as a class for other programs), with its tests in tests/port/library/, are the files
that join the shell to the port: they see the shell and the whole port.

Inside the port, each folder is a library that sees only the folders below it (PORT_SEES),
and only some may use a desktop library: SDL2 the displays, libpng, zlib and giflib the outputs,
CLI11 the command lines (text, run and batch), toml++ the rules files (text). The files at
the top of port/ (the desktop program's session) see the whole port.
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
PROGRAM_ENTRIES = {"shell/main.cpp", "shell/web_main.cpp", "shell/this_program.h"}
PROGRAM_ENTRY_FOLDERS = ("port/library/", "tests/port/library/")


def program_entry(source):
    """Whether the file joins the shell to the port."""
    return source in PROGRAM_ENTRIES or source.startswith(PROGRAM_ENTRY_FOLDERS)

# The port's folders, each with the port's folders it may include from.
PORT_SEES = {
    "text": {"text"},
    "outputs": {"outputs"},
    "states": {"text", "outputs", "states"},
    "displays": {"outputs", "displays"},
    "run": {"text", "outputs", "states", "displays", "run"},
    "batch": {"text", "outputs", "batch"},
}
# The desktop libraries' headers and build targets, and the port's folders that may use each.
PORT_DESKTOP = [
    (re.compile(r"^(SDL[^/]*\.h|SDL2/)"), re.compile(r"\bSDL2::"), {"displays"}),
    (re.compile(r"^(png\.h|pngconf\.h|zlib\.h)"), re.compile(r"\b(PNG|ZLIB)::"), {"outputs"}),
    (re.compile(r"^gif_lib\.h"), re.compile(r"\bGIF::"), {"outputs"}),
    (re.compile(r"^CLI/"), re.compile(r"\bCLI11::"), {"text", "run", "batch"}),
    (re.compile(r"^toml\+\+/"), re.compile(r"\btomlplusplus::"), {"text"}),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def port_folder(source):
    """The port's folder of a file of the port, or "" for one at the top of port/."""
    parts = source.split("/")
    if parts[0] == "tests":
        parts = parts[1:]
    return parts[1] if len(parts) > 2 and parts[0] == "port" else ""


def allowed(source, layer, tested):
    """The first folders a file of the layer may include from."""
    if program_entry(source):
        return SEES["shell"] | SEES["port"] | ({"tests/" + name for name in SEES} if tested else set())
    if not tested:
        return SEES[layer]
    below = SEES[layer]
    return below | {"tests/" + name for name in below}


def port_fault(source, included):
    """Why a file of the port may not include a file of another of the port's folders."""
    folder = port_folder(source)
    parts = included.split("/")
    if source.startswith("tests/") or folder not in PORT_SEES or parts[0] != "port" or len(parts) < 3:
        return None
    if parts[1] not in PORT_SEES[folder]:
        return (f"port/{folder} includes \"{included}\": it may include from the port only "
                f"port/{', port/'.join(sorted(PORT_SEES[folder]))}")
    return None


def port_desktop_fault(folder, included=None, line=None):
    """Why a folder of the port may not use a desktop library, by header or build target."""
    for header, target, folders in PORT_DESKTOP:
        used = header.match(included) if included is not None else target.search(line)
        if used and folder not in folders:
            return f"port/{folder} uses {used.group(0)}, which only port/{', port/'.join(sorted(folders))} may use"
    return None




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
                if any(target.search(line.split("#")[0]) for _, target, _ in PORT_DESKTOP):
                    faults.append(f"{layer}/CMakeLists.txt:{number}: {layer} links a desktop "
                                  "library, which only the port may link")
    for build in sorted((root / "port").rglob("CMakeLists.txt")):
        folder = port_folder(build.relative_to(root).as_posix())
        for number, line in enumerate(build.read_text().splitlines(), 1):
            fault = port_desktop_fault(folder, line=line.split("#")[0])
            if fault:
                faults.append(f"{build.relative_to(root).as_posix()}:{number}: {fault}")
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
                if layer != "port" and any(header.match(included) for header, _, _ in PORT_DESKTOP):
                    faults.append(f"{source}:{number}: {layer} includes <{included}>, "
                                  "a desktop library's header, which only the port may use")
                elif layer == "port" and not tested and not program_entry(source):
                    fault = port_desktop_fault(port_folder(source), included=included)
                    if fault:
                        faults.append(f"{source}:{number}: {fault}")
                continue
            if layer == "port" and not tested:
                fault = port_fault(source, included)
                if fault:
                    faults.append(f"{source}:{number}: {fault}")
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
