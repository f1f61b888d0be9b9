"""--lineage and --zotlings end to end, checked by a bookkeeping of the test's own: every
Zotling's rows, frame by frame, must be one creature's (its colour and sight never change,
its age never grows), it lives from its birth to its death without a gap, the births and the
deaths by cause of each frame are those --stats counts, every parent lived at its child's
birth in the same world, and every count of children is the count of the rows naming that
parent. Going back, a branch and the window give the numbers a run without them gives."""
import csv
import os
import re
import xml.etree.ElementTree as ElementTree
import sys
import unittest
from collections import Counter, defaultdict

from support import Scratch, run, temporary_files

BINARY = None
CAUSES = ("hunger", "age", "fight", "field")
FIELDS = ["PosX", "PosY", "BodyColour", "GroundColour", "SeenColour", "Sight", "Satiety",
          "MateFound", "PreyFound", "FoodTargeted", "Age", "FoodX", "FoodY"]

# (name, arguments): both modes, a world at the cap of its rules, Escape and a new world, and
# worlds crowded up to the table's 500 without hunger or age, which die in fights and off the
# field's edges.
RUNS = [
    ("mode 1", ["--seed", "12", "--keys", "1", "--frames", "3000"]),
    ("mode 2", ["--seed", "7", "--keys", "2", "--frames", "1500"]),
    ("at the cap", ["--seed", "5", "--keys", "2", "--frames", "1200", "--rule", "MaxZotlings=40"]),
    ("a new world", ["--seed", "7", "--keys", "1 wait:300 esc wait:1 2 wait:400", "--frames", "900"]),
    ("crowded", ["--seed", "4", "--keys", "1", "--frames", "2000", "--rule", "HungerPerPass=0",
                 "--rule", "AgePerPass=0", "--rule", "WalkToFoodBelow=100"]),
    ("ageless", ["--seed", "9", "--keys", "1", "--frames", "3000", "--rule", "HungerPerPass=0",
                 "--rule", "AgePerPass=0"]),
]

# A crowded world, whose Zotlings without hunger or age live long, some to the end.
CROWDED = ["--seed", "4", "--rule", "HungerPerPass=0", "--rule", "AgePerPass=0", "--rule",
           "WalkToFoodBelow=100"]
# The id book's lives a block, which a run that never goes back writes and frees together.
BOOK_BLOCK = 16384


def read_rows(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


class LineageTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()

    def tearDown(self):
        self.scratch.cleanup()

    def files(self, name, *args, every=None):
        """Runs the program headless with --lineage, --zotlings and --stats; gives the
        texts of the three files."""
        paths = [self.scratch.file(f"{name}.{kind}.csv") for kind in ("lineage", "zotlings", "stats")]
        extra = ["--zotlings-every", str(every)] if every else []
        code, _, err = run(BINARY, "--headless", *args, "--lineage", paths[0], "--zotlings",
                           paths[1], "--stats", paths[2], *extra, timeout=240)
        self.assertEqual(code, 0, err)
        texts = []
        for path in paths:
            with open(path) as f:
                texts.append(f.read())
        return texts

    def check_book(self, name, *args):
        """The checks of the test's own bookkeeping; gives the deaths by cause."""
        lineage_path = self.scratch.file(f"{name}.lineage.csv")
        self.files(name, *args)
        lives = read_rows(lineage_path)
        rows = read_rows(self.scratch.file(f"{name}.zotlings.csv"))
        stats = read_rows(self.scratch.file(f"{name}.stats.csv"))
        self.assertEqual([int(life["id"]) for life in lives], list(range(1, len(lives) + 1)))
        by_id = {int(life["id"]): life for life in lives}

        # Each frame's rows: its live Zotlings in slot order, as many as --stats counts.
        frames = defaultdict(list)
        for row in rows:
            frames[int(row["frame"])].append(row)
        population = {int(s["frame"]): int(s["population"]) for s in stats}
        self.assertEqual(sorted(frames), sorted(f for f, n in population.items() if n > 0))
        seen = defaultdict(list)  # id: [(frame, row)]
        for frame, frame_rows in sorted(frames.items()):
            self.assertEqual([int(r["slot"]) for r in frame_rows],
                             list(range(1, len(frame_rows) + 1)), frame)
            self.assertEqual(len(frame_rows), population[frame], frame)
            ids = [int(r["id"]) for r in frame_rows]
            self.assertEqual(len(set(ids)), len(ids), frame)
            for r in frame_rows:
                seen[int(r["id"])].append((frame, r))

        # One creature a number: the same colour and sight, an age that never grows, rows
        # from its birth to the frame before its death (or the end of its world) without a gap.
        world_last = defaultdict(int)
        for frame, frame_rows in frames.items():
            for r in frame_rows:
                world = int(by_id[int(r["id"])]["world"])
                world_last[world] = max(world_last[world], frame)
        for id_, life in by_id.items():
            appearances = seen.get(id_, [])
            born = int(life["born"])
            died = int(life["died"]) if life["died"] else None
            self.assertEqual(life["cause"] == "", died is None, life)
            if not appearances:
                self.assertEqual(died, born, life)  # born and gone in one frame
                continue
            frame_numbers = [f for f, _ in appearances]
            self.assertEqual(frame_numbers, list(range(born, frame_numbers[-1] + 1)), life)
            self.assertEqual(frame_numbers[-1],
                             died - 1 if died else world_last[int(life["world"])], life)
            for field in ("BodyColour", "Sight"):
                self.assertEqual(len({r[field] for _, r in appearances}), 1, (life, field))
            ages = [int(r["Age"]) for _, r in appearances]
            self.assertTrue(all(a >= b for a, b in zip(ages, ages[1:])), life)

        # Births and deaths by cause, frame by frame, as --stats counts them.
        births, deaths = Counter(), Counter()
        for life in lives:
            if life["parent"] not in ("0", ""):
                births[int(life["born"])] += 1
            if life["died"]:
                deaths[(int(life["died"]), life["cause"])] += 1
        for s in stats:
            frame = int(s["frame"])
            self.assertEqual(births[frame], int(s["births"]), frame)
            for cause in CAUSES:
                self.assertEqual(deaths[(frame, cause)], int(s[f"deaths_{cause}"]), (frame, cause))

        # Parents: alive at the birth, of the same world; children counted; six first a world.
        children = Counter()
        for life in lives:
            parent = life["parent"]
            if parent in ("0", ""):
                continue
            p = by_id[int(parent)]
            children[int(parent)] += 1
            self.assertLess(int(parent), int(life["id"]))
            self.assertEqual(p["world"], life["world"])
            self.assertLessEqual(int(p["born"]), int(life["born"]))
            if p["died"]:
                self.assertGreaterEqual(int(p["died"]), int(life["born"]))
        for id_, life in by_id.items():
            self.assertEqual(int(life["children"]), children[id_], life)
        firsts = Counter(life["world"] for life in lives if life["parent"] == "0")
        self.assertTrue(all(n == 6 for n in firsts.values()), firsts)
        return Counter(life["cause"] for life in lives if life["cause"])

    def test_every_number_is_one_creatures_life(self):
        causes = Counter()
        for name, args in RUNS:
            with self.subTest(name):
                causes += self.check_book(name.replace(" ", "-"), *args)
        for cause in CAUSES:
            self.assertGreater(causes[cause], 10, causes)

    def test_zotlings_every_n_frames_are_those_frames_rows(self):
        args = ["--seed", "12", "--keys", "1", "--frames", "400"]
        _, every, _ = self.files("every", *args, every=7)
        _, all_rows, _ = self.files("all", *args)
        lines = all_rows.splitlines()
        self.assertEqual(every.splitlines(),
                         [lines[0]] + [l for l in lines[1:] if int(l.split(",")[0]) % 7 == 0])
        self.assertEqual(lines[0], ",".join(["frame", "id", "slot"] + FIELDS))

    def test_a_loaded_state_numbers_its_zotlings_in_slot_order(self):
        state = self.scratch.file("at.state.png")
        code, _, err = run(BINARY, "--headless", "--seed", "21", "--keys", "1", "--frames", "500",
                           "--save-state", state)
        self.assertEqual(code, 0, err)
        self.check_book("loaded", "--load-state", state, "--frames", "900")
        lives = read_rows(self.scratch.file("loaded.lineage.csv"))
        rows = read_rows(self.scratch.file("loaded.zotlings.csv"))
        first = [l for l in lives if l["parent"] == ""]
        self.assertEqual([int(l["id"]) for l in first], list(range(1, len(first) + 1)))
        self.assertTrue(all(l["born"] == "501" for l in first))
        self.assertGreater(len(first), 6)
        # No parent is unknown but theirs: every child's line goes back to one of them.
        self.assertTrue(all(l["parent"] != "" or int(l["id"]) <= len(first) for l in lives))
        self.assertEqual(rows[0]["frame"], "501")

    def test_going_back_gives_the_numbers_of_a_run_that_never_went_back(self):
        keys = "1 wait:100 right wait:30 space x wait:20 left wait:100 esc wait:1 2 wait:500"
        # The keys run 751 frames: back:300 after 100 more goes to frame 551.
        for step, frames in (("goto:150", 150), ("goto:520", 520), ("wait:100 back:300", 551)):
            with self.subTest(step=step):
                gone = self.files("gone", "--seed", "7", "--keys", f"{keys} {step}")
                fresh = self.files("fresh", "--seed", "7", "--keys", keys, "--frames", str(frames))
                self.assertEqual(gone, fresh)
        # On through the kept future after going back is the run that never went back.
        on = self.files("on", "--seed", "7", "--keys", f"{keys} goto:60 wait:0 goto:700 wait:0",
                        "--frames", "900")
        never = self.files("never", "--seed", "7", "--keys", keys, "--frames", "900")
        self.assertEqual(on, never)
        # Without a history to go back in, the numbers are the same.
        none = self.files("none", "--seed", "7", "--keys", keys, "--frames", "900",
                          "--history-memory", "0")
        self.assertEqual(none, never)

    def test_a_branch_has_the_numbers_of_its_replay(self):
        replay = self.scratch.file("branch.replay")
        keys = ("1 wait:400 goto:150 wait:30 right 5 wait:20 0 wait:40 goto:170 wait:0 M "
                "wait:200 back:100 wait:10 K")
        branch = self.files("branch", "--seed", "7", "--keys", keys, "--frames", "700",
                            "--save-replay", replay)
        played = self.files("played", "--replay", replay)
        self.assertEqual(branch, played)
        self.check_book("branch-book", "--seed", "7", "--keys", keys, "--frames", "700")

    def test_the_dynasties_chart_stacks_each_first_zotlings_line(self):
        charts = []
        for name, keys, frames in (("gone", "1 wait:600 goto:400", []), ("fresh", "1", ["--frames", "400"])):
            path = self.scratch.file(name + ".svg")
            code, _, err = run(BINARY, "--headless", "--seed", "12", "--keys", keys, *frames,
                               "--dynasties", path, timeout=120)
            self.assertEqual(code, 0, err)
            with open(path) as f:
                charts.append(f.read())
        # Going back, the chart is that of the run that never went on.
        self.assertEqual(charts[0], charts[1])
        svg = "{http://www.w3.org/2000/svg}"
        root = ElementTree.fromstring(charts[1])
        lines = {p.find(svg + "title").text for p in root.iter(svg + "polygon")}
        self.assertEqual(lines, {f"world 1, line of Zotling {n}" for n in range(1, 7)})
        legend = [t.text for t in root.iter(svg + "text") if t.text and t.text.startswith("Zotling ")]
        self.assertEqual(legend, [f"Zotling {n}" for n in range(1, 7)])
        # Each line's band in a colour of its own, the founder's own colour a dot in the legend.
        fills = [p.get("fill") for p in root.iter(svg + "polygon")]
        self.assertEqual(len(set(fills)), len(fills), fills)
        self.assertEqual(len(list(root.iter(svg + "circle"))), 6)

    def test_a_run_that_never_goes_back_writes_its_lineage_as_it_goes(self):
        """Headless without a step back in its keys, the rows of the book's old lives go out as
        the run goes and those of the Zotlings still alive among them go in at the end: the
        files are those of the same run with a step back that never comes, which keeps the
        book whole."""
        texts = []
        for name, keys in (("streamed", "1"), ("whole", "1 wait:9000 back:1")):
            lineage, chart = self.scratch.file(name + ".csv"), self.scratch.file(name + ".svg")
            code, _, err = run(BINARY, "--headless", *CROWDED, "--keys", keys, "--frames", "6000",
                               "--lineage", lineage, "--dynasties", chart, timeout=240)
            self.assertEqual(code, 0, err)
            with open(lineage) as f, open(chart) as g:
                texts.append((f.read(), g.read()))
        self.assertEqual(texts[0], texts[1])
        lives = list(csv.DictReader(texts[0][0].splitlines()))
        self.assertGreater(len(lives), 4 * BOOK_BLOCK)
        self.assertTrue(any(int(l["id"]) < BOOK_BLOCK and l["died"] == "" for l in lives))

    def test_a_lineage_that_cannot_be_written_as_the_run_goes_ends_the_run(self):
        path = self.scratch.file("l.csv")
        replay = self.scratch.file("l.replay")
        code, _, err = run(BINARY, "--headless", *CROWDED, "--keys", "1", "--frames", "6000",
                           "--lineage", path, "--save-replay", replay,
                           file_size_limit=64 * 1024, timeout=240)
        self.assertEqual(code, 3, err)
        self.assertEqual(err, f"zotlings: cannot write {path}: File too large\n")
        self.assertFalse(os.path.exists(path))
        self.assertEqual(temporary_files(self.scratch.path), [])
        with open(replay) as f:
            self.assertLess(int(re.search(r"^end (\d+)\.", f.read(), re.M).group(1)), 6000)

    def test_bad_inputs_are_refused_with_code_2(self):
        for args, message in (
                (["--zotlings", self.scratch.file("z.csv"), "--zotlings-every", "0"],
                 "--zotlings-every"),
                (["--lineage", "/nonexistent/dir/l.csv"], "cannot write /nonexistent/dir/l.csv"),
                (["--zotlings", "/nonexistent/dir/z.csv"], "cannot write /nonexistent/dir/z.csv"),
                (["--dynasties", self.scratch.path], "cannot write " + self.scratch.path)):
            with self.subTest(args=args):
                code, _, err = run(BINARY, "--headless", "--keys", "esc", *args)
                self.assertEqual(code, 2, err)
                # The line, and for a value the command line's pointer to --help.
                self.assertIn(message, err.splitlines()[0])
                self.assertEqual(err.startswith("zotlings: --zotlings-every"),
                                 len(err.strip().splitlines()) == 2, err)
                self.assertEqual(os.listdir(self.scratch.path), [])


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main()
