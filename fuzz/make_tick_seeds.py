#!/usr/bin/env python3
"""Writes seed inputs for the Tick fuzz target: tables taken from the state dumps of real
runs (zotlings --dump), and a few tables that play never makes.

    make_tick_seeds.py OUTPUT_FOLDER [DUMP.json ...]

The input layout is described at the top of tick_fuzz.cpp."""
import json
import struct
import sys
from pathlib import Path

FIELDS = ["PosX", "PosY", "BodyColour", "GroundColour", "SeenColour", "Sight", "Satiety", "Age",
          "FoodX", "FoodY"]
FLAGS = ["MateFound", "PreyFound", "FoodTargeted"]


def encode(mode, count, seed, globals_, delay, food_share, screen_seed, slots):
    out = struct.pack("<BHI", mode, count, seed)
    out += struct.pack("<9h", *globals_)
    out += struct.pack("<BBI", delay, food_share, screen_seed)
    for slot in slots:
        out += struct.pack("<10h", *(slot[f] for f in FIELDS))
        out += struct.pack("<3B", *(slot[f] for f in FLAGS))
    return out


def from_dump(dump):
    mode = 3 if dump["graphics"]["width"] == 320 else 2
    slots = [{name: dump["slots"][name][i] for name in FIELDS + FLAGS} for i in range(500)]
    globals_ = [dump[name] for name in ["CurrentZotling", "OtherZotling", "ScanRound", "ScanX",
                                        "ScanY", "MateIndex", "PreyIndex", "WatchedZotling",
                                        "JitterDir"]]
    return encode(mode, dump["ZotlingCount"], dump["RandSeed"], globals_, dump["TickDelay"], 40,
                  dump["RandSeed"], slots)


def made_up():
    def slot(**values):
        base = {name: 0 for name in FIELDS + FLAGS}
        base.update(values)
        return base

    extremes = [slot(PosX=x, PosY=y, Sight=s, Satiety=sat, Age=a, BodyColour=5)
                for x, y, s, sat, a in [(-32768, -32768, 1, 50, 100), (32767, 32767, 3, 30, 10),
                                        (-32767, 5, 2, -79, 1), (5000, -5000, 40, 101, -5),
                                        (100, 100, 32767, 25, 32767), (100, 100, -32768, 0, 0)]]
    yield encode(2, 6, 1, [3, 0, 0, 0, 0, 501, -1, 600, 7], 9, 128, 7, extremes)
    crowd = [slot(PosX=150, PosY=100, Sight=30, Satiety=40, Age=500, BodyColour=2 + i % 14,
                  MateFound=1, PreyFound=1) for i in range(500)]
    yield encode(3, 500, 2026, [1, 500, 30, 150, 100, 499, 500, 500, 0], 0, 60, 9, crowd)
    blind = [slot(PosX=10 + i, PosY=20, Sight=20 - i % 40, Satiety=30, Age=300, BodyColour=4,
                  MateFound=1) for i in range(500)]
    yield encode(0, 250, 99, [0, 0, 0, 0, 0, 1, 1, 1, 0], 0, 255, 3, blind)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    seeds = [from_dump(json.loads(Path(p).read_text())) for p in sys.argv[2:]]
    seeds += list(made_up())
    for number, seed in enumerate(seeds, 1):
        (folder / f"table-{number:02d}").write_bytes(seed)


if __name__ == "__main__":
    main()
