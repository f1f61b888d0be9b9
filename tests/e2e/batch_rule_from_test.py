"""Batches that change a rule during their runs (--rule-from): the original value's rows are
the plain batch's, the other's are the program's own run with the change in its key script,
the tables get a column for it, the report draws its frame, and bad options are refused."""
import csv
import sys
import unittest

from support import Scratch, run

BINARY = None


def read_rows(path, dropped=()):
    with open(path, newline="") as f:
        return [{k: v for k, v in row.items() if k not in dropped} for row in csv.DictReader(f)]


class BatchRuleFromTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()

    def tearDown(self):
        self.scratch.cleanup()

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
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = run(BINARY, "batch", "--mode", "1", "--seeds", "1", "--frames",
                                   "1500", "--out", self.scratch.file("bad"), *args)
                self.assertEqual(code, 2, err)
                self.assertIn(message, err)
                self.assertEqual(err.count("zotlings batch: "), 1, err)


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
