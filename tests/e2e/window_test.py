"""The real window under Xvfb: it opens, shows the title, takes keys typed with xdotool."""
import os
import random
import subprocess
import sys
import time

from support import read_json, read_png, read_state
from window import Window, WindowTestCase, run_window_tests

BINARY = None
CLOSE_WINDOW = None
LIGHT_BLUE = (85, 85, 255)
FOOD_GREEN = (40, 85, 40)
FRAME_WHITE = (243, 243, 243)  # colour 15 of the world's palette: the status frame and text
FRAME_GREY = (223, 223, 223)  # colour 7: the inner rule and the view box's inner sides
# The timeline panel's colours, none of which the program's palettes can show.
PANEL_BORDER = (80, 80, 112)  # its top row
PANEL_BACKGROUND = (26, 26, 42)
PANEL_POPULATION = (240, 192, 64)
PANEL_FOOD = (46, 140, 70)
PANEL_GONE_BACK = (80, 220, 255)  # the mark of a frame gone to
PANEL_COLOURS = (PANEL_BORDER, PANEL_BACKGROUND, PANEL_POPULATION, PANEL_FOOD)


def shows_a_world(picture):
    return (picture.count(FOOD_GREEN) > 1000 and picture.count(FRAME_WHITE) > 200
            and picture.count(FRAME_GREY) > 200)


def shows_the_timeline(picture):
    return picture.count(PANEL_BACKGROUND) > 1000 and all(picture.count(c) > 0 for c in PANEL_COLOURS)


def timeline_panel(picture):
    """Where the timeline panel is in the window: (left, top, right, bottom)."""
    left, top, right, _ = picture.bounds(PANEL_BORDER)
    return left, top, right, picture.bounds(PANEL_BACKGROUND)[3]


NOTICES_HEIGHT = 34 / 640  # the line of notices under the panel, in parts of its width


def size_above(picture, panel):
    """The size of the picture above the panel, the two and the notices under them centred in
    the window."""
    left, top, right, bottom = panel
    return right - left, top - (picture.height - bottom - round((right - left) * NOTICES_HEIGHT))


class WindowTest(WindowTestCase):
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

    def test_a_whole_session_with_every_key_of_the_world(self):
        dump = self.scratch.file("dump.json")
        # A seed whose world lives on: one that died out with no food left would stand
        # still and look paused.
        window = Window(self.screen, BINARY, "--seed", "21", "--dump", dump)
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        window.key("1")
        low = window.wait_until(shows_a_world)
        self.assertTrue(shows_a_world(low), "food, the status bar and the view box are shown")
        window.key("5", "Right", "Left", "Right")
        moving = window.wait_until(lambda p: p.pixels != low.pixels)
        self.assertTrue(moving.pixels != low.pixels, "the world runs")
        # Back to the fastest speed, so that every key is read within moments: keys typed
        # within one frame count only as the last of them.
        time.sleep(0.5)
        window.key("0")
        time.sleep(0.5)
        window.key("space")
        # The pause begins once the frame under way has finished; then nothing moves.
        paused = self.wait_for_a_pause(window)
        time.sleep(1.0)
        self.assertTrue(window.capture().pixels == paused.pixels, "nothing moves in a pause")
        window.key("space")
        resumed = window.wait_until(lambda p: p.pixels != paused.pixels)
        self.assertTrue(resumed.pixels != paused.pixels, "the world goes on after the pause")
        window.key("Escape")
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        window.key("2")
        high = window.wait_until(shows_a_world)
        self.assertTrue(shows_a_world(high), "the high-resolution world is shown")
        window.key("Escape")
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        window.key("Escape")
        self.assertEqual(window.wait_for_exit(timeout=20), 0)
        state = read_json(dump)
        self.assertGreater(state["frames"], 2)
        self.assertFalse(state["graphics"]["open"])
        self.assertEqual(state["LastKey"], 27)

    def test_window_keys_title_and_screenshots(self):
        window = Window(self.screen, BINARY, cwd=self.scratch.path)
        self.addCleanup(window.close)
        title = window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        self.assertEqual(window.title(), "Zotlings")
        window.key("F12")
        self.assertIn("saved zotlings-0001.png", window.wait_for_title(lambda t: "saved" in t))
        shot = os.path.join(self.scratch.path, "zotlings-0001.png")
        width, height, colour_type, _, _ = read_png(shot)
        self.assertEqual((width, height, colour_type), (640, 350, 2))
        self.assertEqual(window.wait_for_title(lambda t: t == "Zotlings"), "Zotlings")
        # F11: square pixels change how the picture fills the window; F11 again: 4:3.
        window.key("F11")
        square = window.wait_until(lambda p: p.pixels != title.pixels)
        self.assertTrue(square.pixels != title.pixels)
        window.key("F11")
        window.wait_until(lambda p: p.pixels == title.pixels)
        window.key("1")
        shown = window.wait_for_title(lambda t: "Zotlings, speed 0" in t)
        self.assertRegex(shown, r"^Zotlings - \d+ Zotlings, speed 0$")
        window.key("F12")
        window.wait_for_title(lambda t: "zotlings-0002.png" in t)
        width, height, colour_type, palette, _ = read_png(os.path.join(self.scratch.path, "zotlings-0002.png"))
        self.assertEqual((width, height, colour_type, len(palette)), (320, 200, 3, 256))
        # Alt+Enter is the window's own: the world goes on, and Escape still leaves it.
        window.key("alt+Return")
        window.key("Escape")
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        window.key("Escape")
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

    def test_picture_options_match_their_keys(self):
        pictures = {}
        for name, args in (("default", []), ("square", ["--square-pixels"]),
                           ("integer", ["--integer-scale"]), ("fullscreen", ["--fullscreen"])):
            window = Window(self.screen, BINARY, *args)
            self.addCleanup(window.close)
            pictures[name] = window.wait_until(lambda p: p.count(LIGHT_BLUE) > 3000)
            self.assertGreater(pictures[name].count(LIGHT_BLUE), 3000, name)
            if name == "default":
                window.key("shift+F11")  # integer scaling by key gives the option's picture
                pictures["integer by key"] = window.wait_until(lambda p: p.pixels != pictures["default"].pixels)
            window.key("Escape")
            self.assertEqual(window.wait_for_exit(), 0, name)
        self.assertTrue(pictures["square"].pixels != pictures["default"].pixels)
        self.assertTrue(pictures["integer"].pixels != pictures["default"].pixels)
        self.assertTrue(pictures["integer by key"].pixels == pictures["integer"].pixels)

    def test_f2_shows_the_timeline_under_the_picture_f3_goes_back_and_f6_plays_on(self):
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", "1")
        self.addCleanup(window.close)
        at_start = window.wait_until(shows_a_world)
        self.assertFalse(any(at_start.count(c) for c in PANEL_COLOURS), "no timeline at the start")
        window.key("F2")
        shown = window.wait_until(shows_the_timeline)
        self.assertTrue(shows_the_timeline(shown))
        left, top, right, bottom = timeline_panel(shown)
        picture, panel = shown.crop(left, 0, right, top), shown.crop(left, top, right, bottom)
        self.assertTrue(shows_a_world(picture))
        for colour in PANEL_COLOURS:
            self.assertEqual(picture.count(colour), 0, colour)
            self.assertGreater(panel.count(colour), 0, colour)
        # The picture keeps its 4:3 shape, the panel under it as wide, 128 rows to its 480.
        width, height = size_above(shown, (left, top, right, bottom))
        self.assertAlmostEqual(width * 3, height * 4, delta=8)
        self.assertAlmostEqual((bottom - top) * 480, height * 128, delta=8 * 128)
        # Square pixels show the 320 x 200 world's shape; integer scaling keeps the shape.
        where = (left, top, right, bottom)
        for key, shape in (("F11", (16, 10)), ("F11", (4, 3)), ("shift+F11", (4, 3)), ("shift+F11", (4, 3))):
            window.key(key)
            moved = window.wait_until(lambda p: shows_the_timeline(p) and timeline_panel(p) != where)
            self.assertTrue(shows_the_timeline(moved), key)
            where = timeline_panel(moved)
            width, height = size_above(moved, where)
            self.assertAlmostEqual(width * shape[1], height * shape[0], delta=2 * shape[0], msg=key)

        window.key("F3")
        gone_back = window.wait_until(lambda p: p.count(PANEL_GONE_BACK) > 0)
        self.assertGreater(gone_back.count(PANEL_GONE_BACK), 0, "F3 goes back to a frame and waits there")
        time.sleep(0.5)
        self.assertTrue(window.capture().pixels == gone_back.pixels, "the world waits at the frame gone to")
        window.key("F6")
        playing = window.wait_until(lambda p: p.count(PANEL_GONE_BACK) == 0)
        self.assertEqual(playing.count(PANEL_GONE_BACK), 0, "F6 plays on")
        self.assertTrue(window.wait_until(lambda p: p.pixels != playing.pixels).pixels != playing.pixels)
        window.key("F2")
        hidden = window.wait_until(lambda p: not any(p.count(c) for c in PANEL_COLOURS))
        self.assertFalse(any(hidden.count(c) for c in PANEL_COLOURS), "F2 again hides the timeline")
        self.assertTrue(shows_a_world(hidden))
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

    def test_the_timeline_follows_the_world_at_every_speed(self):
        """The panel's frame label changes between screenshots a second apart while the world
        runs, at the fastest speed and at slow ones, where a frame takes most of a second."""
        window = Window(self.screen, BINARY, "--seed", "21", "--keys", "1")
        self.addCleanup(window.close)
        window.wait_until(shows_a_world)
        window.key("F2")
        left, top, right, bottom = timeline_panel(window.wait_until(shows_the_timeline))
        height = bottom - top

        def label(picture):
            # The label's row of text, in the panel's left half.
            return picture.crop(left, top + height * 3 // 96, (left + right) // 2,
                                top + height * 13 // 96).pixels

        for speed, tries in (("0", 1), ("5", 2), ("9", 3)):
            window.key(speed)
            time.sleep(0.5)
            before = label(window.capture())
            moved = False
            for _ in range(tries):  # a frame at speed 9 can take more than a second
                time.sleep(1.0)
                now = label(window.capture())
                if now != before:
                    moved = True
                    break
            self.assertTrue(moved, f"the frame label moves at speed {speed}")
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

    def test_a_click_on_the_timeline_goes_to_the_frame_a_fresh_run_ends_in(self):
        seed = "21"
        window_dump = self.scratch.file("window.json")
        window = Window(self.screen, BINARY, "--seed", seed, "--keys", "1", "--dump", window_dump)
        self.addCleanup(window.close)
        window.wait_until(shows_a_world)
        time.sleep(1.0)  # some thousands of frames
        window.key("F2")
        left, top, right, bottom = timeline_panel(window.wait_until(shows_the_timeline))
        window.click(left + (right - left) // 4, (top + bottom) // 2)
        gone_to = window.wait_until(lambda p: p.count(PANEL_GONE_BACK) > 0)
        mark = gone_to.bounds(PANEL_GONE_BACK)
        self.assertIsNotNone(mark, "the click went to a frame")
        self.assertLess(mark[2], (left + right) // 2, "the frame gone to is an early one")
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

        frames = read_json(window_dump)["frames"]
        self.assertGreater(frames, 0)
        fresh_dump = self.scratch.file("fresh.json")
        done = subprocess.run([BINARY, "--headless", "--seed", seed, "--keys", "1", "--frames", str(frames),
                               "--dump", fresh_dump], capture_output=True, timeout=60, stdin=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(window_dump, "rb") as f, open(fresh_dump, "rb") as g:
            self.assertTrue(f.read() == g.read(), "the frame gone to is the fresh run's, byte for byte")

    def wait_for_a_pause(self, window):
        """Waits until three captures in a row are the same: the pause has begun."""
        previous = [window.capture()]
        unchanged_in_a_row = [0]

        def still(picture):
            unchanged_in_a_row[0] = unchanged_in_a_row[0] + 1 if picture.pixels == previous[0].pixels else 0
            previous[0] = picture
            time.sleep(0.3)
            return unchanged_in_a_row[0] >= 3

        return window.wait_until(still, timeout=15)

    def test_a_window_session_replays_to_the_same_dump(self):
        window_dump = self.scratch.file("window.json")
        replay = self.scratch.file("session.replay")
        window = Window(self.screen, BINARY, "--dump", window_dump, "--save-replay", replay,
                        cwd=self.scratch.path)
        self.addCleanup(window.close)
        irregular = random.Random(2026)

        def now_and_then():
            time.sleep(irregular.uniform(0.02, 0.4))

        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        window.key("x")  # ignored at the title
        now_and_then()
        # The world's first frame reads the 9: its frames are slow from the start, so that
        # keys typed together fall into one of them.
        window.keys_at_once("1", "9")
        window.wait_until(shows_a_world)
        now_and_then()
        window.keys_at_once("Right", "Right", "k", "M")
        now_and_then()
        window.key("F12")  # the window's own key: the program never sees it
        now_and_then()
        window.keys_at_once("3", "Left")
        now_and_then()
        window.key("0")
        now_and_then()
        window.key("space")
        self.wait_for_a_pause(window)
        window.key("z")  # ends the pause
        now_and_then()
        window.keys_at_once("5", "Right")
        now_and_then()
        window.key("Escape")
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        now_and_then()
        window.key("2")
        window.wait_until(shows_a_world)
        now_and_then()
        window.keys_at_once("Right", "7")
        now_and_then()
        subprocess.run([CLOSE_WINDOW, window.id], env=self.screen.env, timeout=10, check=True)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

        with open(window_dump, "rb") as f:
            expected = f.read()
        with open(replay) as f:
            text = f.read()
        key_lines = [line.split() for line in text.splitlines() if line[:1].isdigit()]
        self.assertTrue(any(len(words) > 2 for words in key_lines), text)
        self.assertNotIn("f12", text)
        self.assertRegex(text, r"\nend [0-9]+\.[0-9]+\n$")

        outputs = []
        for run_number in range(2):
            dump = self.scratch.file(f"replayed-{run_number}.json")
            shot = self.scratch.file(f"replayed-{run_number}.png")
            done = subprocess.run([BINARY, "--headless", "--replay", replay, "--dump", dump,
                                   "--screenshot", shot], capture_output=True, timeout=60)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(dump, "rb") as f, open(shot, "rb") as g:
                outputs.append((f.read(), g.read()))
        self.assertEqual(outputs[0][0], expected, "the headless replay ends in the window's state")
        self.assertEqual(outputs[1], outputs[0], "the same replay twice gives the same run")

        # Played back in the window, it ends by itself where the session was closed.
        in_window = self.scratch.file("in-window.json")
        player = Window(self.screen, BINARY, "--replay", replay, "--dump", in_window)
        self.addCleanup(player.close)
        self.assertEqual(player.wait_for_exit(timeout=60), 0)
        with open(in_window, "rb") as f:
            self.assertEqual(f.read(), expected)

    def test_f5_saves_the_state_and_f9_goes_on_from_it_then_and_in_a_new_session(self):
        frames = "6000"
        first_dump = self.scratch.file("first.json")
        window = Window(self.screen, BINARY, "--seed", "31", "--keys", "1 wait:200 space", "--frames", frames,
                        "--dump", first_dump, cwd=self.scratch.path)
        self.addCleanup(window.close)
        self.wait_for_a_pause(window)  # paused in frame 201
        # x ends the pause, the next frame boundary saves the state, and the space typed
        # behind x pauses a frame soon after; then F9 goes back to the saved frame. When
        # the space came in time to wait in the keyboard at the save, the loaded world
        # pauses on it too, and x goes on.
        window.keys_at_once("F5", "x", "space")
        state = os.path.join(self.scratch.path, "zotlings-0001.state.png")
        self.assertIn("saved zotlings-0001.state.png", window.wait_for_title(lambda t: "state.png" in t))
        space_kept = "space" in read_state(state)[1]["keyboard"]["waiting"]
        self.wait_for_a_pause(window)

        def load_and_go_on(window):
            window.key("F9")
            if space_kept:
                self.wait_for_a_pause(window)
                window.key("x")
            self.assertEqual(window.wait_for_exit(timeout=60), 0)

        load_and_go_on(window)
        expected_dump = self.scratch.file("expected.json")
        keys = ["--keys", "wait:1000000 x"] if space_kept else []  # x for the pause's key wait
        code = subprocess.run([BINARY, "--headless", "--load-state", state, *keys, "--frames", frames,
                               "--dump", expected_dump], timeout=60, stdin=subprocess.DEVNULL).returncode
        self.assertEqual(code, 0)
        with open(expected_dump, "rb") as f:
            expected = f.read()
        self.assertEqual(read_json(expected_dump)["frames"], int(frames))
        with open(first_dump, "rb") as f:
            self.assertTrue(f.read() == expected, "F9 in the same session")
        # A new session: F9 on the title loads the newest state.
        second_dump = self.scratch.file("second.json")
        window = Window(self.screen, BINARY, "--frames", frames, "--dump", second_dump, cwd=self.scratch.path)
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        load_and_go_on(window)
        with open(second_dump, "rb") as f:
            self.assertTrue(f.read() == expected, "F9 in a new session")

    def test_each_named_key_types_its_code_and_the_window_keys_type_none(self):
        # Each X key, and the key script's token of what the program reads of it (None for
        # the window's own keys), typed at the title, which reads every key.
        keys = [("Tab", "tab"), ("BackSpace", "backspace"), ("Return", "enter"), ("KP_Enter", "enter"),
                ("Left", "left"), ("Right", "right"), ("Up", "up"), ("Down", "down"), ("Home", "home"),
                ("End", "end"), ("Prior", "pgup"), ("Next", "pgdn"), ("Insert", "ins"), ("Delete", "del"),
                ("F1", None), ("F1", None), ("F7", None), ("F7", None), ("F8", "f8"), ("F10", "f10"), ("shift+m", "M"),
                ("aogonek", "code:165"), ("space", "space"), ("F12", None), ("F11", None), ("F11", None),
                ("shift+F11", None), ("shift+F11", None), ("alt+Return", None), ("alt+Return", None),
                ("Escape", "esc")]
        replay = self.scratch.file("keys.replay")
        window = Window(self.screen, BINARY, "--save-replay", replay, cwd=self.scratch.path)
        self.addCleanup(window.close)
        window.wait_until(lambda p: p.count(LIGHT_BLUE) > 5000)
        for key, _ in keys:
            window.key(key)
            time.sleep(0.1)
        self.assertEqual(window.wait_for_exit(timeout=20), 0)
        with open(replay) as f:
            typed = [word for line in f.read().splitlines() if line[:1].isdigit() for word in line.split()[1:]]
        self.assertEqual(typed, [token for _, token in keys if token is not None])

    def test_the_caption_names_a_variant(self):
        window = Window(self.screen, BINARY, "--keys", "2", "--rule", "FoodColumns=640",
                        "--rule", "MealSatiety=50")
        self.addCleanup(window.close)
        shown = window.wait_for_title(lambda t: "Zotlings, speed 0" in t)
        self.assertRegex(shown, r"^Zotlings - MealSatiety=50 FoodColumns=640 - \d+ Zotlings, speed 0$")
        window.key("Escape")
        self.assertEqual(window.wait_for_title(lambda t: "speed" not in t),
                         "Zotlings - MealSatiety=50 FoodColumns=640")
        window.key("Escape")
        self.assertEqual(window.wait_for_exit(timeout=20), 0)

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
    run_window_tests()
