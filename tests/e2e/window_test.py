"""The real window under Xvfb: it opens, shows the title, takes keys typed with xdotool."""
import os
import subprocess
import sys
import unittest

from support import Scratch, read_json
from window import VirtualScreen, Window, missing_tools

BINARY = None
CLOSE_WINDOW = None
LIGHT_BLUE = (85, 85, 255)
FOOD_GREEN = (40, 85, 40)


class WindowTest(unittest.TestCase):
    def setUp(self):
        self.screen = VirtualScreen()
        self.scratch = Scratch()

    def tearDown(self):
        self.screen.close()
        self.scratch.cleanup()

    def test_title_then_a_world_then_the_title_and_the_end(self):
        dump = self.scratch.file("dump.json")
        window = Window(self.screen, BINARY, "--dump", dump)
        self.addCleanup(window.close)
        title = window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        self.assertGreater(title.count(LIGHT_BLUE), 5000, "the title's light blue text is shown")
        self.assertEqual(title.colours(), {(0, 0, 0), LIGHT_BLUE})
        # The picture fills a 4:3 area of the window.
        self.assertGreaterEqual(title.width * 3, title.height * 4 - 8)

        window.key("1")
        world = window.wait_until(lambda p: p.count(FOOD_GREEN) > 1000)
        self.assertEqual(world.count(LIGHT_BLUE), 0, "the title gave way to the graphics screen")
        self.assertGreater(world.count(FOOD_GREEN), 1000, "the world shows its food")

        window.key("Escape")
        back = window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        self.assertGreater(back.count(LIGHT_BLUE), 5000, "Escape brings the title back")

        window.key("Escape")
        self.assertEqual(window.wait_for_exit(), 0)
        state = read_json(dump)
        self.assertGreaterEqual(state["frames"], 1)
        self.assertFalse(state["graphics"]["open"])

    def test_closing_the_window_ends_with_code_0(self):
        window = Window(self.screen, BINARY)
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(), 0)

    def test_without_a_display_the_program_says_why_and_ends_with_code_1(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        done = subprocess.run([BINARY], env=env, capture_output=True, timeout=20, text=True,
                              stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 1)
        lines = done.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith("zotlings: cannot open a window: "))


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    CLOSE_WINDOW = os.path.abspath(sys.argv.pop(1))
    missing = missing_tools()
    if missing:
        print(f"SKIPPED: the window tests need {', '.join(missing)} (run scripts/install-deps.sh)")
        sys.exit(77)
    unittest.main(verbosity=2)
