"""The window's inspector under Xvfb: a click on a Zotling selects the one under the pointer,
the ring follows it through the frames while others die, its panel shows the values that
--zotlings writes of it, and the world is the one a run without the inspector has."""
import csv
import os
import re
import subprocess
import sys
import time

from window import Window, WindowTestCase, run_window_tests

BINARY = None
CLOSE_WINDOW = None
# The inspector's colours (port/displays/inspector_panel.h), none of which the program's
# palettes can show.
PANEL_BACKGROUND = (0x16, 0x20, 0x2C)
RING = (0x00, 0xFF, 0xC8)
# The panel's text (port/displays/inspector_panel.h): lines in the 8 x 8 font.
TEXT_LEFT, LINE_TOP, LINE_STEP = 8, 22, 11
# With --integer-scale, the window's 960 x 720 shows its logical pixels one to one, in the
# middle: a 4:3 picture of 640 x 480 over the line of notices, and with the panel 240 more
# beside it.
WINDOW = (960, 720)
PICTURE = (640, 480)
PANEL_WIDTH = 240
NOTICES_HEIGHT = 34  # the line of notices under the picture (port/displays/notice_strip.h)
# A world where Zotling 329, alive from frame 515 to 833, moves from slot 56 to slot 23 while
# 36 others die between frames 600 and 700.
SEED, WORLD_FRAMES, START, FOLLOWED = "5", 800, 600, 329
LOW = (320, 200)


def font():
    """The 8 x 8 glyphs the program draws with, from the build's generated table."""
    with open(os.path.join(os.path.dirname(BINARY), "generated", "font_tables.cpp")) as f:
        text = f.read()
    table = text[text.index("kFont8x8"):text.index("kFont8x14")]
    rows = re.findall(r"\{((?:0x[0-9A-F]{2}, ){7}0x[0-9A-F]{2})\}", table)
    return {tuple(int(v, 16) for v in row.split(", ")): chr(code) for code, row in enumerate(rows)
            if 32 <= code < 127}


def read_lines(picture, left, top, glyphs, count=12):
    """The panel's lines of text, from its top left corner in the capture."""
    text_colour = 0xD2D2DC
    lines = []
    for line in range(count):
        y0 = top + LINE_TOP + line * LINE_STEP
        chars = []
        for column in range((PANEL_WIDTH - TEXT_LEFT) // 8):
            x0 = left + TEXT_LEFT + column * 8
            rows = tuple(sum(0x80 >> x for x in range(8) if picture.pixels[(y0 + y) * picture.width + x0 + x]
                             == text_colour) for y in range(8))
            chars.append(glyphs.get(rows, "?"))
        lines.append("".join(chars).rstrip())
    return lines


TWO_WORD_LABEL = "life left"


def fields(lines):
    """The panel's "label value" lines as a dict."""
    found = {}
    for line in lines:
        label, _, value = line.partition(" ")
        if line.startswith(TWO_WORD_LABEL + " "):
            label, value = TWO_WORD_LABEL, line[len(TWO_WORD_LABEL):]
        if label and value.strip():
            found[label] = value.strip()
    return found


def point_of(pixel, panel_shown):
    """The window's pixel at the middle of a world's pixel, as the window lays it out."""
    width = PICTURE[0] + (PANEL_WIDTH if panel_shown else 0)
    left, top = (WINDOW[0] - width) // 2, (WINDOW[1] - PICTURE[1] - NOTICES_HEIGHT) // 2
    return (left + (2 * pixel[0] + 1) * PICTURE[0] // (2 * LOW[0]),
            top + (2 * pixel[1] + 1) * PICTURE[1] // (2 * LOW[1]))


class InspectorWindowTest(WindowTestCase):
    def headless(self, *args):
        done = subprocess.run([BINARY, "--headless", "--seed", SEED, *args], capture_output=True, timeout=120,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_a_click_selects_the_zotling_under_it_and_the_ring_and_panel_follow_it_by_its_number(self):
        rows_file = self.scratch.file("zotlings.csv")
        self.headless("--keys", "1", "--frames", str(WORLD_FRAMES), "--zotlings", rows_file)
        with open(rows_file) as f:
            rows = {(int(r["frame"]), int(r["id"])): r for r in csv.DictReader(f)}
        frames = [START + 30 * k for k in range(5)]  # F4 goes 30 frames forward: 120 in all
        followed = [rows[(frame, FOLLOWED)] for frame in frames]
        self.assertNotEqual(followed[0]["slot"], followed[-1]["slot"], "others died before it in the table")

        glyphs = font()
        window_dump = self.scratch.file("window.json")
        window = Window(self.screen, BINARY, "--integer-scale", "--seed", SEED, "--keys",
                        f"1 wait:{WORLD_FRAMES} goto:{START}", "--dump", window_dump)
        self.addCleanup(window.close)
        self.wait_for_stillness(window)
        start = followed[0]
        window.click(*point_of((int(start["PosX"]), int(start["PosY"])), panel_shown=False))

        for frame, row in zip(frames, followed):
            if frame != START:
                time.sleep(0.8)  # a new press, not one held (port/run/held_step.h), goes 30 frames
                window.key("F4")
            picture = window.wait_until(lambda p: self.panel_says(p, glyphs).get("life left") == row["Age"]
                                        and self.panel_says(p, glyphs).get("position") == f"{row['PosX']}, {row['PosY']}")
            said = self.panel_says(picture, glyphs)
            self.assertEqual(said.get("number"), str(FOLLOWED), f"frame {frame}: {said}")
            for label, column in (("life left", "Age"), ("satiety", "Satiety"), ("sight", "Sight"), ("slot", "slot")):
                self.assertEqual(said.get(label), row[column], f"frame {frame}: {label}")
            self.assertEqual(said.get("parent"), "327")
            # The ring around its pixel, on the picture.
            panel_left = self.panel_box(picture)[0]
            ring = picture.crop(0, 0, panel_left, picture.height).bounds(RING)
            self.assertIsNotNone(ring, f"frame {frame}: a ring")
            centre = ((ring[0] + ring[2] - 1) // 2, (ring[1] + ring[3] - 1) // 2)
            expected = point_of((int(row["PosX"]), int(row["PosY"])), panel_shown=True)
            self.assertLessEqual(abs(centre[0] - expected[0]), 1, f"frame {frame}: ring at {centre}, not {expected}")
            self.assertLessEqual(abs(centre[1] - expected[1]), 1, f"frame {frame}: ring at {centre}, not {expected}")

        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)
        # Selecting never reached the program: the world is the one without the inspector.
        fresh_dump = self.scratch.file("fresh.json")
        self.headless("--keys", f"1 wait:{WORLD_FRAMES} goto:{frames[-1]}", "--dump", fresh_dump)
        with open(window_dump, "rb") as f, open(fresh_dump, "rb") as g:
            self.assertTrue(f.read() == g.read(), "the window's world is the run's without the inspector")

    def panel_box(self, picture):
        return picture.bounds(PANEL_BACKGROUND) or (picture.width, 0, picture.width, 0)

    def panel_says(self, picture, glyphs):
        box = picture.bounds(PANEL_BACKGROUND)
        if box is None or box[2] - box[0] != PANEL_WIDTH:
            return {}
        return fields(read_lines(picture, box[0], box[1], glyphs))

    def wait_for_stillness(self, window):
        """Waits until three captures in a row are the same: the world waits at the frame gone to."""
        previous, same = None, 0
        deadline = time.monotonic() + 60
        while same < 3 and time.monotonic() < deadline:
            picture = window.capture()
            same = same + 1 if previous is not None and picture.pixels == previous.pixels else 0
            previous = picture
            time.sleep(0.2)
        self.assertEqual(same, 3, "the world came to wait at the frame gone to")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    CLOSE_WINDOW = os.path.abspath(sys.argv.pop(1))
    run_window_tests()
