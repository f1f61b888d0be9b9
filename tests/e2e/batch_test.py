"""Batches end to end: many seeded headless runs, their tables, report, resumption and merging."""
import csv
import io
import os
import re
import signal
import subprocess
import sys
import time
import unittest
import xml.etree.ElementTree as ET

from support import Scratch, read_json, run

BINARY = None
SVG = "{http://www.w3.org/2000/svg}"


def batch(*args, timeout=120):
    return run(BINARY, "batch", *args, timeout=timeout)


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def without_seconds(path):
    """runs.csv but for its run times, which no two batches share."""
    return [{k: v for k, v in row.items() if k != "seconds"} for row in read_rows(path)]


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def process_stat(pid):
    """(parent pid, state, start time) of a live process, or None once it is gone or a
    zombie."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None if fields[0] in "ZX" else (int(fields[1]), fields[0], fields[19])


def children_of(pid):
    """The live children of a process, each with its start time, which tells it from a
    later process of the same number."""
    children = []
    for entry in os.listdir("/proc"):
        stat = process_stat(entry) if entry.isdigit() else None
        if stat and stat[0] == pid:
            children.append((int(entry), stat[2]))
    return children


def still_alive(processes):
    return [(pid, start) for pid, start in processes
            if (stat := process_stat(pid)) and stat[2] == start]


class BatchTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()

    def tearDown(self):
        self.scratch.cleanup()

    def folder(self, name):
        return self.scratch.file(name)

    def assertSameTables(self, one, other):
        self.assertEqual(without_seconds(os.path.join(one, "runs.csv")),
                         without_seconds(os.path.join(other, "runs.csv")))
        for name in ("population.csv", "report.svg"):
            self.assertEqual(read_bytes(os.path.join(one, name)),
                             read_bytes(os.path.join(other, name)), name)

    def assertRowIsTheRun(self, row, samples, keys, frames, every, rules=()):
        """A row of runs.csv and its samples in population.csv are those of a single run of
        the program with the row's mode and seed, the batch's keys and the rules given."""
        mode, seed = row["mode"], row["seed"]
        stats, dump = self.folder("single.csv"), self.folder("single.json")
        code, _, err = run(BINARY, "--headless", "--seed", seed, "--keys", f"{mode} {keys}".strip(),
                           "--frames", str(frames), *rules, "--stats", stats, "--dump", dump)
        self.assertEqual(code, 0, err)
        rows = read_rows(stats)
        state = read_json(dump)
        population = [int(f["population"]) for f in rows]
        self.assertEqual(int(row["frames"]), state["frames"])
        self.assertEqual(int(row["final_population"]), state["ZotlingCount"])
        self.assertEqual(int(row["final_food"]), int(rows[-1]["food"]))
        for column in ("births", "deaths_hunger", "deaths_age", "deaths_fight", "deaths_field"):
            self.assertEqual(int(row[column]), sum(int(f[column]) for f in rows), column)
        self.assertEqual(int(row["peak_population"]), max(population))
        self.assertEqual(int(row["peak_frame"]), population.index(max(population)) + 1)
        extinct = population.index(0) + 1 if 0 in population else None
        self.assertEqual(row["extinct_frame"], str(extinct) if extinct else "")
        self.assertEqual(samples, [(f, population[f - 1]) for f in range(1, frames + 1)
                                   if f == 1 or f % every == 0])
        return state

    def test_rows_agree_with_single_runs_of_the_same_seeds(self):
        out = self.folder("out")
        code, _, err = batch("--mode", "1,2", "--seeds", "3-4,9", "--frames", "600",
                             "--keys", "wait:200 right", "--every", "50", "--out", out)
        self.assertEqual(code, 0, err)
        rows = {(row["mode"], row["seed"]): row for row in read_rows(os.path.join(out, "runs.csv"))}
        self.assertEqual(sorted(rows), [(m, s) for m in "12" for s in ("3", "4", "9")])
        samples = {}
        for row in read_rows(os.path.join(out, "population.csv")):
            samples.setdefault((row["mode"], row["seed"]), []).append(
                (int(row["frame"]), int(row["population"])))
        for (mode, seed), row in rows.items():
            with self.subTest(mode=mode, seed=seed):
                self.assertRowIsTheRun(row, samples[(mode, seed)], "wait:200 right", 600, 50)

    def test_a_sweep_crosses_its_values_with_every_seed_and_mode(self):
        out, rules = self.folder("out"), self.folder("rules.toml")
        with open(rules, "w") as f:
            f.write("MealSatiety = 50\nFoodColumns = 300\n")
        # The sweep's FoodColumns overrides the file's; its MealSatiety is every run's.
        code, _, err = batch("--mode", "1,2", "--seeds", "3-4", "--frames", "400", "--every", "50",
                             "--rules", rules, "--rule", "FoodColumns=640,100", "--out", out)
        self.assertEqual(code, 0, err)
        runs = read_rows(os.path.join(out, "runs.csv"))
        self.assertEqual(list(runs[0])[:4], ["seed", "mode", "FoodColumns", "frames"])
        self.assertEqual([(r["mode"], r["FoodColumns"], r["seed"]) for r in runs],
                         [(m, v, s) for m in "12" for v in ("100", "640") for s in "34"])
        samples = {}
        for row in read_rows(os.path.join(out, "population.csv")):
            self.assertEqual(list(row), ["mode", "seed", "FoodColumns", "frame", "population"])
            samples.setdefault((row["mode"], row["seed"], row["FoodColumns"]), []).append(
                (int(row["frame"]), int(row["population"])))
        food = {}
        for row in runs:
            with self.subTest(mode=row["mode"], seed=row["seed"], FoodColumns=row["FoodColumns"]):
                state = self.assertRowIsTheRun(
                    row, samples[(row["mode"], row["seed"], row["FoodColumns"])], "", 400, 50,
                    ("--rule", "MealSatiety=50", "--rule", f"FoodColumns={row['FoodColumns']}"))
                self.assertEqual(state["rules"]["MealSatiety"], 50)
                food[(row["mode"], row["seed"], row["FoodColumns"])] = row["final_food"]
        self.assertNotEqual(food[("2", "3", "100")], food[("2", "3", "640")])
        self.assertEqual(read_json(os.path.join(out, "batch.json")),
                         {"frames": 400, "keys": "", "every": 50, "rules": {"MealSatiety": 50},
                          "sweeps": ["FoodColumns"]})
        root = ET.parse(os.path.join(out, "report.svg")).getroot()
        texts = [t.text for t in root.iter(SVG + "text")]
        self.assertIn("Zotlings batch: 8 worlds of 400 frames, rules MealSatiety=50", texts)
        self.assertIn("Mode 2, 640 x 480: 4 worlds, seeds 3-4", texts)
        for legend in ("FoodColumns=100: 2 worlds", "FoodColumns=640: 2 worlds"):
            self.assertEqual(texts.count(legend), 2, legend)
        # A median line a variant in each mode's population panel.
        self.assertEqual(len(list(root.iter(SVG + "polygon"))), 4)

    def test_a_failed_run_is_named_and_the_others_finish(self):
        out = self.folder("out")
        # The run's figures cannot be written where a folder stands in their way.
        os.makedirs(os.path.join(out, "work", "mode1-seed4.csv"))
        args = ("--mode", "1", "--seeds", "2-6", "--frames", "300", "--jobs", "2", "--out", out)
        code, _, err = batch(*args)
        self.assertEqual(code, 4, err)
        self.assertIn("mode 1 seed 4 failed, exit code 2", err)
        self.assertIn(f"4 runs made, 0 already there, 1 failed, in {out}; the report is "
                      + os.path.join(out, "report.svg"), err)
        self.assertEqual([row["seed"] for row in read_rows(os.path.join(out, "runs.csv"))],
                         ["2", "3", "5", "6"])
        # Once the cause is gone, the same command does the failed run alone.
        os.rmdir(os.path.join(out, "work", "mode1-seed4.csv"))
        code, _, err = batch(*args)
        self.assertEqual(code, 0, err)
        self.assertIn("4 runs already finished", err)
        self.assertEqual(err.count("runs, 0 failed"), 1, err)
        self.assertTrue(err.endswith(f"1 run made, 4 already there, 0 failed, in {out}; the report "
                                     f"is {os.path.join(out, 'report.svg')}\n"), err)
        self.assertEqual([row["seed"] for row in read_rows(os.path.join(out, "runs.csv"))],
                         ["2", "3", "4", "5", "6"])

    # Each case: a batch of 8 runs, and two that make its halves. The runs of a sweep
    # are halved by variant, each half of one value as the lines of --print-commands are.
    RESUMED_CASES = [
        (("--mode", "1", "--seeds", "1-8", "--frames", "2500"),
         [("--mode", "1", "--seeds", "1-3", "--frames", "2500"),
          ("--mode", "1", "--seeds", "4-8", "--frames", "2500")]),
        (("--mode", "1", "--seeds", "1-4", "--frames", "2500", "--rule", "FoodColumns=100,300"),
         [("--mode", "1", "--seeds", "1-4", "--frames", "2500", "--rule", "FoodColumns=100",
           "--swept", "FoodColumns"),
          ("--mode", "1", "--seeds", "1-4", "--frames", "2500", "--rule", "FoodColumns=300",
           "--swept", "FoodColumns")]),
    ]

    def test_an_interrupted_batch_resumed_equals_one_never_stopped_and_halves_merge(self):
        for case, (batch_args, halves) in enumerate(self.RESUMED_CASES):
            with self.subTest(batch_args=batch_args):
                self.check_resumed_and_merged(str(case), batch_args, halves)

    def check_resumed_and_merged(self, case, batch_args, halves):
        args = (*batch_args, "--jobs", "2")
        whole, resumed = self.folder(case + "whole"), self.folder(case + "resumed")
        code, _, err = batch(*args, "--out", whole)
        self.assertEqual(code, 0, err)

        process = subprocess.Popen([BINARY, "batch", *args, "--out", resumed],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        runs = os.path.join(resumed, "runs")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and (
                not os.path.isdir(runs) or len(os.listdir(runs)) < 2):
            time.sleep(0.02)
        process.send_signal(signal.SIGINT)
        err = process.communicate(timeout=60)[1].decode()
        self.assertEqual(process.returncode, 130, err)
        self.assertIn("stopped", err)
        kept = sorted(os.listdir(runs))
        self.assertTrue(2 <= len(kept) < 8, kept)
        for name in kept:  # each whole
            read_json(os.path.join(runs, name))
        self.assertEqual(len(read_rows(os.path.join(resumed, "runs.csv"))), len(kept))
        self.assertEqual([name for name in os.listdir(os.path.join(resumed, "work"))], [])

        code, _, err = batch(*args, "--out", resumed)
        self.assertEqual(code, 0, err)
        self.assertIn(f"{len(kept)} runs already finished", err)
        self.assertSameTables(whole, resumed)

        # Halves made apart and merged give the whole.
        first, second = self.folder(case + "a"), self.folder(case + "b")
        merged = self.folder(case + "merged")
        for folder, half in ((first, halves[0]), (second, halves[1])):
            code, _, err = batch(*half, "--out", folder)
            self.assertEqual(code, 0, err)
        code, _, err = batch("--collect", first, second, "--out", merged)
        self.assertEqual(code, 0, err)
        self.assertSameTables(whole, merged)
        self.assertEqual(without_seconds(os.path.join(merged, "runs.csv")),
                         without_seconds(os.path.join(first, "runs.csv"))
                         + without_seconds(os.path.join(second, "runs.csv")))

    def test_a_batch_killed_takes_its_runs_with_it(self):
        # SIGKILL leaves the batch no time to stop its runs: they end with it all the same.
        process = subprocess.Popen([BINARY, "batch", "--mode", "1", "--seeds", "1-4",
                                    "--frames", "1000000000", "--jobs", "2",
                                    "--out", self.folder("out")],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        runs = []
        try:
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline and len(runs) < 2:
                time.sleep(0.02)
                runs = children_of(process.pid)
            self.assertEqual(len(runs), 2, runs)
            process.kill()
            process.wait(timeout=60)
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and still_alive(runs):
                time.sleep(0.05)
            self.assertEqual(still_alive(runs), [])
        finally:
            process.kill()
            process.wait()
            for pid, _ in still_alive(runs):
                os.kill(pid, signal.SIGKILL)

    def test_the_report_is_svg_with_its_texts(self):
        out = self.folder("out")
        code, _, err = batch("--mode", "2,1", "--seeds", "5-7", "--frames", "300",
                             "--keys", "wait:10 < &", "--out", out)
        self.assertEqual(code, 0, err)
        root = ET.parse(os.path.join(out, "report.svg")).getroot()
        self.assertEqual(root.tag, SVG + "svg")
        texts = [t.text for t in root.iter(SVG + "text")]
        self.assertIn("Zotlings batch: 6 worlds of 300 frames, keys 'wait:10 < &'", texts)
        for text in ("Mode 1, 320 x 200: 3 worlds, seeds 5-7", "Mode 2, 640 x 480: 3 worlds, seeds 5-7"):
            self.assertIn(text, texts)
        for title in ("Median population, quartiles shaded", "Worlds still alive", "Peak population"):
            self.assertEqual(texts.count(title), 2, title)
        self.assertIn("main-loop frame", texts)
        self.assertIn("100%", texts)
        self.assertEqual(len(list(root.iter(SVG + "polygon"))), 2)

    def test_printed_commands_each_make_their_run(self):
        rules = self.folder("rules.json")
        with open(rules, "w") as f:
            f.write('{"MealSatiety": 50}')
        keys = "wait:20 ' ; $ ` \" space"
        # Each case: the batch's own options, and the runs its lines make. A sweep's lines
        # carry the run's rules, the file's among them, each line one variant of the sweep.
        cases = [
            (("--mode", "1,2", "--seeds", "7,9"),
             ["mode1-seed7.json", "mode1-seed9.json", "mode2-seed7.json", "mode2-seed9.json"]),
            (("--mode", "2", "--seeds", "7", "--rules", rules, "--rule", "FoodColumns=640,100",
              "--rule", "StarveAt=-70,-90"),
             ["mode2-seed7-StarveAt=-70-FoodColumns=100.json",
              "mode2-seed7-StarveAt=-70-FoodColumns=640.json",
              "mode2-seed7-StarveAt=-90-FoodColumns=100.json",
              "mode2-seed7-StarveAt=-90-FoodColumns=640.json"]),
        ]
        for case, (options, made) in enumerate(cases):
            with self.subTest(options=options):
                out = self.folder(f"out{case} dir'; touch pwned; '")
                args = (*options, "--frames", "200", "--keys", keys)
                code, printed, err = batch(*args, "--print-commands", "--out", out)
                self.assertEqual(code, 0, err)
                lines = printed.splitlines()
                self.assertEqual(len(lines), len(made))
                self.assertFalse(os.path.exists(out))
                for line in lines:
                    if "--rules" in options:
                        self.assertNotIn("--rules", line)
                        self.assertIn(" --rule MealSatiety=50 ", line)
                    done = subprocess.run(["sh", "-c", line], cwd=self.scratch.path,
                                          capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
                    self.assertEqual(done.returncode, 0, done.stderr)
                self.assertFalse(os.path.exists(self.folder("pwned")))
                self.assertEqual(sorted(os.listdir(os.path.join(out, "runs"))), made)
                self.assertEqual(read_json(os.path.join(out, "batch.json"))["keys"], keys)
                self.assertEqual(len(read_rows(os.path.join(out, "runs.csv"))), len(made))
                # The lines make what the batch makes itself.
                itself = self.folder(f"itself{case}")
                code, _, err = batch(*args, "--out", itself)
                self.assertEqual(code, 0, err)
                self.assertSameTables(out, itself)

    def test_print_missing_prints_the_commands_of_the_runs_not_finished(self):
        out = self.folder("out")
        args = ("--mode", "1,2", "--seeds", "1-3", "--frames", "200", "--keys", "wait:5 ' x")
        code, _, err = batch("--mode", "1", "--seeds", "1,3", "--frames", "200",
                             "--keys", "wait:5 ' x", "--out", out)
        self.assertEqual(code, 0, err)
        code, every, err = batch(*args, "--out", out, "--print-commands")
        self.assertEqual(code, 0, err)
        code, missing, err = batch(*args, "--out", out, "--print-missing")
        self.assertEqual(code, 0, err)
        self.assertIn("2 runs already finished in " + out, err)
        self.assertEqual(missing.splitlines(), [line for line in every.splitlines()
                                                if not re.search(r"--mode 1 --seeds [13] ", line)])
        self.assertEqual(len(missing.splitlines()), 4)
        # In a folder not made yet, every run is missing; the folder is made for them.
        fresh = self.folder("fresh")
        code, printed, err = batch(*args, "--out", fresh, "--print-missing")
        self.assertEqual((code, printed), (0, every.replace(out, fresh)), err)
        self.assertEqual(read_json(os.path.join(fresh, "batch.json"))["keys"], "wait:5 ' x")

    def test_a_line_feed_never_breaks_a_printed_command_or_a_script_line(self):
        # A command printed a line, or a comment of the script, with a line feed in a path
        # or the keys would run what follows it: each is refused in one line instead.
        args = ("--mode", "1", "--seeds", "1-2", "--frames", "5")
        here = self.scratch.path
        cases = [
            (("--out", "r1", "--slurm", "x\ntouch pwned\n.sh"),
             f"--slurm: the script's path {here}/x\\x0atouch pwned\\x0a.sh has a control character"),
            (("--out", "r\nx", "--print-commands"),
             "--print-commands: the results folder 'r\\x0ax' has a control character, which a "
             "command line cannot hold on its one line"),
            (("--out", "r3", "--keys", "wait:1\nx", "--print-missing"),
             "--print-missing: the key script 'wait:1\\x0ax' has a control character"),
            (("--out", "r\nx", "--slurm", "j.sh"),
             f"--slurm: the results folder {here}/r\\x0ax is not a path"),
        ]
        for options, message in cases:
            with self.subTest(options=options):
                code, printed, err = run(BINARY, "batch", *args, *options, cwd=here)
                self.assertEqual((code, printed), (2, ""), err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn("zotlings batch: " + message, err)
        self.assertFalse(os.path.exists(self.folder("x\ntouch pwned\n.sh")))
        self.assertFalse(os.path.exists(self.folder("j.sh")))

    def test_the_slurm_scripts_tasks_run_by_hand_make_the_batch_and_leave_the_tables(self):
        whole, shared = self.folder("whole"), self.folder("shared")
        args = ("--mode", "1,2", "--seeds", "1-4", "--frames", "300",
                "--keys", "wait:20 ' ; $ space")
        code, _, err = batch(*args, "--out", whole)
        self.assertEqual(code, 0, err)
        script = os.path.join(self.scratch.path, "batch job.sh")
        code, _, err = batch(*args, "--out", shared, "--slurm", script, "--slurm-tasks", "3",
                             "--slurm-at-once", "2", "--jobs", "2")
        self.assertEqual(code, 0, err)
        self.assertFalse(os.path.exists(os.path.join(shared, "runs.csv")))
        with open(script) as f:
            text = f.read()
        for line in ("#SBATCH --array=0-2%2", "#SBATCH --cpus-per-task=2",
                     f"#SBATCH --output={shared}/slurm/task-%A-%a.out"):
            self.assertIn(line + "\n", text)
        tables_only = (*args, "--out", shared, "--tables-only")

        def run_task(task):
            env = {"SLURM_ARRAY_TASK_ID": str(task), "SLURM_CPUS_PER_TASK": "2"}
            done = subprocess.run(["bash", script], env={**os.environ, **env},
                                  capture_output=True, text=True, timeout=120, cwd="/")
            self.assertEqual(done.returncode, 0, done.stderr)

        run_task(0)
        run_task(1)
        self.assertFalse(os.path.exists(os.path.join(shared, "runs.csv")))
        # Task 2's runs: the 3rd and 6th of mode 1 and 2's seeds 1-4.
        code, _, err = batch(*tables_only)
        self.assertEqual(code, 4, err)
        self.assertIn(f"2 of 8 runs are missing in {shared}: mode 1 seed 3; mode 2 seed 2", err)
        self.assertEqual(len(read_rows(os.path.join(shared, "runs.csv"))), 6)
        run_task(2)
        self.assertEqual(len(os.listdir(os.path.join(shared, "runs"))), 8)
        code, _, err = batch(*tables_only)
        self.assertEqual(code, 0, err)
        self.assertNotIn("missing", err)
        self.assertSameTables(whole, shared)
        # A task number that the script was not written for.
        done = subprocess.run(["bash", script], env={**os.environ, "SLURM_ARRAY_TASK_ID": "3"},
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(done.returncode, 2, done.stderr)
        self.assertIn("--slurm-task: task 3 is not one of the 3 tasks, 0 to 2", done.stderr)

    def test_bad_command_lines_are_refused(self):
        out = self.folder("out")
        code, _, err = batch("--mode", "1", "--seeds", "1", "--frames", "100", "--out", out)
        self.assertEqual(code, 0, err)
        cases = [
            (("--mode", "3", "--seeds", "1", "--frames", "10"), "'3' is not 1, 2 or 1,2"),
            (("--mode", "1", "--seeds", "9-2", "--frames", "10"), "runs backwards"),
            (("--mode", "1", "--seeds", "1,x", "--frames", "10"), "'x' is not a seed"),
            (("--mode", "1", "--seeds", "4294967296", "--frames", "10"), "is not a seed"),
            (("--mode", "1", "--seeds", "0-4294967295", "--frames", "10"), "more than 1000000"),
            (("--mode", "1", "--seeds", "1", "--frames", "0"), "--frames"),
            (("--mode", "1", "--seeds", "1", "--frames", "0x10"),
             "--frames: Value 0x10 not in range 1 to 1000000000"),
            (("--mode", "1", "--seeds", "1", "--frames", "10", "--jobs", "010"),
             "--jobs: Value 010 not in range 1 to 1024"),
            (("--mode", "1", "--seeds", "1"), "--frames is required"),
            (("--mode", "1", "--seeds", "1", "--frames", "10", "--keys", "wait:x"), "--keys"),
            (("--collect", out, "--seeds", "1"), "excludes"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm-tasks", "3",
              "--slurm-task", "3"), "--slurm-task: task 3 is not one of the 3 tasks, 0 to 2"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm-tasks", "3",
              "--slurm-task", ""), "--slurm-task: '' is not a task number"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm", self.folder("j.sh"),
              "--slurm-tasks", "4"), "--slurm-tasks: 4 tasks for 3 runs"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm-tasks", "2"),
             "--slurm-tasks goes with --slurm or --slurm-task"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm-at-once", "2"),
             "--slurm-at-once requires --slurm"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm", self.folder("j.sh"),
              "--print-commands"), "excludes"),
            (("--mode", "1", "--seeds", "1-3", "--frames", "10", "--slurm",
              "/nonexistent/dir/j.sh"), "cannot write /nonexistent/dir/j.sh"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                code, _, err = batch(*args, "--out", self.folder("other"))
                self.assertEqual(code, 2, err)
                self.assertIn(message, err)
                if message.startswith("--slurm-task"):
                    self.assertEqual(err.count("\n"), 1, err)  # as a task of the array says it
        code, _, err = batch("--mode", "1", "--seeds", "1", "--frames", "10")
        self.assertEqual(code, 2)
        self.assertIn("--out is required", err)
        # Bad rules: one line, the program's own where the program takes the same option.
        bad_toml = self.folder("bad.toml")
        with open(bad_toml, "w") as f:
            f.write("MealSatiety = 50\nFoodColumns = 'wide'\n")
        deep_json = self.folder("deep.json")
        with open(deep_json, "w") as f:
            f.write('{"FoodColumns": ' + "[" * 100000 + "]" * 100000 + "}")
        wrapping_json = self.folder("wrapping.json")
        with open(wrapping_json, "w") as f:
            f.write('{"FoodScanBelow": 18446744073709551615}')
        names = "HungerPerPass, FoodScanBelow"
        rule_cases = [
            (("--rule", "Food=1"), f"--rule: no rule is called 'Food'; the rules are {names}"),
            (("--rule", "FoodColumns=0"), "--rule: FoodColumns is 1 to 32767, not 0"),
            (("--rule", "FoodColumns=x"), "--rule: FoodColumns: 'x' is not a whole number"),
            (("--rules", self.folder("none.toml")), "--rules "),
            (("--rules", bad_toml), "line 2: FoodColumns is not a whole number"),
            (("--rules", deep_json), "deep.json: arrays and objects nested more than 1 deep"),
            (("--rules", wrapping_json),
             "wrapping.json: FoodScanBelow is -32768 to 32767, not 18446744073709551615"),
            (("--rule", "FoodColumns=5,5"), "--rule: FoodColumns: 5 is given twice"),
            (("--rule", "FoodColumns=5,0"), "--rule: FoodColumns is 1 to 32767, not 0"),
            (("--swept", "Food"), "--swept: no rule is called 'Food'"),
        ]
        for args, message in rule_cases:
            with self.subTest(args=args):
                code, _, err = batch("--mode", "1", "--seeds", "1", "--frames", "10", *args,
                                     "--out", self.folder("other"))
                self.assertEqual(code, 2, err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertIn(message, err)
                if "," not in args[1] and args[0] != "--swept":
                    code, _, program_err = run(BINARY, "--headless", *args)
                    self.assertEqual(code, 2, program_err)
                    self.assertEqual(err, program_err.replace("zotlings: ", "zotlings batch: ", 1))
        # A folder of another experiment is not mixed into, nor one of other fixed rules or
        # other sweeps; a folder of the original rules keeps the settings' old layout.
        self.assertEqual(read_json(os.path.join(out, "batch.json")),
                         {"frames": 100, "keys": "", "every": 1})
        held = "holds runs made with --frames 100 --every 1 --keys ''"
        fixed = self.folder("fixed")
        code, _, err = batch("--mode", "1", "--seeds", "2", "--frames", "100",
                             "--rule", "FoodColumns=100", "--out", fixed)
        self.assertEqual(code, 0, err)
        refused = [
            (("--frames", "200"), out, f"{held}, not --frames 200"),
            (("--frames", "100", "--rule", "FoodColumns=100"), out,
             f"{held}, not --frames 100 --every 1 --keys '' --rule FoodColumns=100: give another --out"),
            (("--frames", "100", "--rule", "FoodColumns=100,640"), out,
             f"{held}, not --frames 100 --every 1 --keys '' --swept FoodColumns:"),
            (("--frames", "100", "--rule", "FoodColumns=200"), fixed,
             f"{held} --rule FoodColumns=100, not --frames 100 --every 1 --keys '' --rule FoodColumns=200:"),
            (("--frames", "100"), fixed, f"{held} --rule FoodColumns=100, not --frames 100 --every 1 --keys '':"),
        ]
        for args, folder, message in refused:
            with self.subTest(args=args, folder=folder):
                code, _, err = batch("--mode", "1", "--seeds", "2", *args, "--out", folder)
                self.assertEqual(code, 2)
                self.assertIn(message, err)
        # --print-missing and --slurm refuse a folder of another experiment too.
        code, _, err = batch("--mode", "1", "--seeds", "2", "--frames", "200", "--out", out,
                             "--print-missing")
        self.assertEqual(code, 2)
        self.assertIn("holds runs made with --frames 100", err)
        code, _, err = batch("--mode", "1", "--seeds", "2", "--frames", "200", "--slurm",
                             self.folder("j.sh"), "--out", self.folder("a b"))
        self.assertEqual(code, 2)
        self.assertIn("is not a path for an #SBATCH line", err)
        code, _, err = batch("--collect", out, self.folder("nothing"), "--out", self.folder("m"))
        self.assertEqual(code, 2)
        self.assertIn("holds no batch", err)
        code, help_text, _ = batch("--help")
        self.assertEqual(code, 0)
        for option in ("--print-commands", "--print-missing", "--slurm", "--slurm-tasks",
                       "--slurm-at-once", "--slurm-task", "--tables-only"):
            self.assertIn(option, help_text)


    def test_bad_files_in_a_results_folder_are_refused_or_left_out(self):
        """batch.json refuses the folder, and a run's file is left out, with one line each
        that says why: a file that nests deeper than the files do, gives a key twice or holds
        a number that would wrap, a field missing or of another type, and a rule refused in
        the words a rules file gets; nothing crashes."""
        deep = "[" * 200000 + "]" * 200000
        head = '{"frames": 5, "keys": "", "every": 1'
        unknown = "no rule is called 'Meal'; the rules are HungerPerPass, "
        # batch.json's text, and the reason its line gives; a reason that ends in its line's
        # end is the whole of it.
        settings_cases = [
            ("nested deep", f'{head}, "sweeps": {deep}}}',
             "arrays and objects nested more than 2 deep\n"),
            ("a key twice", f'{head}, "every": 2}}', "every is given twice\n"),
            ("frames of 2^64 - 1", f'{{"frames": {2**64 - 1}, "keys": "", "every": 1}}',
             "frames is not a whole number from -9223372036854775808 to 9223372036854775807\n"),
            ("not JSON", f"{head},", "not JSON\n"),
            ("no keys", '{"frames": 5, "every": 1}', "keys is missing\n"),
            ("keys of a number", '{"frames": 5, "keys": 0, "every": 1}', "keys is not a text\n"),
            ("a rule out of its range", f'{head}, "rules": {{"MealSatiety": 99999}}}}',
             "MealSatiety is 0 to 32767, not 99999\n"),
            ("an unknown rule", f'{head}, "rules": {{"Meal": 60}}}}', unknown),
            ("a rule of a text", f'{head}, "rules": {{"MealSatiety": "60"}}}}',
             'MealSatiety: "60" is not a whole number\n'),
            ("rules of no object", f'{head}, "rules": [60]}}', "not a JSON object of NAME: VALUE\n"),
            ("an unknown swept rule", f'{head}, "sweeps": ["Meal"]}}', unknown),
            ("a swept rule of no name", f'{head}, "sweeps": [5]}}',
             "sweeps holds 5, which is not a rule's name\n"),
            ("an unknown rule changed", f'{head}, "ruleFrom": {{"frame": 2, "rule": "Meal"}}}}',
             unknown),
            ("a change without its frame", f'{head}, "ruleFrom": {{"rule": "MealSatiety"}}}}',
             "frame is missing\n"),
        ]
        args = ("--mode", "1", "--seeds", "1", "--frames", "5")
        out = self.folder("settings")
        code, _, err = batch(*args, "--out", out)
        self.assertEqual(code, 0, err)
        settings = os.path.join(out, "batch.json")
        for name, text, reason in settings_cases:
            with self.subTest(name):
                with open(settings, "w") as f:
                    f.write(text)
                code, _, err = batch(*args, "--out", out)
                self.assertEqual(code, 2, err)
                self.assertTrue(err.startswith(
                    f"zotlings batch: {settings} is not a batch's settings: {reason}"), err[:300])
                self.assertEqual(err.count("\n"), 1, err[:300])
        # A folder of other keys, however long, is named in one short line.
        with open(settings, "w") as f:
            f.write('{"frames": 5, "keys": "' + "x" * 100000 + '", "every": 1}')
        code, _, err = batch(*args, "--out", out)
        self.assertEqual(code, 2, err)
        self.assertIn("holds runs made with --frames 5 --every 1 --keys 'xxxx", err)
        self.assertLess(len(err), 1000)
        run_cases = [
            ("nested deep", lambda text: text.replace('"seed": 1, ', '"seed": 1, "variant": ' + deep + ", "),
             "arrays and objects nested more than 3 deep"),
            ("a key twice", lambda text: text.replace('"seed": 1, ', '"seed": 1, "seed": 1, '),
             "seed is given twice"),
            ("a mode of 2^32 + 1", lambda text: text.replace('"mode": 1, ', f'"mode": {2**32 + 1}, '),
             "not a run of a batch (mode is not a whole number from -2147483648 to 2147483647)"),
            ("settings without keys", lambda text: text.replace('"keys": "", ', ""),
             "not a run of a batch (keys is missing)"),
        ]
        out = self.folder("runs")
        code, _, err = batch(*args, "--out", out)
        self.assertEqual(code, 0, err)
        run_file = os.path.join(out, "runs", "mode1-seed1.json")
        with open(run_file) as f:
            text = f.read()
        for name, edit, message in run_cases:
            with self.subTest(name):
                with open(run_file, "w") as f:
                    f.write(edit(text))
                code, _, err = batch("--collect", out, "--out", self.folder("merged " + name))
                self.assertEqual(code, 0, err)
                self.assertIn(f"zotlings batch: left out {run_file}: {message}\n", err)
                self.assertIn("0 runs from 1 folder", err)


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
