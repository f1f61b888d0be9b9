#!/usr/bin/env python3
"""How long holding F3 in the window takes to cross a long session back to its start.

Usage: held_rewind.py BUILD/zotlings [FRAMES]

Under Xvfb, the window plays a seeded 320 x 200 world at speed 0 for FRAMES frames
(1,000,000 by default; about three minutes here) with the timeline shown, and pauses there
(the key script "1 wait:FRAMES space"). F3 is then held down with xdotool (the X server
repeats it as a keyboard does) while the panel's frame label is read back from the window's
pixels every tenth of a second, until it names a frame within the first hundredth of the
session; F3 is let go there. Prints the seconds from the press to that frame, the frame
reached, and the label's frames read on the way.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
import timeline_readout_test as panel  # noqa: E402
from window import VirtualScreen, Window  # noqa: E402


def main():
    binary = os.path.abspath(sys.argv[1])
    frames = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    panel.FONT_TABLES = os.path.join(os.path.dirname(binary), "generated", "font_tables.cpp")
    glyphs = panel.glyphs()
    screen = VirtualScreen()
    window = None
    try:
        window = Window(screen, binary, "--seed", "21", "--integer-scale", "--keys", f"1 wait:{frames} space")
        window.key("F2")

        def label():
            picture = window.capture()
            border = picture.bounds(panel.PANEL_BORDER)
            if border is None:
                return None
            text = panel.read_text(picture, border[0] + 4, border[1] + panel.LABEL_TOP, panel.PANEL_TEXT, glyphs)
            found = re.match(r"frame (\d+) of (\d+)", text)
            return (int(found.group(1)), int(found.group(2))) if found else None

        started = time.monotonic()
        while True:
            now = label()
            if now and now[0] >= frames:
                break
            time.sleep(1.0)
        print(f"the session reached frame {now[0]} in {time.monotonic() - started:.0f} s")
        time.sleep(1.0)
        goal = frames // 100
        read = []
        subprocess.run(["xdotool", "keydown", "--window", "0", "F3"], env=screen.env, check=True)
        pressed = time.monotonic()
        while time.monotonic() - pressed < 60:
            now = label()
            if now:
                read.append((round(time.monotonic() - pressed, 1), now[0]))
                if now[0] <= goal:
                    break
            time.sleep(0.1)
        crossed = time.monotonic() - pressed
        subprocess.run(["xdotool", "keyup", "--window", "0", "F3"], env=screen.env, check=True)
        print(f"held F3 crossed {frames - read[-1][1]} frames back to frame {read[-1][1]} in {crossed:.1f} s")
        print("on the way (seconds, frame):", ", ".join(f"{t} {f}" for t, f in read[::5] + read[-1:]))
    finally:
        if window:
            window.close()
        screen.close()


if __name__ == "__main__":
    main()
