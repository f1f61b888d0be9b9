"""Batches that change a rule during their runs (--rule-from): the original value's rows are
the plain batch's, the other's are the program's own run with the change in its key script,
the change comes at its frame whatever the keys do, the tables get a column for it, the
report draws its frame, and bad options are refused."""
import csv
import sys
import unittest

from support import ProgramTestCase, run

BINARY = None

# (keys after the mode's, the change's frame, the keys of the session's last branch up to it
# when the keys go back over it, the keys from it on): each frame's figures up to the change
# are the world's without it, and from it on those of the world saved there and loaded with
# the rule. Waits alone; going back to before the frame, and over it when the run had reached
# it; going to a frame before it and typing a key there, which drops the kept future and the
# change with it; a pause, which ends a wait at once; the title, whose key wait does too; and
# a new world after the change, which keeps the rules.
KEYS_AND_FRAMES = [
    ("wait:100 right wait:100 5 wait:10 0", 150, None, "wait:50 5 wait:10 0"),
    ("wait:100 back:50 wait:100", 120, None, ""),
    ("wait:150 right wait:50 back:150 wait:100", 120, None, "wait:30 right"),
    ("wait:300 goto:100 right wait:100", 200, "wait:100 right", ""),
    ("space wait:100 x wait:200", 50, None, ""),
    ("wait:100 esc wait:100 2", 150, None, ""),
    ("wait:30 esc wait:100 2 wait:100 esc wait:10 1", 80, None, "wait:51 esc wait:10 1"),
]


def read_rows(path, dropped=()):
    with open(path, newline="") as f:
        return [{k: v for k, v in row.items() if k not in dropped} for row in csv.DictReader(f)]


class BatchRuleFromTest(ProgramTestCase):
    timeout = 300

    def batch(self, out, *args):
        code, _, err = run(BINARY, "batch", "--seeds", "1-5", "--frames", "1500", "--jobs", "4",
                           "--out", self.scratch.file(out), *args, timeout=300)
        self.assertEqual(code, 0, err)
        return self.scratch.file(out)

    def test_the_original_value_gives_the_plain_batchs_rows(self):
        column = "MealSatiety_from_600"
        for n, keys in enumerate(([], ["--keys", "wait:400 right wait:400 5 wait:10 0"])):
            with self.subTest(keys=keys):
                plain = self.batch(f"plain{n}", "--mode", "1,2", *keys)
                changed = self.batch(f"changed{n}", "--mode", "1,2", "--rule-from",
                                     "600:MealSatiety=35,60", *keys)
                rows = read_rows(f"{changed}/runs.csv", ("seconds",))
                self.assertEqual([r[column] for r in rows[:2]], ["35", "35"])
                original = [{k: v for k, v in r.items() if k != column} for r in rows
                            if r[column] == "35"]
                self.assertEqual(original, read_rows(f"{plain}/runs.csv", ("seconds",)))
                samples = read_rows(f"{changed}/population.csv")
                self.assertEqual([{k: v for k, v in r.items() if k != column} for r in samples
                                  if r[column] == "35"], read_rows(f"{plain}/population.csv"))
                self.assertNotEqual(original, [{k: v for k, v in r.items() if k != column}
                                               for r in rows if r[column] == "60"])
                with open(f"{changed}/report.svg") as f:
                    self.assertIn("MealSatiety from frame 600", f.read())

    def test_a_changed_run_is_the_programs_run_with_the_change_in_its_keys(self):
        changed = self.batch("changed", "--mode", "2", "--rule", "FoodColumns=460,640",
                             "--rule-from", "300:FoodProbes=90")
        stats = self.scratch.file("one.csv")
        code, _, err = run(BINARY, "--headless", "--seed", "3", "--keys",
                           "2 wait:300 rule:FoodProbes=90", "--frames", "1500",
                           "--rule", "FoodColumns=640", "--stats", stats)
        self.assertEqual(code, 0, err)
        final = read_rows(stats)[-1]
        row = next(r for r in read_rows(f"{changed}/runs.csv")
                   if r["seed"] == "3" and r["FoodColumns"] == "640")
        self.assertEqual(row["FoodProbes_from_300"], "90")
        self.assertEqual((row["final_population"], row["final_food"]),
                         (final["population"], final["food"]))

    def test_the_change_comes_at_its_frame_whatever_the_keys_do(self):
        seed, frames, setting = "7", "400", "HungerPerPass=3"
        for n, (keys, frame, before, after) in enumerate(KEYS_AND_FRAMES):
            with self.subTest(keys=keys, frame=frame):
                state, stats = self.scratch.file("at.state.png"), self.scratch.file("at.csv")
                self.outputs("before", "--seed", seed, "--keys", f"1 {before or keys}",
                             "--frames", str(frame), "--save-state", state, "--stats", stats)
                figures = read_rows(stats)
                loaded = self.outputs("loaded", "--load-state", state, "--rule", setting,
                                      "--keys", after, "--frames", frames, "--stats", stats)
                figures += read_rows(stats)
                self.assertEqual(len(figures), int(frames))

                changed = self.outputs("changed", "--seed", seed, "--keys", f"1 {keys}",
                                       "--rule-from", f"{frame}:{setting}", "--frames", frames,
                                       "--stats", stats)
                self.assertEqual(changed, loaded)
                self.assertEqual(read_rows(stats), figures)

                out = self.scratch.file(f"batch{n}")
                code, _, err = run(BINARY, "batch", "--mode", "1", "--seeds", seed, "--frames",
                                   frames, "--every", "1", "--keys", keys, "--rule-from",
                                   f"{frame}:{setting}", "--out", out, timeout=self.timeout)
                self.assertEqual(code, 0, err)
                [row] = read_rows(f"{out}/runs.csv")
                self.assertEqual((row[f"HungerPerPass_from_{frame}"], row["final_food"]),
                                 ("3", figures[-1]["food"]))
                self.assertEqual([(r["frame"], r["population"])
                                  for r in read_rows(f"{out}/population.csv")],
                                 [(f["frame"], f["population"]) for f in figures])

    def test_bad_rule_changes_are_refused_with_code_2(self):
        cases = [
            (["--rule-from", "1500:MealSatiety=60"],
             "--rule-from: frame 1500 is not before the runs' end: 0 to 1499"),
            (["--rule-from", "MealSatiety=60"], "--rule-from: 'MealSatiety=60' is not FRAME:NAME=V1,V2,..."),
            (["--rule-from", "-1:MealSatiety=60"], "is not FRAME:NAME=V1,V2,..."),
            # Digits of any size name the frames' range; a leading zero is refused as the
            # whole-number options refuse it.
            (["--rule-from", "18446744073709551616:MealSatiety=60"],
             "--rule-from: frame 18446744073709551616 is not before the runs' end: 0 to 1499"),
            (["--rule-from", "05:MealSatiety=60"],
             "--rule-from: frame 05 is not before the runs' end: 0 to 1499"),
            (["--rule", "MealSatiety=60", "--rule", "MealSatiety=61"],
             "--rule: MealSatiety is given twice"),
            (["--rule-from", "600:Meal=60"], "--rule-from: no rule is called 'Meal'"),
            (["--rule-from", "600:MealSatiety=60,60"], "--rule-from: MealSatiety: 60 is given twice"),
            (["--rule-from", "600:MealSatiety=-5"], "--rule-from: MealSatiety is 0 to 32767, not -5"),
            (["--rule-from", "600:MealSatiety=60", "--rule-from", "700:MealSatiety=70"],
             "--rule-from: MealSatiety is given twice"),
            (["--rule-from", "600:MealSatiety=60", "--rule-from", "700:FoodProbes=70"],
             "--rule-from: one rule changes during a batch's runs, not MealSatiety and FoodProbes"),
            # The keys may not change a rule whose value names the runs.
            (["--rule-from", "600:MealSatiety=35,60", "--keys", "wait:100 rule:MealSatiety=50"],
             "--keys: rule:MealSatiety=50 changes MealSatiety, which --rule-from changes at "
             "frame 600: a run would not be played by the value it is named by"),
            (["--rule", "FoodColumns=460,640", "--keys", "rule:FoodColumns=300"],
             "--keys: rule:FoodColumns=300 changes FoodColumns, which the batch sweeps"),
            (["--swept", "FoodColumns", "--keys", "wait:5 right rule:FoodColumns=300"],
             "--keys: rule:FoodColumns=300 changes FoodColumns, which the batch sweeps"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = run(BINARY, "batch", "--mode", "1", "--seeds", "1", "--frames",
                                   "1500", "--out", self.scratch.file("bad"), *args)
                self.assertEqual(code, 2, err)
                self.assertIn(message, err)
                self.assertEqual(err.count("zotlings batch: "), 1, err)


if __name__ == "__main__":
    BINARY = ProgramTestCase.binary = sys.argv.pop(1)
    unittest.main()
