"""Zotlings worlds in Python: each World is the world of a headless run of the program,
played a frame at a time, with what the command line's outputs give as arrays and tables.

    w = zotlings.World(seed=12, mode=1, rules={"MealSatiety": 60})  # or World(state="w.png")
    w.step(800)      # as --frames 800: Ctrl+C stops it at the next frame
    w.dump()         # what --dump writes, read
"""
import io
import json
import os

import numpy
import pandas

from zotlings._zotlings import World as _World
from zotlings._zotlings import WorldEnded, WorldWriteError
from zotlings.runs import run_many

__all__ = ["World", "WorldEnded", "WorldWriteError", "run_many"]


def _table(csv_text):
    return pandas.read_csv(io.StringIO(csv_text))


class World:
    """A world from a seed, the title's choice (mode 1 or 2) and rules (NAME: VALUE), as
    `zotlings --headless --seed S --keys MODE --rule NAME=VALUE ...`; or from a saved
    state, a PNG file's path or its bytes, as --load-state, with the rules over its own.
    Bad input raises ValueError in the command line's words."""

    def __init__(self, seed=None, mode=1, rules=None, state=None):
        settings = [f"{name}={value}" for name, value in (rules or {}).items()]
        path = data = None
        if isinstance(state, (bytes, bytearray, memoryview)):
            data = bytes(state)
        elif state is not None:
            path = os.fspath(state)
        self._world = _World(seed, mode, settings, path, data)

    def step(self, frames=1):
        """Plays so many frames, as --frames does from here."""
        self._world.step(frames)

    @property
    def frame(self):
        """The frames played, as the dump counts them."""
        return self._world.frame

    @property
    def ended(self):
        """Whether the world's program has ended (Escape at the title): it plays no more."""
        return self._world.ended

    def screen(self):
        """The screen's colour numbers, as --screenshot holds them: uint8 (height, width)."""
        width, height, indices, _ = self._world.screen()
        return numpy.frombuffer(indices, dtype=numpy.uint8).reshape(height, width).copy()

    def palette(self):
        """The colours of the screen's numbers: uint8 (colours, 3), red, green, blue."""
        _, _, _, colours = self._world.screen()
        return numpy.frombuffer(colours, dtype=numpy.uint8).reshape(-1, 3).copy()

    def rgb(self):
        """The screen in its colours: uint8 (height, width, 3), for imshow."""
        width, height, indices, colours = self._world.screen()
        palette = numpy.frombuffer(colours, dtype=numpy.uint8).reshape(-1, 3)
        return palette[numpy.frombuffer(indices, dtype=numpy.uint8)].reshape(height, width, 3)

    def zotlings(self):
        """A row per live Zotling in slot order: the --zotlings columns without frame."""
        return _table(self._world.zotlings_csv()).drop(columns="frame")

    def figures(self):
        """A row per frame of the world's branch: the --stats columns."""
        return _table(self._world.figures_csv())

    def lineage(self):
        """A row per Zotling that lived: the --lineage columns."""
        return _table(self._world.lineage_csv())

    @property
    def rules(self):
        """The 16 rules the world is played by now."""
        return self._world.rules()

    def set_rule(self, name, value):
        """A rule changed from the next frame on, as the key script's rule:NAME=VALUE."""
        self._world.set_rule(str(name), str(value))

    def keys(self, script):
        """A key script, as --keys, its first keys at the next frame."""
        self._world.keys(script)

    def go_to(self, frame):
        """To a frame of the world's history, as the key script's goto:F; a step after it
        plays on from there."""
        self._world.go_to(frame)

    def dump(self):
        """What --dump writes, read as JSON."""
        return json.loads(self._world.dump_text())

    def state_bytes(self):
        """The bytes --save-state writes."""
        return self._world.state_bytes()

    def save_state(self, path):
        """Writes the state, as --save-state."""
        self._world.save_state(os.fspath(path))
