"""The window's rules panel under Xvfb: F7 shows it, its keys change a rule that the world
plays by from the next frame, as the key script's rule: token does, and neither F7 nor the
panel's keys reach the program; the timeline marks the change."""
import os
import subprocess
import sys
import time

from window import Window, WindowTestCase, run_window_tests

BINARY = None
CLOSE_WINDOW = None
FOOD_GREEN = (40, 85, 40)
PANEL_BORDER = (80, 80, 112)  # the rules panel's frame, as the timeline's border
CHOSEN_ROW = (52, 52, 92)
CHANGED_VALUE = (240, 192, 64)  # a value other than the original's
RULE_CHANGE_MARK = (255, 112, 80)  # the timeline's mark of a change
MEAL_SATIETY_ROW = 8  # in the table's order, from 0


class RulesPanelTest(WindowTestCase):
    def test_keys_of_the_panel_change_a_rule_as_the_key_script_token_does(self):
        frames = "4000"
        window_dump = self.scratch.file("window.json")
        replay = self.scratch.file("window.replay")
        # Paused in frame 201: the change waits for the next frame's start.
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", "1 wait:200 space", "--frames", frames,
                        "--dump", window_dump, "--save-replay", replay)
        self.addCleanup(window.close)
        world = window.wait_until(lambda p: p.count(FOOD_GREEN) > 1000)
        self.assertEqual(world.count(CHOSEN_ROW), 0, "no panel at the start")
        window.key("F7")
        shown = window.wait_until(lambda p: p.count(CHOSEN_ROW) > 100)
        self.assertGreater(shown.count(CHOSEN_ROW), 100, "F7 shows the panel")
        self.assertEqual(shown.count(CHANGED_VALUE), 0, "every rule is the original's")
        # Down to MealSatiety (35), up by ten with Shift, then down by one and the arrow's
        # step of one: 35 + 10 - 1 + 1 - 1 = 44; Up and Down again on the way.
        window.key(*["Down"] * MEAL_SATIETY_ROW, "Up", "Down", "shift+Right", "minus", "plus", "Left")
        changed = window.wait_until(lambda p: p.count(CHANGED_VALUE) > 10)
        self.assertGreater(changed.count(CHANGED_VALUE), 10, "the value asked for is shown")
        window.key("x")  # ends the pause: the other keys go to the program as ever
        self.assertEqual(window.wait_for_exit(timeout=60), 0)

        with open(replay) as f:
            text = f.read()
        typed = [line.split()[1:] for line in text.splitlines() if line[:1].isdigit()]
        keys = [words for words in typed if words[0] != "rule"]
        changes = [words for words in typed if words[0] == "rule"]
        self.assertEqual(keys, [["1"], ["space"], ["x"]], "neither F7 nor the panel's keys reach the program")
        self.assertTrue(changes and changes[-1] == ["rule", "MealSatiety=44"], text)

        expected = self.scratch.file("expected.json")
        done = subprocess.run([BINARY, "--headless", "--seed", "21", "--keys",
                               "1 wait:200 space wait:1000000 rule:MealSatiety=44 x", "--frames", frames,
                               "--dump", expected], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(window_dump, "rb") as f, open(expected, "rb") as g:
            self.assertTrue(f.read() == g.read(), "the window's run is the key script's, byte for byte")

    def test_the_caption_names_the_change_and_the_timeline_marks_it(self):
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", "1")
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count(FOOD_GREEN) > 1000)
        window.key("F2", "F7", *["Down"] * MEAL_SATIETY_ROW, "Next")  # Page Down: a hundred less
        self.assertRegex(window.wait_for_title(lambda t: "MealSatiety=0" in t),
                         r"^Zotlings - MealSatiety=0 - \d+ Zotlings, speed 0")
        marked = window.wait_until(lambda p: p.count(RULE_CHANGE_MARK) > 10)
        self.assertGreater(marked.count(RULE_CHANGE_MARK), 10, "the timeline marks the change")
        # The wheel on a value steps it; then Delete puts it back to the original's.
        panel = marked.bounds(CHOSEN_ROW)
        subprocess.run(["xdotool", "mousemove", "--window", window.id, str(panel[0] + 20), str(panel[1] + 2),
                        "click", "4", "click", "4"], env=self.screen.env, check=True, timeout=10)
        self.assertIn("MealSatiety=2", window.wait_for_title(lambda t: "MealSatiety=2 " in t))
        window.key("Delete")
        self.assertNotIn("MealSatiety", window.wait_for_title(lambda t: "MealSatiety" not in t.split(" - ")[1]))
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

    def test_the_panel_hides_on_f7_and_the_program_never_reads_it(self):
        replay = self.scratch.file("keys.replay")
        window = Window(self.screen, BINARY, "--save-replay", replay, "--rule", "MealSatiety=50")
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count((85, 85, 255)) > 5000)  # the title
        window.key("F7")
        shown = window.wait_until(lambda p: p.count(CHOSEN_ROW) > 100)
        self.assertGreater(shown.count(CHANGED_VALUE), 10, "the panel shows the rule given at the start")
        window.key("F7")
        window.wait_until(lambda p: p.count(CHOSEN_ROW) == 0)
        for key in ("F7", "Down", "Right", "F7", "Down", "F7", "F7", "Escape"):
            window.key(key)
            time.sleep(0.1)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)
        with open(replay) as f:
            typed = [word for line in f.read().splitlines() if line[:1].isdigit() for word in line.split()[1:]]
        # The panel's keys are the program's while the panel is hidden.
        self.assertEqual(typed, ["down", "esc"])


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    CLOSE_WINDOW = os.path.abspath(sys.argv.pop(1))
    run_window_tests()
