"""Saved states end to end: a run saved and loaded goes on exactly as one run that never stopped."""
import json
import os
import re
import shutil
import sys
import unittest

from damaged_states import write_cases
from support import (STATE_KEYWORD, ProgramTestCase, png_chunks, read_json, read_png, read_state,
                     temporary_files, write_png_chunks, write_state)


# The most text a state chunk may hold: what the PNG reader takes for its keyword.
MOST_TEXT = (16 << 20) - 17


def damaged_state_chunk(source, path):
    """Writes a copy of a state file whose compressed state has bytes changed in its middle."""
    chunks = []
    for kind, body in png_chunks(source):
        if kind == b"zTXt" and body.startswith(STATE_KEYWORD + b"\0"):
            middle = (len(STATE_KEYWORD) + 2 + len(body)) // 2
            body = body[:middle] + bytes(8) + body[middle + 8:]
        chunks.append((kind, body))
    write_png_chunks(path, chunks)
    return path


class StatesTest(ProgramTestCase):
    # Each case: the keys of one run to `frames`, split at the frame boundary `at` into the
    # keys before it and the keys after it, whose waits count from `at` on.
    CASES = [
        ("keys before and after the save", 21, "1 wait:100 right wait:100 5 wait:1 0 wait:40 M",
         150, "1 wait:100 right", "wait:50 5 wait:1 0 wait:40 M", 400),
        ("high resolution", 7, "2 wait:80 K wait:200 M", 120, "2 wait:80 K", "wait:160 M", 450),
        ("a second world after Escape", 12, "1 wait:100 esc wait:1 2 wait:100 right wait:100 left",
         300, "1 wait:100 esc wait:1 2 wait:100 right", "wait:1 left", 420),
        ("a second world after Escape, 256 colours", 12,
         "2 wait:100 esc wait:1 1 wait:100 right wait:100 left",
         300, "2 wait:100 esc wait:1 1 wait:100 right", "wait:1 left", 420),
        ("keys waiting in the buffer and a held scan code", 5, "1 wait:100 space wait:9 right y z",
         101, "1 wait:100 space wait:9 right y z", "", 300),
        ("keys waiting in the buffer, high resolution", 5, "2 wait:100 space wait:9 right y z",
         101, "2 wait:100 space wait:9 right y z", "", 300),
        ("keys due at the very frame of the save", 8, "1 wait:60 right", 60, "1", "right", 260),
    ]

    def test_a_loaded_state_goes_on_as_if_the_run_never_stopped(self):
        for name, seed, keys, at, before, after, frames in self.CASES:
            with self.subTest(name):
                whole = self.outputs("whole", "--seed", str(seed), "--keys", keys, "--frames", str(frames))
                state = self.scratch.file("s.state.png")
                code, _, err = self.run_program("--seed", str(seed), "--keys", before, "--frames", str(at),
                                                "--save-state", state)
                self.assertEqual(code, 0, err)
                self.assertEqual(read_state(state)[1]["frames"], at)
                resumed = self.outputs("resumed", "--load-state", state, "--keys", after,
                                       "--frames", str(frames))
                self.assertTrue(whole[0] == resumed[0], "the dumps differ")
                self.assertTrue(whole[1] == resumed[1], "the screenshots differ")

    def test_a_loaded_world_saved_again_goes_on_the_same(self):
        whole = self.outputs("whole", "--seed", "8", "--keys", "1 wait:100 right", "--frames", "300")
        first, second = self.scratch.file("first.state.png"), self.scratch.file("second.state.png")
        self.run_program("--seed", "8", "--keys", "1", "--frames", "50", "--save-state", first)
        code, _, err = self.run_program("--load-state", first, "--keys", "wait:50 right", "--frames", "170",
                                        "--save-state", second)
        self.assertEqual(code, 0, err)
        self.assertEqual(whole, self.outputs("resumed", "--load-state", second, "--frames", "300"))

    def test_escape_in_a_loaded_world_leaves_to_the_title(self):
        state, text = self.scratch.file("s.state.png"), self.scratch.file("title.txt")
        self.run_program("--seed", "6", "--keys", "2", "--frames", "20", "--save-state", state)
        code, _, err = self.run_program("--load-state", state, "--keys", "wait:5 esc", "--text", text)
        self.assertEqual(code, 0, err)  # the title waits for a key that never comes
        with open(text, encoding="utf-8") as f:
            self.assertIn("ZOTLINGS", f.read())

    def test_keys_waiting_at_the_save_are_kept(self):
        state = self.scratch.file("s.state.png")
        code, _, err = self.run_program("--seed", "5", "--keys", "1 wait:100 space wait:9 right y z",
                                        "--frames", "101", "--save-state", state)
        self.assertEqual(code, 0, err)
        keyboard = read_state(state)[1]["keyboard"]
        self.assertEqual(keyboard, {"waiting": ["y", "z"], "heldScanCode": 77})

    def test_a_state_is_a_picture_of_the_world(self):
        state, screenshot = self.scratch.file("s.state.png"), self.scratch.file("s.png")
        code, _, err = self.run_program("--seed", "9", "--keys", "1", "--frames", "80",
                                        "--save-state", state, "--screenshot", screenshot)
        self.assertEqual(code, 0, err)
        self.assertEqual(read_png(state), read_png(screenshot))

    def test_a_replay_of_a_loaded_run_replays_to_the_same_dump(self):
        for mode in ("1", "2"):
            with self.subTest(mode=mode):
                state = self.scratch.file(f"s{mode}.state.png")
                self.run_program("--seed", "4", "--keys", f"{mode} wait:30 right", "--frames", "60",
                                 "--save-state", state)
                replay = self.scratch.file(f"r{mode}.replay")
                first = self.outputs("first", "--load-state", state, "--keys", "wait:20 left wait:5 0",
                                     "--frames", "200", "--save-replay", replay)
                with open(replay) as f:
                    self.assertIn(f"state {read_state(state)[0].split()[-1]} {state}\n", f.read())
                again = self.outputs("again", "--replay", replay)
                self.assertTrue(first == again)
        other = self.scratch.file("other.state.png")
        self.run_program("--seed", "3", "--keys", "1", "--frames", "5", "--save-state", other)
        shutil.copy(other, state)
        code, _, err = self.run_program("--replay", replay)
        self.assertEqual(code, 2)
        self.assertIn("is not the state it starts from", err)

    def test_a_run_that_leaves_its_world_has_no_state_to_save(self):
        state = self.scratch.file("s.state.png")
        code, _, err = self.run_program("--seed", "4", "--keys", "1 wait:20 esc wait:1 esc",
                                        "--save-state", state)
        self.assertEqual(code, 3)
        self.assertIn("did not end inside a world", err)
        self.assertFalse(os.path.exists(state))

    def test_bad_state_files_are_refused_before_anything_runs(self):
        good = self.scratch.file("good.state.png")
        code, _, err = self.run_program("--seed", "2", "--keys", "2", "--frames", "40", "--save-state", good)
        self.assertEqual(code, 0, err)
        header, state = read_state(good)
        _, _, _, _, rows = read_png(good)
        pixels = [p for row in rows for p in row]

        def changed(edit):
            copy = read_state(good)[1]
            edit(copy)
            return copy

        def file(name, data):
            path = self.scratch.file(name)
            with open(path, "wb") as f:
                f.write(data)
            return path

        with open(good, "rb") as f:
            good_bytes = f.read()
        text = json.dumps(state, separators=(",", ":"))
        self.assertIn('"frames":40,', text)
        deep = text.replace('"frames":40,', '"frames":' + "[" * 200000 + "]" * 200000 + ",", 1)
        screenshot = self.scratch.file("plain.png")
        self.run_program("--seed", "2", "--keys", "2", "--frames", "1", "--screenshot", screenshot)
        cases = [
            ("not a PNG", file("text.png", b"zotlings state 1\n{}"), "not a PNG file"),
            ("truncated", file("cut.png", good_bytes[:len(good_bytes) // 2]), "truncated"),
            ("a chunk claiming more than the file holds",
             file("long.png", good_bytes[:33] + b"\x7f\xff\xff\xff" + good_bytes[37:]), "damaged"),
            ("no state chunk", screenshot, "no \"Zotlings state\" chunk"),
            ("a bad checksum", {"header": header[:-8] + "00000000"}, "a bad checksum"),
            ("an unknown version", {"header": header.replace("state 1", "state 7")}, "version 7"),
            ("a screen not the mode's size",
             {"state": changed(lambda s: s["graphics"].update(width=320))}, "not the mode's 320 x 480"),
            ("a count outside 0 to 500",
             {"state": changed(lambda s: s["program"].update(ZotlingCount=501))}, "ZotlingCount"),
            ("a watched slot outside the table",
             {"state": changed(lambda s: s["program"].update(WatchedZotling=-1))}, "WatchedZotling"),
            ("a cursor outside the table",
             {"state": changed(lambda s: s["program"].update(MateIndex=600))}, "MateIndex"),
            ("a speed that no key sets",
             {"state": changed(lambda s: s["program"].update(TickDelay=-5))},
             "TickDelay is not a whole number from 0 to 9"),
            ("a colour outside the mode", {"pixels": [16] + pixels[1:]}, "outside the mode's 16"),
            ("a slot field outside 16 bits",
             {"state": changed(lambda s: s["program"]["slots"]["Sight"].__setitem__(3, 40000))}, "Sight"),
            ("more frames than 2^62",
             {"state": changed(lambda s: s.update(frames=2**62 + 1))},
             "frames is not a whole number from 0 to 4611686018427387904"),
            ("a palette level outside 0 to 63",
             {"state": changed(lambda s: s["graphics"]["palette"][5].__setitem__(0, 64))}, "palette"),
            ("a state larger than a state can be",
             {"state": changed(lambda s: s["graphics"].update(driverFileName="x" * MOST_TEXT))},
             f"the state is larger than a state can be: more than {MOST_TEXT} bytes of text"),
            ("a damaged state chunk", damaged_state_chunk(good, self.scratch.file("chunk.png")),
             "a damaged state: its chunk cannot be decompressed"),
            ("arrays nested 200,000 deep", {"text": deep}, "arrays and objects nested more than 4 deep"),
            ("a key twice", {"text": text.replace('"frames":40,', '"frames":40,"frames":41,', 1)},
             "frames is given twice"),
            ("a version of 2^64", {"version": str(2**64)},
             f"a state of version {2**64}, which this program (version 2) cannot read"),
            ("a variable of 2^64 - 1, which wraps to -1",
             {"state": changed(lambda s: s["program"].update(ScanRound=2**64 - 1))},
             "ScanRound is not a whole number from -32768 to 32767"),
            ("a long token that is no key",
             {"state": changed(lambda s: s["keyboard"].update(waiting=["x" * 1000]))},
             '"xxxxxxxxxx'),
            ("no such file", self.scratch.file("none.png"), "no such file"),
            ("a folder", self.scratch.path, "not a file"),
        ]
        dump = self.scratch.file("d.json")
        for name, source, message in cases:
            with self.subTest(name):
                path = source
                if isinstance(source, dict):
                    path = self.scratch.file(name.replace(" ", "-") + ".png")
                    write_state(good, path, **source)
                code, _, err = self.run_program("--load-state", path, "--dump", dump)
                self.assertEqual(code, 2, err)
                self.assertTrue(err.startswith(f"zotlings: --load-state {path}: "), err)
                self.assertIn(message, err)
                self.assertEqual(len(err.strip().splitlines()), 1, err)
                self.assertLess(len(err), 300, "the message quotes the state's text whole")
                self.assertFalse(os.path.exists(dump))

    def test_the_table_of_damaged_and_oversized_states_is_refused_with_its_reasons(self):
        # The web page's test answers the same table with the same words.
        good = self.scratch.file("good.state.png")
        code, _, err = self.run_program("--seed", "4", "--keys", "2", "--frames", "50", "--save-state", good)
        self.assertEqual(code, 0, err)
        for name, path, reason in write_cases(good, self.scratch.path):
            with self.subTest(name):
                dump = path + ".json"
                code, _, err = self.run_program("--load-state", path, "--frames", "60", "--dump", dump)
                self.assertEqual((code, err), (2, f"zotlings: --load-state {path}: {reason}\n"))
                self.assertFalse(os.path.exists(dump))

    def test_any_16_bit_slot_value_is_accepted(self):
        good = self.scratch.file("good.state.png")
        self.run_program("--seed", "2", "--keys", "1", "--frames", "10", "--save-state", good)
        state = read_state(good)[1]
        slots = state["program"]["slots"]
        slots["PosX"][0], slots["Sight"][1], slots["Satiety"][2] = -32768, 32767, -32768
        edited = self.scratch.file("edited.state.png")
        write_state(good, edited, state=state)
        code, _, err = self.run_program("--load-state", edited, "--frames", "12")
        self.assertEqual(code, 0, err)

    def test_a_state_of_any_frame_count_goes_on(self):
        good = self.scratch.file("good.state.png")
        self.run_program("--seed", "2", "--keys", "1", "--frames", "10", "--save-state", good)
        state = read_state(good)[1]
        for frames in (2**62, 2**62 - 1, 10**9):
            with self.subTest(frames=frames):
                state["frames"] = frames
                edited = self.scratch.file("late.state.png")
                write_state(good, edited, state=state)
                dump = self.scratch.file("late.json")
                code, _, err = self.run_program("--load-state", edited, "--keys", "wait:5 esc",
                                                "--dump", dump)
                self.assertEqual(code, 0, err)
                self.assertEqual(read_json(dump)["frames"], frames + 6)

    def test_the_charts_of_a_state_of_the_most_frames_label_the_frames_played(self):
        # 2^62 frames, the most a state holds: frames times a tick or a column overflow a
        # 64-bit count unless worked out wider, and the sanitizer build stops on that.
        good = self.scratch.file("good.state.png")
        self.run_program("--seed", "2", "--keys", "1", "--frames", "10", "--save-state", good)
        state = read_state(good)[1]
        state["frames"] = 2**62
        late = self.scratch.file("late.state.png")
        write_state(good, late, state=state)
        files = {option: self.scratch.file("out-" + option.strip("-") + extension)
                 for option, extension in [("--plot", ".svg"), ("--dynasties", ".svg"),
                                           ("--stats", ".csv"), ("--lineage", ".csv"),
                                           ("--zotlings", ".csv"), ("--dump", ".json"),
                                           ("--record", ".gif"), ("--screenshot", ".png"),
                                           ("--text", ".txt"), ("--save-replay", ".replay")]}
        code, _, err = self.run_program("--load-state", late, "--keys", "wait:40 back:10 wait:5 esc",
                                        *[word for pair in files.items() for word in pair])
        self.assertEqual(code, 0, err)
        last = read_json(files["--dump"])["frames"]
        self.assertGreater(last, 2**62)
        for chart in ("--plot", "--dynasties"):
            with self.subTest(chart), open(files[chart], encoding="utf-8") as f:
                labels = [int(label) for label in
                          re.findall(r'text-anchor="middle">(-?\d+)</text>', f.read())]
                self.assertEqual(len(labels), 5, labels)
                self.assertEqual(labels, sorted(labels))
                self.assertTrue(2**62 <= labels[0] and labels[-1] <= last, labels)


    def test_a_state_that_could_not_be_loaded_is_not_saved(self):
        # A state at the most text a state may hold, with keys waiting that it writes longer
        # (" " as "space"): saved again as it is, it would hold more.
        good = self.scratch.file("good.state.png")
        code, _, err = self.run_program("--seed", "2", "--keys", "1", "--frames", "10",
                                        "--save-state", good)
        self.assertEqual(code, 0, err)
        header, state = read_state(good)
        state["keyboard"]["waiting"] = [" "] * 15
        text = len(header) + 1 + len(json.dumps(state, separators=(",", ":")))
        state["graphics"]["driverFileName"] += "x" * (MOST_TEXT - text)
        full = self.scratch.file("full.state.png")
        write_state(good, full, state=state)
        again = self.scratch.file("again.state.png")
        code, _, err = self.run_program("--load-state", full, "--frames", "10", "--save-state", again)
        self.assertEqual(code, 3, err)
        self.assertEqual(err, f"zotlings: cannot write {again}: the state is larger than a state "
                              f"can be: {MOST_TEXT + 15 * 4} bytes of text, at most {MOST_TEXT}\n")
        self.assertFalse(os.path.exists(again))
        self.assertEqual(temporary_files(self.scratch.path), [])


if __name__ == "__main__":
    ProgramTestCase.binary = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
