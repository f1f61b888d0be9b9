"""A run's Zotling numbers in the window under Xvfb are those of the same run headless:
through Escape and a new world, going back in the history and playing on."""
import os
import subprocess
import sys

from window import WindowTestCase, run_window_tests

BINARY = None
KEYS = "1 wait:300 esc wait:1 2 wait:400 goto:500 wait:0"


class LineageWindowTest(WindowTestCase):
    def files(self, name, *display):
        lineage, rows = self.scratch.file(name + ".lineage.csv"), self.scratch.file(name + ".rows.csv")
        done = subprocess.run([BINARY, *display, "--seed", "7", "--keys", KEYS, "--frames", "900",
                               "--lineage", lineage, "--zotlings", rows, "--zotlings-every", "5"],
                              env=self.screen.env, capture_output=True, timeout=120,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(lineage) as f, open(rows) as g:
            return f.read(), g.read()

    def test_the_window_gives_the_numbers_of_the_headless_run(self):
        window = self.files("window")
        headless = self.files("headless", "--headless")
        self.assertGreater(window[0].count("\n"), 50)
        self.assertEqual(window, headless)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    run_window_tests()
