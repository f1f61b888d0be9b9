"""End-to-end runs of the built program without a window."""
import os
import resource
import subprocess
import sys
import unittest

from support import Scratch, read_json, read_png, run

BINARY = None

TITLE = [
    "", "", "", "", "", "", "",
    "                  ZOTLINGS   ver. 2.00",
    None,  # credit lines: checked for presence only
    None,
    "", "",
    "        Numery 0,1,2,3...9 zmiana prędkości gry - 0 najszybsze",
    "        Klawisze strzałki <- -> Zmiana badanego Zotlinga",
    "        Spacja - Pauza",
    "        Escape - Wyjście",
    "",
    "☺ -Liczba Zotlings  ↔ -Prędkość gry  # -Numer badanego Zotlinga",
    "♥ -Wiek (im mniej tym starszy)  ♣ -Stan najedzenia Zotlinga (na minusie- głodny)",
    "→ -Widok na Zotlinga",
    "",
    "   Naciśnij 1 aby rozpocząć nową grę w niskiej rozdzielczości.",
    "   Naciśnij 2 aby rozpocząć nową grę w wysokiej rozdzielczości.",
]


class HeadlessTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()
        self.empty_drive = Scratch()

    def tearDown(self):
        self.scratch.cleanup()
        self.empty_drive.cleanup()

    def run_program(self, *args, **kwargs):
        return run(BINARY, "--headless", *args, **kwargs)

    def text_rows(self, name="text.txt"):
        with open(self.scratch.file(name), encoding="utf-8") as f:
            return f.read().split("\n")

    def test_escape_on_the_title_ends_with_the_whole_title_written(self):
        code, _, _ = self.run_program("--keys", "esc", "--text", self.scratch.file("text.txt"))
        self.assertEqual(code, 0)
        rows = self.text_rows()
        self.assertEqual(len(rows), 26)  # 25 rows, each ended by a line feed
        self.assertEqual(rows[25], "")
        for number, expected in enumerate(TITLE):
            if expected is not None:
                self.assertEqual(rows[number], expected, f"row {number + 1}")
        self.assertTrue(rows[8].startswith(" " * 18) and len(rows[8].strip()) > 10)
        self.assertTrue(rows[9].startswith(" " * 18) and len(rows[9].strip()) > 10)
        self.assertEqual(rows[23:25], ["", ""])

    def test_title_screenshot_is_the_text_screen_in_light_blue(self):
        shot = self.scratch.file("title.png")
        code, _, _ = self.run_program("--keys", "esc", "--screenshot", shot)
        self.assertEqual(code, 0)
        width, height, colour_type, _, rows = read_png(shot)
        self.assertEqual((width, height, colour_type), (640, 350, 2))
        colours = {tuple(row[i:i + 3]) for row in rows for i in range(0, len(row), 3)}
        self.assertEqual(colours, {(0, 0, 0), (85, 85, 255)})

    def test_keys_other_than_the_three_are_ignored_on_the_title(self):
        code, _, _ = self.run_program("--keys", "x 3 space enter left K esc 1",
                                      "--dump", self.scratch.file("dump.json"))
        self.assertEqual(code, 0)
        self.assertFalse(read_json(self.scratch.file("dump.json"))["graphics"]["open"])

    def test_an_extended_keys_scan_code_can_choose_a_mode(self):
        code, _, _ = self.run_program("--keys", "code:0 code:50", "--frames", "1",
                                      "--dump", self.scratch.file("d.json"))
        self.assertEqual(code, 0)
        self.assertEqual(read_json(self.scratch.file("d.json"))["graphics"]["width"], 640)

    def test_one_and_two_open_their_modes(self):
        for key, size, colours in (("1", (320, 200), 256), ("2", (640, 480), 16)):
            with self.subTest(key=key):
                dump, shot = self.scratch.file(f"{key}.json"), self.scratch.file(f"{key}.png")
                code, _, _ = self.run_program("--keys", key, "--frames", "5", "--dump", dump,
                                              "--screenshot", shot)
                self.assertEqual(code, 0)
                graphics = read_json(dump)["graphics"]
                self.assertTrue(graphics["open"])
                self.assertEqual((graphics["width"], graphics["height"]), size)
                self.assertEqual(graphics["colours"], colours)
                width, height, colour_type, palette, _ = read_png(shot)
                self.assertEqual((width, height, colour_type), (*size, 3))
                self.assertEqual(len(palette), colours)
                self.assertEqual(palette[1], (40, 85, 40))  # the food's dark green
                self.assertEqual(palette[11], (85, 255, 255))  # not set: the mode's default

    def test_two_opens_high_resolution_after_a_256_colour_world(self):
        dump = self.scratch.file("d.json")
        code, _, _ = self.run_program("--keys", "1 wait:1 esc wait:1 2", "--frames", "5", "--dump", dump)
        self.assertEqual(code, 0)
        self.assertEqual(read_json(dump)["graphics"]["width"], 640)

    def test_missing_driver_file_is_reported_below_the_title(self):
        code, _, _ = self.run_program("--keys", "1", "--text", self.scratch.file("text.txt"),
                                      env={"ZOTLINGS_DRIVE_C": self.empty_drive.path},
                                      cwd=self.empty_drive.path)
        self.assertEqual(code, 1)
        rows = self.text_rows()
        self.assertEqual(rows[22], TITLE[22])
        self.assertEqual(rows[23], "Graphics init error: Device driver file not found (SVGA256.BGI)")

    def test_every_bad_driver_file_is_answered_on_the_screen_and_on_stderr(self):
        with open(os.path.join(os.path.dirname(BINARY), "drive_c", "rux", "SVGA256.BGI"), "rb") as f:
            good = f.read()
        not_found = "Graphics init error: Device driver file not found (SVGA256.BGI)"
        invalid = "Graphics init error: Invalid device driver file (SVGA256.BGI)"
        too_large = "Graphics init error: Not enough memory to load driver"

        def write(data):
            return lambda path: open(path, "wb").write(data)

        def unreadable(path):
            # As root a file without permissions can still be read: a link to itself can not.
            if os.getuid() == 0:
                os.symlink(path, path)
            else:
                write(good)(path)
                os.chmod(path, 0)

        cases = [
            ("empty", write(b""), invalid),
            ("truncated", write(good[:-2]), invalid),
            ("of another kind", write(b"MZ" + good[2:]), invalid),
            ("with bytes after its end", write(good + b"\0"), invalid),
            ("huge", write(b"\0" * (64 * 1024 + 1)), too_large),
            ("a folder", os.mkdir, not_found),
            ("unreadable", unreadable, not_found),
            ("a named pipe", os.mkfifo, not_found),
        ]
        for name, make, message in cases:
            with self.subTest(name), Scratch() as drive:
                os.makedirs(os.path.join(drive.path, "rux"))
                make(os.path.join(drive.path, "rux", "SVGA256.BGI"))
                code, _, err = self.run_program("--keys", "1", "--text", self.scratch.file("text.txt"),
                                                env={"ZOTLINGS_DRIVE_C": drive.path}, cwd=drive.path,
                                                timeout=30)
                self.assertEqual(code, 1)
                self.assertEqual(self.text_rows()[23], message)
                self.assertEqual(err, f"zotlings: {message}\n")

    def test_drive_c_naming_nothing_is_a_missing_driver(self):
        code, _, err = self.run_program("--keys", "1", env={"ZOTLINGS_DRIVE_C": "/no/such/drive"},
                                        cwd=self.empty_drive.path)
        self.assertEqual(code, 1)
        self.assertEqual(err, "zotlings: Graphics init error: Device driver file not found (SVGA256.BGI)\n")

    def test_driver_file_in_the_working_directory_is_found(self):
        with open(os.path.join(os.path.dirname(BINARY), "drive_c", "rux", "SVGA256.BGI"), "rb") as f:
            driver = f.read()
        with open(os.path.join(self.empty_drive.path, "svga256.bgi"), "wb") as f:
            f.write(driver)
        code, _, _ = self.run_program("--keys", "1", "--frames", "1", "--dump", self.scratch.file("d.json"),
                                      env={"ZOTLINGS_DRIVE_C": self.scratch.path},
                                      cwd=self.empty_drive.path)
        self.assertEqual(code, 0)
        self.assertTrue(read_json(self.scratch.file("d.json"))["graphics"]["open"])

    def test_seed_fixes_the_generator(self):
        dumps = []
        for name in ("a.json", "b.json"):
            code, _, _ = self.run_program("--seed", "4294967295", "--keys", "esc",
                                          "--dump", self.scratch.file(name))
            self.assertEqual(code, 0)
            dumps.append(read_json(self.scratch.file(name)))
        self.assertEqual(dumps[0], dumps[1])
        self.assertEqual(dumps[0]["RandSeed"], 4294967295)
        self.assertEqual(dumps[0]["frames"], 0)

    def test_frames_zero_ends_before_the_first_frame(self):
        dump = self.scratch.file("d.json")
        code, _, _ = self.run_program("--keys", "1", "--frames", "0", "--dump", dump)
        self.assertEqual(code, 0)
        self.assertEqual(read_json(dump)["frames"], 0)
        self.assertTrue(read_json(dump)["graphics"]["open"])

    def test_bad_use_is_answered_with_code_2(self):
        missing = os.path.join(self.scratch.path, "no", "such", "folder", "x.png")
        cases = [
            ["--bogus"],
            ["--seed", "4294967296"],
            ["--seed", "-1"],
            ["--seed", "ten"],
            ["--frames", "x"],
            ["--keys", "1 wait:x"],
            ["--keys", "escape"],
            ["--screenshot", missing],
            ["--dump", self.scratch.path],
            ["extra"],
        ]
        for args in cases:
            with self.subTest(args=args):
                code, out, err = self.run_program(*args)
                self.assertEqual(code, 2)
                self.assertTrue(err.startswith("zotlings: "), err)
                self.assertFalse(os.path.exists(missing))

    def test_memory_that_cannot_be_had_ends_with_runtime_error_203(self):
        # In an address space of 48 MiB, a replay of 60 MB cannot be read whole: memory that
        # the command line's files need ends the program as a heap block that cannot be had.
        limit = 48 << 20

        def small_address_space():
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))

        def run_small(*args):
            done = subprocess.run([BINARY, "--headless", *args], capture_output=True, timeout=60,
                                  stdin=subprocess.DEVNULL, preexec_fn=small_address_space)
            return done.returncode, done.stderr.decode("utf-8", "replace")

        if run_small("--keys", "esc")[0] != 0:
            self.skipTest("this build does not run in a small address space (a sanitizer's)")
        replay = self.scratch.file("large.replay")
        with open(replay, "w") as f:
            f.write("zotlings replay 1\nseed 1\n")
            f.write(("#" * 999 + "\n") * 60_000)
        code, err = run_small("--replay", replay)
        self.assertEqual(code, 203, err)
        self.assertRegex(err, r"^zotlings: Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\.\n$")

    def test_whole_numbers_are_decimal_digits_only(self):
        # CLI11 alone would read 0x10 as 16 and 010 as 8, and take a sign or blanks.
        cases = [
            (["--seed", "0x10"], "--seed: Value 0x10 not in range 0 to 4294967295"),
            (["--seed", "010"], "--seed: Value 010 not in range 0 to 4294967295"),
            (["--seed", "+5"], "--seed: Value +5 not in range 0 to 4294967295"),
            (["--seed", " 5"], "--seed: Value  5 not in range 0 to 4294967295"),
            (["--frames", "0x10"], "--frames: Value 0x10 not in range 0 to 1000000000000"),
            (["--frames", "0010"], "--frames: Value 0010 not in range 0 to 1000000000000"),
            (["--record-every", "0x2"], "--record-every: Value 0x2 not in range 1 to 1000000000"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = self.run_program(*args)
                self.assertEqual(code, 2, err)
                self.assertTrue(err.startswith("zotlings: " + message + "\n"), err)
        code, _, err = self.run_program("--seed", "0", "--frames", "0", "--record-every", "1")
        self.assertEqual(code, 0, err)

    def test_seeded_worlds_are_reproducible_to_the_pixel(self):
        for key, size in (("1", (320, 200)), ("2", (640, 480))):
            with self.subTest(key=key):
                outputs = []
                for run_number, seed in enumerate(("7", "7", "8")):
                    dump = self.scratch.file(f"{key}-{run_number}.json")
                    shot = self.scratch.file(f"{key}-{run_number}.png")
                    code, _, _ = self.run_program("--seed", seed, "--keys", f"{key} wait:100 right wait:50 left",
                                                  "--frames", "300", "--dump", dump, "--screenshot", shot)
                    self.assertEqual(code, 0)
                    with open(dump, "rb") as f, open(shot, "rb") as g:
                        outputs.append((f.read(), g.read()))
                self.assertEqual(outputs[0], outputs[1], "same seed and keys, same run")
                self.assertNotEqual(outputs[0][0], outputs[2][0], "another seed, another world")
                state = read_json(self.scratch.file(f"{key}-0.json"))
                self.assertEqual(state["frames"], 300)
                self.assertEqual(state["LastKey"], 0)
                self.assertEqual((state["graphics"]["width"], state["graphics"]["height"]), size)
                self.assertEqual(len(state["slots"]["PosX"]), 500)
                for name in ("ZotlingCount", "CurrentZotling", "OtherZotling", "ScanRound", "ScanX",
                             "ScanY", "MateIndex", "PreyIndex", "JitterDir", "WatchedZotling",
                             "LastKey", "GrowX", "GrowY", "GrowPixel", "GrowShape"):
                    self.assertIn(name, state)
                width, height, _, _, rows = read_png(self.scratch.file(f"{key}-0.png"))
                self.assertEqual((width, height), size)
                colours = {b for row in rows for b in row}
                self.assertIn(1, colours, "food on the field")
                self.assertIn(15, colours, "the status frame")

    def test_escape_in_a_world_brings_the_title_back(self):
        code, _, _ = self.run_program("--seed", "3", "--keys", "1 wait:5 esc wait:1 x",
                                      "--text", self.scratch.file("text.txt"),
                                      "--dump", self.scratch.file("d.json"))
        self.assertEqual(code, 0)  # the title waited for a key that never came
        self.assertEqual(self.text_rows()[7], TITLE[7])
        state = read_json(self.scratch.file("d.json"))
        self.assertEqual(state["frames"], 6)
        self.assertFalse(state["graphics"]["open"])
        code, _, _ = self.run_program("--keys", "1 wait:5 esc wait:1 esc", "--dump", self.scratch.file("e.json"))
        self.assertEqual(code, 0)
        self.assertEqual(read_json(self.scratch.file("e.json"))["LastKey"], 27)

    def test_stop_signals_still_write_the_outputs(self):
        import signal
        import subprocess
        import time
        for sig, expected in ((signal.SIGTERM, 143), (signal.SIGINT, 130)):
            with self.subTest(signal=sig):
                dump, shot = self.scratch.file(f"{sig}.json"), self.scratch.file(f"{sig}.png")
                replay = self.scratch.file(f"{sig}.replay")
                process = subprocess.Popen([BINARY, "--headless", "--seed", "4", "--keys", "1 wait:50 9",
                                            "--dump", dump, "--screenshot", shot, "--save-replay", replay],
                                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
                time.sleep(1.0)
                process.send_signal(sig)
                self.assertEqual(process.wait(timeout=20), expected)
                state = read_json(dump)
                self.assertGreater(state["frames"], 50)
                self.assertTrue(state["graphics"]["open"])
                self.assertEqual(read_png(shot)[:2], (320, 200))
                self.assertFalse([f for f in os.listdir(self.scratch.path) if ".tmp-" in f])
                # The stop came inside a pass, at one of its pauses: the replay ends there too.
                again = self.scratch.file(f"{sig}-again.json")
                code, _, err = self.run_program("--replay", replay, "--dump", again)
                self.assertEqual(code, 0, err)
                with open(dump, "rb") as f, open(again, "rb") as g:
                    self.assertEqual(g.read(), f.read())

    def test_help_lists_the_options(self):
        code, out, _ = run(BINARY, "--help")
        self.assertEqual(code, 0)
        for option in ("--headless", "--seed N", "--keys SCRIPT", "--frames N", "--screenshot FILE",
                       "--text FILE", "--dump FILE", "--save-replay FILE", "--replay FILE",
                       "--save-state FILE", "--load-state FILE", "F5", "F9", "F2", "F3", "F4", "F6"):
            self.assertIn(option, out)
        for parser_word in ("TEXT", "INT", "Excludes"):
            self.assertNotIn(parser_word, out)
        self.assertLessEqual(max(len(line) for line in out.splitlines()), 100)

    def outputs_of(self, name, *args):
        """Runs the program and gives the bytes of its dump, screenshot and replay."""
        files = {kind: self.scratch.file(f"{name}.{kind}") for kind in ("json", "png", "replay")}
        code, _, err = self.run_program(*args, "--dump", files["json"], "--screenshot", files["png"],
                                        "--save-replay", files["replay"])
        self.assertEqual(code, 0, err)
        result = {}
        for kind, path in files.items():
            with open(path, "rb") as f:
                result[kind] = f.read()
        return result, files["replay"]

    def test_a_saved_replay_plays_back_to_the_same_state(self):
        # Keys at the title, in a pause, several within a frame, a new world in the other
        # mode, and an end by --frames in the middle of it.
        keys = ("x 1 wait:40 right right K wait:7 space wait:3 q 4 wait:12 0 M wait:30 esc "
                "wait:2 z 2 wait:25 left 7 wait:9 space wait:1 space")
        first, replay = self.outputs_of("first", "--seed", "2026", "--keys", keys, "--frames", "160")
        text = first["replay"].decode()
        self.assertTrue(text.startswith("zotlings replay 1\n"), text)
        self.assertIn("\nseed 2026\n", text)
        self.assertIn(" right right K\n", text)
        self.assertRegex(text, r"\nend 160\.[0-9]+\n$")

        again, _ = self.outputs_of("again", "--replay", replay)
        self.assertEqual(again, first, "the replay gives the same dump, screen and replay")
        twice, _ = self.outputs_of("twice", "--replay", replay)
        self.assertEqual(twice, first)

    def test_a_run_that_ends_at_a_frame_gone_to_replays_to_that_frame(self):
        # Gone back with nothing left to type, the run ends at the frame boundary gone to:
        # its replay ends there too, not a step of the frame before it.
        cases = [
            ("goto", "1 wait:60 right wait:40 goto:50", 50),
            ("back", "1 wait:60 back:25", 35),
            ("branch", "1 wait:80 goto:30 left wait:20 back:5", 45),
        ]
        for name, keys, frame in cases:
            with self.subTest(keys=keys):
                first, replay = self.outputs_of(name, "--seed", "2026", "--keys", keys)
                self.assertEqual(read_json(self.scratch.file(f"{name}.json"))["frames"], frame)
                again, _ = self.outputs_of(f"{name}-again", "--replay", replay)
                self.assertEqual(again, first, "the replay gives the same dump, screen and replay")

    def test_an_edited_replay_without_an_end_runs_on_as_the_program_does(self):
        path = self.scratch.file("edited.replay")
        with open(path, "w") as f:
            f.write("# typed by hand\nzotlings replay 1\nseed 7\n0.1 1\n20.1 right\n30.1 esc\n31.1 esc\n")
        code, _, err = self.run_program("--replay", path, "--dump", self.scratch.file("d.json"))
        self.assertEqual(code, 0, err)
        state = read_json(self.scratch.file("d.json"))
        self.assertEqual(state["frames"], 30)  # at the title the last Escape comes at once
        self.assertFalse(state["graphics"]["open"])

    def test_a_replay_cut_before_its_end_line_ends_a_frame_after_its_last_key(self):
        # Frames that go on after the last key could end only by a stop from outside, whose
        # end line the cut took away; a run that ended by itself ends at the same frame.
        for name, keys, frames in [("cut", "1 wait:50 right", 100),
                                   ("a rule change last", "1 wait:20 rule:MealSatiety=60 wait:5", 40)]:
            with self.subTest(name):
                whole = self.scratch.file("whole.replay")
                code, _, err = self.run_program("--seed", "5", "--keys", keys, "--frames", str(frames),
                                                "--save-replay", whole)
                self.assertEqual(code, 0, err)
                with open(whole) as f:
                    lines = f.read().splitlines(keepends=True)
                self.assertTrue(lines[-1].startswith("end "), lines)
                cut = self.scratch.file("cut.replay")
                with open(cut, "w") as f:
                    f.writelines(lines[:-1])
                last = max(int(line.split(".")[0]) for line in lines[:-1] if line[0].isdigit())
                dump = self.scratch.file("cut.json")
                code, _, err = self.run_program("--replay", cut, "--dump", dump)
                self.assertEqual(code, 0, err)
                self.assertEqual(read_json(dump)["frames"], last + 1)

    def test_too_little_memory_before_the_run_is_answered_with_203(self):
        # Under an address-space limit (ulimit -v) from where the program runs down a
        # megabyte, through the statics made before main: each run runs, or answers 203 in a
        # line, or never starts (the loader cannot map a library); never std::terminate.
        args = ["--headless", "--seed", "5", "--keys", "1", "--frames", "300"]

        def run_limited(kib):
            def limit():
                resource.setrlimit(resource.RLIMIT_AS, (kib * 1024, kib * 1024))
            try:
                done = subprocess.run([BINARY, *args], capture_output=True, timeout=60,
                                      stdin=subprocess.DEVNULL, preexec_fn=limit)
            except OSError:
                return None, ""  # too little even to start it
            return done.returncode, done.stderr.decode("utf-8", "replace")

        code, err = run_limited(1 << 20)
        if code != 0 and "Sanitizer" in err:
            self.skipTest("the sanitizers' shadow memory needs more address space than any limit")
        low, high = 1024, 1 << 20  # the program does not run at low and runs at high
        while high - low > 16:
            middle = (low + high) // 2
            low, high = (low, middle) if run_limited(middle)[0] == 0 else (middle, high)
        answers = set()
        for kib in range(high, high - 1024, -16):
            code, err = run_limited(kib)
            with self.subTest(kib=kib):
                self.assertNotIn("terminate called", err)
                self.assertIn(code, (None, 0, 127, 203), err)
                if code == 203:
                    self.assertRegex(err, r"^zotlings: Runtime error 203 at [0-9A-F]{4}:[0-9A-F]{4}\.\n$")
                answers.add(code)
        self.assertIn(203, answers)

    def test_bad_replays_are_refused_before_anything_runs(self):
        malformed = self.scratch.file("bad.replay")
        with open(malformed, "w") as f:
            f.write("zotlings replay 1\nseed 1\n3.1 escape\n")
        good = self.scratch.file("good.replay")
        with open(good, "w") as f:
            f.write("zotlings replay 1\nseed 1\n")
        dump = self.scratch.file("d.json")
        cases = [
            (["--replay", malformed], f"zotlings: --replay {malformed}: line 3: 'escape' is not a key"),
            (["--replay", self.scratch.file("none")], "zotlings: --replay "),
            (["--replay", self.scratch.path], "zotlings: --replay "),
            (["--replay", good, "--keys", "1"], "zotlings: --keys excludes --replay"),
            (["--replay", good, "--seed", "3"], "zotlings: --seed excludes --replay"),
            (["--save-replay", os.path.join(self.scratch.path, "no", "r.replay")], "zotlings: cannot write"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = self.run_program(*args, "--dump", dump)
                self.assertEqual(code, 2)
                self.assertTrue(err.startswith(message), err)
                self.assertEqual(len(err.strip().splitlines()), 2 if "excludes" in message else 1, err)
                self.assertFalse(os.path.exists(dump))


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
