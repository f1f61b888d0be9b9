"""The window's timeline read as a user reads it, under Xvfb: its labels and its readout under
the pointer, in the platform's 8 x 8 font, read back from the window's pixels glyph by glyph;
and a state loaded with F9 marked as a load, not as a going back."""
import csv
import os
import re
import struct
import subprocess
import sys
import time
import zlib

from support import run
from window import Window, WindowTestCase, run_window_tests

BINARY = None
FONT_TABLES = None  # the build's generated font_tables.cpp
SHOTS = None  # where the pictures looked at are kept, when given
PANEL_BORDER = (80, 80, 112)
PANEL_BACKGROUND = (26, 26, 42)
PANEL_TEXT = 0xD2D2DC
PANEL_GONE_BACK = (80, 220, 255)
PANEL_LOAD = (255, 154, 60)
PANEL_WIDTH = 640
# Where the panel draws: its labels' row, and the readout's box under the graph's top.
LABEL_TOP = 3
READOUT_TOP = 33
READOUT_TEXT = (4, 3)  # the first line inside the box


def glyphs():
    """The 8 x 8 font's printable characters, each as its eight rows of bits."""
    with open(FONT_TABLES) as f:
        text = f.read()
    table = text[text.index("kFont8x8"):]
    rows = re.findall(r"\{((?:0x[0-9A-Fa-f]{2}, ){7}0x[0-9A-Fa-f]{2})\},\s*// (\d+)", table)
    found = {}
    for bits, code in rows[:256]:
        if 32 <= int(code) < 127:
            found[tuple(int(b, 16) for b in bits.split(", "))] = chr(int(code))
    return found


def read_text(picture, x, y, colour, glyph_table):
    """The characters at x, y in the colour, up to the first cell that is no character."""
    text = ""
    while x + 8 <= picture.width:
        rows = tuple(sum(0x80 >> c for c in range(8) if picture.pixels[(y + r) * picture.width + x + c] == colour)
                     for r in range(8))
        if rows not in glyph_table:
            break
        text += glyph_table[rows]
        x += 8
    return text.rstrip()


def save_png(picture, path):
    """The picture as an RGB PNG, to be looked at."""
    rows = b"".join(b"\0" + b"".join(struct.pack(">I", p)[1:] for p in picture.pixels[y * picture.width:(y + 1) * picture.width])
                    for y in range(picture.height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def frame_at(x, last_frame):
    """The frame a click at column x of the panel goes to (timeline_panel.cpp)."""
    return min(max((x * last_frame + (PANEL_WIDTH - 1) // 2) // (PANEL_WIDTH - 1), 1), last_frame)


class TimelineReadoutTest(WindowTestCase):
    def setUp(self):
        super().setUp()
        self.glyphs = glyphs()

    def keep(self, picture, name):
        if SHOTS:
            save_png(picture, os.path.join(SHOTS, name))

    def panel_of(self, picture):
        left, top, right, _ = picture.bounds(PANEL_BORDER)
        self.assertEqual(right - left, PANEL_WIDTH, "drawn a pixel a column, with integer scaling")
        return left, top

    def test_the_readout_under_the_pointer_gives_the_figures_of_its_columns_frames(self):
        seed, keys = "21", "1 wait:1000"
        stats = self.scratch.file("run.csv")
        code, _, err = run(BINARY, "--headless", "--seed", seed, "--keys", keys, "--frames", "1000", "--stats", stats,
                           timeout=120)
        self.assertEqual(code, 0, err)
        with open(stats) as f:
            rows = {int(row["frame"]): row for row in csv.DictReader(f)}

        window = Window(self.screen, BINARY, "--seed", seed, "--integer-scale", "--keys", keys + " goto:700")
        self.addCleanup(window.close)
        window.key("F2")
        waiting = window.wait_until(lambda p: p.count(PANEL_GONE_BACK) > 0 and p.count(PANEL_BORDER) > 0)
        left, top = self.panel_of(waiting)
        label = read_text(waiting, left + 4, top + LABEL_TOP, PANEL_TEXT, self.glyphs)
        found = re.fullmatch(r"frame 700 of (\d+), gone back", label)
        self.assertIsNotNone(found, label)
        last_frame = int(found.group(1))
        self.keep(waiting, "timeline-axes.png")

        for x in (5, 200, 300):  # the readout stands to the right of the pointer there
            subprocess.run(["xdotool", "mousemove", "--window", window.id, str(left + x), str(top + 60)],
                           env=self.screen.env, check=True, timeout=10)
            pointed = window.wait_until(lambda p: read_text(p, left + x + 4 + READOUT_TEXT[0],
                                                            top + READOUT_TOP + READOUT_TEXT[1],
                                                            PANEL_TEXT, self.glyphs).startswith("frame"))
            box = (left + x + 4 + READOUT_TEXT[0], top + READOUT_TOP + READOUT_TEXT[1])
            lines = [read_text(pointed, box[0], box[1] + 10 * i, PANEL_TEXT, self.glyphs) for i in range(3)]
            heading = re.fullmatch(r"frame (\d+)(?: \((\d+)-(\d+)\))?", lines[0])
            self.assertIsNotNone(heading, lines)
            frame = int(heading.group(1))
            self.assertEqual(frame, frame_at(x, last_frame), "the frame a click there goes to")
            first, last = (int(heading.group(2)), int(heading.group(3))) if heading.group(2) else (frame, frame)
            self.assertTrue(first <= frame <= last, lines)
            figures = re.fullmatch(r"population (?:up to )?(\d+), food (?:up to )?(\d+)", lines[1])
            changes = re.fullmatch(r"births (\d+), deaths (\d+)", lines[2])
            self.assertIsNotNone(figures, lines)
            self.assertIsNotNone(changes, lines)
            column = [rows[f] for f in range(first, last + 1)]
            self.assertEqual(int(figures.group(1)), max(int(r["population"]) for r in column), lines)
            self.assertEqual(int(figures.group(2)), max(int(r["food"]) for r in column), lines)
            self.assertEqual(int(changes.group(1)), sum(int(r["births"]) for r in column), lines)
            deaths = sum(int(r[c]) for r in column for c in ("deaths_hunger", "deaths_age", "deaths_fight", "deaths_field"))
            self.assertEqual(int(changes.group(2)), deaths, lines)
            if x == 200:
                self.keep(pointed, "timeline-readout.png")
        subprocess.run(["xdotool", "mousemove", "--window", window.id, str(left + 300), "10"],
                       env=self.screen.env, check=True, timeout=10)
        away = window.wait_until(lambda p: not read_text(p, box[0], box[1], PANEL_TEXT, self.glyphs))
        self.assertEqual(read_text(away, box[0], box[1], PANEL_TEXT, self.glyphs), "", "the readout goes with the pointer")

    def test_f9_shows_a_load_on_the_timeline_and_plays_on(self):
        window = Window(self.screen, BINARY, "--seed", "21", "--integer-scale", "--keys", "1 wait:300",
                        cwd=self.scratch.path)
        self.addCleanup(window.close)
        window.key("F2")
        window.wait_until(lambda p: p.count(PANEL_BORDER) > 0)
        window.key("F5")
        saved = os.path.join(self.scratch.path, "zotlings-0001.state.png")
        deadline = time.monotonic() + 20
        while not os.path.exists(saved) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertTrue(os.path.exists(saved))
        time.sleep(1.0)
        window.key("F9")
        loaded = window.wait_until(lambda p: p.count(PANEL_LOAD) > 0)
        self.assertGreater(loaded.count(PANEL_LOAD), 0, "the load's mark")
        self.assertEqual(loaded.count(PANEL_GONE_BACK), 0, "not a going back")
        left, top = self.panel_of(loaded)
        label = read_text(loaded, left + 4, top + LABEL_TOP, PANEL_TEXT, self.glyphs)
        shown, last = map(int, re.fullmatch(r"frame (\d+) of (\d+)", label).groups())
        self.assertEqual(shown, last, "what was kept after the loaded frame went: no kept future")
        self.keep(loaded, "timeline-load.png")
        later = window.wait_until(lambda p: read_text(p, left + 4, top + LABEL_TOP, PANEL_TEXT, self.glyphs) != label)
        self.assertNotEqual(read_text(later, left + 4, top + LABEL_TOP, PANEL_TEXT, self.glyphs), label, "it plays on")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    FONT_TABLES = os.path.abspath(sys.argv.pop(1))
    SHOTS = os.environ.get("ZOTLINGS_SHOTS")
    run_window_tests()
