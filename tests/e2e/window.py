"""A real window under Xvfb: starting the program in it, typing with xdotool, and capturing
what the window shows with xwd."""
import array
import collections
import os
import shutil
import struct
import sys
import subprocess
import time
import unittest

from support import Scratch

TOOLS = ("Xvfb", "xdotool", "xwd")


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def run_window_tests():
    """Runs the calling file's tests, or skips them (exit code 77) without the tools."""
    missing = missing_tools()
    if missing:
        print(f"SKIPPED: the window tests need {', '.join(missing)} (run scripts/install-deps.sh)")
        sys.exit(77)
    unittest.main(verbosity=2)


class VirtualScreen:
    """An Xvfb server on a free display number."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=10)


class WindowTestCase(unittest.TestCase):
    """Tests of the window, each on a virtual screen of its own, with a scratch folder."""

    def setUp(self):
        self.screen = VirtualScreen()
        self.scratch = Scratch()

    def tearDown(self):
        self.screen.close()
        self.scratch.cleanup()


class Window:
    """The program's window on a virtual screen."""

    def __init__(self, screen, binary, *args, cwd=None):
        self.screen = screen
        self.process = subprocess.Popen([binary, *args], env=screen.env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Zotlings"],
                               env=screen.env, capture_output=True, timeout=20, text=True)
        self.id = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.id], env=screen.env, timeout=10)

    def key(self, *names):
        for name in names:
            subprocess.run(["xdotool", "key", "--window", "0", name], env=self.screen.env, check=True,
                           timeout=10)

    def keys_at_once(self, *names):
        """Types the keys with no delay between them."""
        subprocess.run(["xdotool", "key", "--delay", "0", "--window", "0", *names], env=self.screen.env,
                       check=True, timeout=10)

    def click(self, x, y):
        """A click of the left button at x, y of the window."""
        subprocess.run(["xdotool", "mousemove", "--window", self.id, str(x), str(y), "click", "1"],
                       env=self.screen.env, check=True, timeout=10)

    def title(self):
        return subprocess.run(["xdotool", "getwindowname", self.id], env=self.screen.env,
                              capture_output=True, timeout=10, text=True).stdout.strip()

    def wait_for_title(self, condition, timeout=20.0):
        deadline = time.monotonic() + timeout
        while not condition(self.title()) and time.monotonic() < deadline:
            time.sleep(0.1)
        return self.title()

    def capture(self):
        """What the window shows, as a dict of (r, g, b) colour to pixel count, and the size."""
        data = subprocess.run(["xwd", "-silent", "-id", self.id], env=self.screen.env,
                              capture_output=True, timeout=20, check=True).stdout
        return parse_xwd(data)

    def wait_until(self, condition, timeout=20.0):
        """Captures until condition(picture) holds; gives the last picture."""
        deadline = time.monotonic() + timeout
        while True:
            picture = self.capture()
            if condition(picture) or time.monotonic() > deadline:
                return picture
            time.sleep(0.1)

    def wait_for_exit(self, timeout=10.0):
        try:
            _, self.stderr = self.process.communicate(timeout=timeout)
            return self.process.returncode
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.communicate()
            return None

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.communicate()


class Picture:
    """A captured picture: its size and its pixels as 0xRRGGBB numbers."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels
        self._counts = collections.Counter(pixels)

    def count(self, rgb):
        return self._counts[(rgb[0] << 16) | (rgb[1] << 8) | rgb[2]]

    def colours(self):
        return {((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in self._counts}

    def bounds(self, rgb):
        """The box (left, top, right, bottom) that holds every pixel of the colour, the right
        and bottom outside it; None when there is none."""
        wanted = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
        found = [i for i, p in enumerate(self.pixels) if p == wanted]
        if not found:
            return None
        xs = [i % self.width for i in found]
        return min(xs), found[0] // self.width, max(xs) + 1, found[-1] // self.width + 1

    def crop(self, left, top, right, bottom):
        rows = [self.pixels[y * self.width + left: y * self.width + right] for y in range(top, bottom)]
        return Picture(right - left, bottom - top, [p for row in rows for p in row])


def parse_xwd(data):
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolours = fields[19]
    if bits_per_pixel != 32:
        raise RuntimeError(f"unexpected xwd depth {bits_per_pixel}")
    offset = header_size + ncolours * 12
    rows = b"".join(data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * 4]
                    for y in range(height))
    pixels = array.array("I", rows)
    if (byte_order == 0) != (sys.byteorder == "little"):
        pixels.byteswap()
    return Picture(width, height, [p & 0xFFFFFF for p in pixels])
