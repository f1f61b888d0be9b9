#!/usr/bin/env python3
"""Writes seed inputs for the state contents fuzz target from saved states: each state's
chunk text, a NUL byte and its screen's pixels as runs of one colour.

    make_state_seeds.py OUTPUT_FOLDER STATE.png ...

The input layout is described at the top of state_contents_fuzz.cpp. The seeds in
fuzz/corpus/state_contents come from states of the built program, in mode M 1 (low-) or
2 (high-) and seeds N 1 to 3:

    zotlings --headless --seed N --keys 'M wait:50' --frames 60 --save-state x.state.png

a variant's, of version 2:

    zotlings --headless --seed 4 --rule FoodColumns=640 --rule ChildSightAbove=45 \\
      --rule MaxZotlings=100 --keys '2 wait:50 9' --frames 60 ...

and two with keys waiting in the buffer, one of them Escape:

    zotlings --headless --seed 5 --keys '1 wait:100 space wait:9 right y z' --frames 101 ...
    zotlings --headless --seed 9 --keys '2 wait:50 space wait:9 x 5 esc' --frames 51 ...

low-deep-frames is low-seed-1 with its "frames":60 nested 100,000 arrays deep instead,
"frames":[[[...]]], as no state can be: the target's checksums stay right, and the state's
reader must refuse it without recursing through it."""
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from support import STATE_KEYWORD, png_chunks, read_png  # noqa: E402


def chunk_text(path):
    for kind, body in png_chunks(path):
        if kind == b"zTXt" and body.startswith(STATE_KEYWORD + b"\0"):
            return zlib.decompress(body[len(STATE_KEYWORD) + 2:])
    raise SystemExit(f"{path}: no state chunk")


def runs(pixels):
    out, at = bytearray(), 0
    while at < len(pixels):
        colour, length = pixels[at], 1
        while length < 256 and at + length < len(pixels) and pixels[at + length] == colour:
            length += 1
        out += bytes([colour, length - 1])
        at += length
    return bytes(out)


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for path in sys.argv[2:]:
        rows = read_png(path)[4]
        seed = chunk_text(path) + b"\0" + runs(b"".join(rows))
        (folder / Path(path).name.removesuffix(".png").removesuffix(".state")).write_bytes(seed)


if __name__ == "__main__":
    main()
