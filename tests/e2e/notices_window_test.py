"""The window's line of notices and its help under Xvfb: a pause, a frame gone back to and
F1's help show around the world's picture, while the world's screenshots stay those of a run
without a window."""
import os
import subprocess
import sys
import time

from window import Window, WindowTestCase, run_window_tests

BINARY = None
CLOSE_WINDOW = None
STATUS = (220, 200, 150)  # the line's colours: the run's state, a moment's notice
MOMENT = (140, 230, 170)
HELP_TITLE = (255, 200, 90)  # the help's headings and keys
HELP_KEYS = (140, 200, 255)
LOGICAL_WIDTH, LOGICAL_HEIGHT = 640, 480 + 34  # a 4:3 picture and the line under it
KEYS = "1 wait:100 space"  # the pause begins in frame 101


def status_length(window, picture):
    """The length in characters of the line's status text: the width of its pixels in the
    window's font, 8 logical pixels a character."""
    bounds = picture.bounds(STATUS)
    if bounds is None:
        return 0
    scale = min(picture.width / LOGICAL_WIDTH, picture.height / LOGICAL_HEIGHT)
    return round((bounds[2] - bounds[0]) / (8 * scale))


class NoticesWindowTest(WindowTestCase):
    def headless_screenshot(self, keys):
        shot = self.scratch.file("headless.png")
        done = subprocess.run([BINARY, "--headless", "--seed", "21", "--keys", keys, "--screenshot", shot],
                              capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(shot, "rb") as f:
            return f.read()

    def screenshot(self, window, number):
        window.key("F12")
        name = f"zotlings-{number:04d}.png"
        window.wait_for_title(lambda t: name in t)
        with open(os.path.join(self.scratch.path, name), "rb") as f:
            return f.read()

    def test_the_line_says_paused_then_gone_back_and_f1_shows_the_help(self):
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", KEYS, cwd=self.scratch.path)
        self.addCleanup(window.close)
        paused = window.wait_until(lambda p: status_length(window, p) == len("paused: the next key goes on"))
        self.assertEqual(status_length(window, paused), len("paused: the next key goes on"))
        self.assertEqual(self.screenshot(window, 1), self.headless_screenshot(KEYS),
                         "the world's screenshot is a headless run's, without the line")
        self.assertGreater(window.wait_until(lambda p: p.count(MOMENT) > 0).count(MOMENT), 0,
                           "the screenshot's name under the status")

        window.key("F1")
        shown = window.wait_until(lambda p: p.count(HELP_TITLE) > 500)
        self.assertGreater(shown.count(HELP_TITLE), 500, "the help's headings")
        self.assertGreater(shown.count(HELP_KEYS), 500, "the help's keys")
        window.key("x")  # closes the help and goes nowhere else: the pause goes on
        closed = window.wait_until(lambda p: p.count(HELP_TITLE) == 0)
        self.assertEqual(closed.count(HELP_TITLE), 0)
        time.sleep(0.5)
        self.assertEqual(status_length(window, window.capture()), len("paused: the next key goes on"))

        window.key("F3")  # 30 frames back from the pause's frame, where the world waits
        gone_back = "gone back to frame 70 of 100: F6 plays on, a key starts anew here"
        back = window.wait_until(lambda p: status_length(window, p) == len(gone_back))
        self.assertEqual(status_length(window, back), len(gone_back))
        self.assertEqual(self.screenshot(window, 2), self.headless_screenshot(KEYS + " back:30"))
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

    def test_the_help_holds_the_world_until_it_closes(self):
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", "1 0", cwd=self.scratch.path)
        self.addCleanup(window.close)
        time.sleep(1.0)  # the world under way
        window.key("F1")
        window.wait_until(lambda p: p.count(HELP_TITLE) > 500)
        time.sleep(0.5)  # the frame under way ends
        held = window.capture()
        time.sleep(0.8)
        self.assertEqual(window.capture().pixels, held.pixels, "the world shows through the help, held")
        window.key("x")
        going = window.wait_until(lambda p: p.count(HELP_TITLE) == 0)
        time.sleep(0.5)
        self.assertNotEqual(window.capture().pixels, going.pixels, "the world goes on")
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    CLOSE_WINDOW = os.path.abspath(sys.argv.pop(1))
    run_window_tests()
