"""The world's rules end to end: a variant says so in every file, and replays and resumes exactly."""
import os
import sys
import unittest

from support import ProgramTestCase, read_state, write_state


class RulesTest(ProgramTestCase):
    def file(self, name, text):
        path = self.scratch.file(name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    # Each case: the seed, the keys typed (all before the save), the rules, the frame of the
    # save, the last frame.
    CASES = [
        ("food over the whole field", 3, "2 wait:50 right", ["FoodColumns=640"], 90, 400),
        ("richer meals, longer lives, 256 colours", 11, "1 wait:100 left",
         ["MealSatiety=60", "AgePerPass=0", "ChildAgeBase=400"], 120, 500),
        ("scarce scans and a small table", 7, "1", ["PreyScanOneIn=1", "MaxZotlings=20",
                                                    "FoodProbes=200", "ChildSightAbove=40"], 60, 300),
    ]

    def test_a_variant_replays_and_resumes_exactly(self):
        for name, seed, keys, rules, at, frames in self.CASES:
            with self.subTest(name):
                given = [a for rule in rules for a in ("--rule", rule)]
                replay = self.scratch.file("r.replay")
                world = ["--seed", str(seed), "--keys", keys]
                whole = self.outputs("whole", *world, *given, "--frames", str(frames),
                                     "--save-replay", replay)
                original = self.outputs("original", *world, "--frames", str(frames))
                self.assertNotEqual(whole[0], original[0], "the rules changed nothing")
                self.assertEqual(whole, self.outputs("replayed", "--replay", replay))
                state = self.scratch.file("s.state.png")
                code, _, err = self.run_program(*world, *given, "--frames", str(at), "--save-state", state)
                self.assertEqual(code, 0, err)
                header, saved = read_state(state)
                self.assertTrue(header.startswith("zotlings state 2 "), header)
                self.assertEqual(saved["rules"], {r.split("=")[0]: int(r.split("=")[1]) for r in rules})
                resumed = self.outputs("resumed", "--load-state", state, "--frames", str(frames))
                self.assertTrue(whole == resumed, "the resumed run differs")

    def test_going_back_in_a_variant_stays_in_the_variant(self):
        variant = ["--seed", "9", "--rule", "FoodColumns=640", "--rule", "HungerPerPass=2"]
        at_150 = self.outputs("at", *variant, "--keys", "2", "--frames", "150")
        back = self.outputs("back", *variant, "--keys", "2 wait:400 goto:150")
        self.assertEqual(at_150, back)

    def test_rules_files_and_the_command_line_agree(self):
        given = self.outputs("given", "--seed", "4", "--keys", "1", "--frames", "200",
                             "--rule", "StarveAt=-20", "--rule", "MealSatiety=50")
        files = [
            self.file("v.toml", "# a variant\nStarveAt = -20\nMealSatiety = 50\n"),
            self.file("v.json", '{"MealSatiety": 50, "StarveAt": -20}'),
            self.file("over.toml", "StarveAt = -20\nMealSatiety = 10\n"),
            # A byte-order mark, as some editors write, before either format.
            self.file("bom.json", '\ufeff{"MealSatiety": 50, "StarveAt": -20}'),
            self.file("bom.toml", "\ufeffStarveAt = -20\nMealSatiety = 50\n"),
        ]
        for path in files:
            with self.subTest(os.path.basename(path)):
                extra = ["--rule", "MealSatiety=50"] if "over" in path else []
                got = self.outputs("file", "--seed", "4", "--keys", "1", "--frames", "200",
                                   "--rules", path, *extra)
                self.assertEqual(got, given)
        self.assertIn(b'"rules": {"StarveAt": -20, "MealSatiety": 50}', given[0])

    def test_the_original_says_nothing_of_rules_and_a_state_keeps_its_own(self):
        state = self.scratch.file("o.state.png")
        dump = self.scratch.file("o.json")
        code, _, err = self.run_program("--seed", "2", "--keys", "2", "--frames", "40",
                                        "--rule", "FoodColumns=460", "--save-state", state, "--dump", dump)
        self.assertEqual(code, 0, err)
        header, saved = read_state(state)
        self.assertTrue(header.startswith("zotlings state 1 "), header)
        self.assertNotIn("rules", saved)
        with open(dump) as f:
            self.assertNotIn('"rules"', f.read())
        # Rules given over a loaded state apply from there on, and its next state holds them.
        again = self.scratch.file("v.state.png")
        code, _, err = self.run_program("--load-state", state, "--rule", "HungerPerPass=2",
                                        "--frames", "60", "--save-state", again, "--dump", dump)
        self.assertEqual(code, 0, err)
        self.assertEqual(read_state(again)[1]["rules"], {"HungerPerPass": 2})
        code, _, err = self.run_program("--load-state", again, "--frames", "61", "--dump", dump)
        with open(dump) as f:
            self.assertIn('"rules": {"HungerPerPass": 2}', f.read())

    def test_bad_rules_are_refused_in_one_line(self):
        replay = self.scratch.file("r.replay")
        code, _, err = self.run_program("--seed", "1", "--keys", "1", "--frames", "5",
                                        "--rule", "FoodProbes=9", "--save-replay", replay)
        self.assertEqual(code, 0, err)
        good = self.scratch.file("g.state.png")
        code, _, err = self.run_program("--seed", "2", "--keys", "2", "--frames", "20", "--save-state", good)
        self.assertEqual(code, 0, err)
        state = read_state(good)[1]
        too_many = self.scratch.file("many.state.png")
        write_state(good, too_many, state=dict(state, rules={"MaxZotlings": 900}), version="2")
        none = self.scratch.file("none.state.png")
        write_state(good, none, version="2")
        listed = self.scratch.file("listed.state.png")
        write_state(good, listed, state=dict(state, rules=["MaxZotlings", 100]), version="2")
        wrapping = self.scratch.file("wrapping.state.png")
        write_state(good, wrapping, state=dict(state, rules={"FoodScanBelow": 2**64 - 1}), version="2")
        deep = "[" * 100000 + "]" * 100000
        cases = [
            (["--rule", "Nope=1"], "--rule: no rule is called 'Nope'; the rules are HungerPerPass, "),
            (["--rule", "MaxZotlings=0"], "--rule: MaxZotlings is 1 to 500, not 0"),
            (["--rule", "FoodColumns"], "--rule: 'FoodColumns' is not NAME=VALUE"),
            (["--rule", "FoodColumns=wide"], "--rule: FoodColumns: 'wide' is not a whole number"),
            # The same words as a rules file's, for digits beyond any number type.
            (["--rule", "FoodScanBelow=18446744073709551616"],
             "--rule: FoodScanBelow is -32768 to 32767, not 18446744073709551616"),
            (["--keys", "1 rule:FoodScanBelow=-9223372036854775809"],
             "'rule:FoodScanBelow=-9223372036854775809': FoodScanBelow is -32768 to 32767, "
             "not -9223372036854775809"),
            (["--rule", "MealSatiety=60", "--rule", "MealSatiety=61"],
             "--rule: MealSatiety is given twice"),
            (["--rules", self.scratch.file("missing.toml")], "missing.toml: no such file"),
            (["--rules", self.file("bad.toml", "FoodColumns = 640\nFoodColumns 600\n")], "bad.toml: line 2: "),
            (["--rules", self.file("bad.json", '{"FoodColumns": }')], "bad.json: not a JSON object"),
            (["--rules", self.file("far.toml", "FoodColumns = 0\n")], "line 1: FoodColumns is 1 to 32767, not 0"),
            # Beyond 64 bits, which the TOML parser refuses itself: the range, as JSON's.
            (["--rules", self.file("wide.toml", "MealSatiety = 5\nFoodScanBelow = -18446744073709551616 # far\n")],
             "wide.toml: line 2: FoodScanBelow is -32768 to 32767, not -18446744073709551616"),
            (["--rules", self.file("deep.json", '{"FoodColumns": ' + deep + "}")],
             "deep.json: arrays and objects nested more than 1 deep"),
            (["--rules", self.file("deep-nope.json", '{"Nope": ' + deep + "}")],
             "deep-nope.json: arrays and objects nested more than 1 deep"),
            (["--rules", self.file("wraps.json", '{"FoodScanBelow": 18446744073709551615}')],
             "wraps.json: FoodScanBelow is -32768 to 32767, not 18446744073709551615"),
            (["--rules", self.file("sign.json", '{"FoodScanBelow": 9223372036854775808}')],
             "sign.json: FoodScanBelow is -32768 to 32767, not 9223372036854775808"),
            (["--rules", self.file("wide.json", '{"FoodScanBelow": 123456789012345678901234567890}')],
             "wide.json: FoodScanBelow is -32768 to 32767, not 123456789012345678901234567890"),
            (["--rules", self.file("twice.json", '{"FoodColumns": 600, "FoodColumns": 640}')],
             "twice.json: FoodColumns is given twice"),
            (["--replay", replay, "--rule", "FoodProbes=10"],
             "--rule FoodProbes=10: the replay was played by FoodProbes=9"),
            (["--load-state", too_many], "rules: MaxZotlings is 1 to 500, not 900"),
            (["--load-state", none], "a state of version 2 without its rules"),
            (["--load-state", listed], "rules: not a JSON object of NAME: VALUE"),
            (["--load-state", wrapping], "rules: FoodScanBelow is -32768 to 32767, not 18446744073709551615"),
        ]
        dump = self.scratch.file("d.json")
        for args, message in cases:
            with self.subTest(message):
                code, _, err = self.run_program(*args, "--dump", dump)
                self.assertEqual(code, 2, err)
                self.assertTrue(err.startswith("zotlings: "), err)
                self.assertIn(message, err)
                self.assertEqual(len(err.strip().splitlines()), 1, err)
                self.assertFalse(os.path.exists(dump))


if __name__ == "__main__":
    ProgramTestCase.binary = sys.argv.pop(1)
    unittest.main()
