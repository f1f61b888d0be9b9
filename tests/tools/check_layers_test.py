#!/usr/bin/env python3
"""The layer check passes a tree that follows the layers and names each include against them."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers.py"

# A small tree that follows the layers.
GOOD = {
    "gfx/graph.cpp": '#include "gfx/graph.h"\n#include <vector>\n',
    "common/rules.cpp": '#include "common/rules.h"\n#include "gfx/platform_world.h"\n',
    "sim/tick.cpp": '#include "sim/tick.h"\n#include "gfx/graph.h"\n#include "common/rules.h"\n',
    "shell/main_loop.cpp": '#include "shell/main_loop.h"\n#include "sim/tick.h"\n',
    "shell/main.cpp": '#include "port/run/session.h"\n#include "shell/main_loop.h"\n',
    "port/run/session.cpp": '#include "port/run/session.h"\n#include "port/states/state_text.h"\n#include "gfx/graph.h"\n',
    "port/displays/window_display.cpp": '#include <SDL.h>\n#include "port/outputs/screen_picture.h"\n',
    "port/displays/CMakeLists.txt": "target_link_libraries(zot_port_window PRIVATE SDL2::SDL2)\n",
    "port/CMakeLists.txt": "target_link_libraries(zot_port PRIVATE zot_port_window)  # not GIF::GIF\n",
    "port/desktop_session.cpp": '#include "port/displays/display_backend.h"\n#include "port/run/session.h"\n',
    "gfx/CMakeLists.txt": "target_link_libraries(zot_gfx PUBLIC zot_driver_format)  # not SDL2::SDL2\n",
    "tests/shell/loop_test.cpp": '#include "tests/sim/sim_fixture.h"\n#include "shell/main_loop.h"\n',
    "tests/port/replay_test.cpp": '#include "tests/gfx/platform_fixture.h"\n',
}

# One planted fault each: the file, its text, and what the message must name.
PLANTED = [
    ("gfx/keyboard.cpp", '#include "port/run/replay.h"\n', "gfx/keyboard.cpp:1"),
    ("gfx/display.cpp", "#include <SDL.h>\n", "desktop library"),
    ("gfx/graph.cpp", '#include "common/rules.h"\n', "gfx/graph.cpp:1"),
    ("common/rules.cpp", '#include "sim/creature_world.h"\n', "common/rules.cpp:1"),
    ("sim/senses.cpp", '#include "shell/main_loop.h"\n', "sim/senses.cpp:1"),
    ("shell/title_screen.cpp", '\n#include "port/displays/display_backend.h"\n', "shell/title_screen.cpp:2"),
    ("shell/world_setup.cpp", "#include <png.h>\n", "desktop library"),
    ("port/run/frames.cpp", '#include "shell/main_loop.h"\n', "port/run/frames.cpp:1"),
    ("port/run/frames.cpp", '#include "sim/tick.h"\n', "port/run/frames.cpp:1"),
    ("tests/gfx/graph_test.cpp", '#include "tests/sim/sim_fixture.h"\n', "tests/gfx/graph_test.cpp:1"),
    ("tests/sim/tick_test.cpp", '#include "shell/main_loop.h"\n', "tests/sim/tick_test.cpp:1"),
    ("sim/CMakeLists.txt", "target_link_libraries(zot_sim PUBLIC GIF::GIF)\n", "sim/CMakeLists.txt:1"),
    ("shell/CMakeLists.txt", "target_link_libraries(zot_shell PRIVATE tomlplusplus::tomlplusplus)\n",
     "shell/CMakeLists.txt:1"),
    ("port/outputs/dump.cpp", '#include "port/run/session.h"\n', "port/outputs/dump.cpp:1"),
    ("port/states/state_file.cpp", '\n#include "port/displays/display_backend.h"\n',
     "port/states/state_file.cpp:2"),
    ("port/run/session.cpp", "#include <SDL.h>\n", "port/run/session.cpp:1"),
    ("port/batch/batch.cpp", '#include "port/run/options.h"\n', "port/batch/batch.cpp:1"),
    ("port/run/CMakeLists.txt", "target_link_libraries(zot_port_run PRIVATE GIF::GIF)\n",
     "port/run/CMakeLists.txt:1"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        return subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True)


def main():
    failures = []
    good = run(GOOD)
    if good.returncode != 0:
        failures.append(f"a tree that follows the layers was refused:\n{good.stderr}")
    for name, text, named in PLANTED:
        result = run({**GOOD, name: text})
        if result.returncode != 1 or named not in result.stderr:
            failures.append(f"{name} with {text.strip()!r}: exit {result.returncode}, {result.stderr!r}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(PLANTED) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
