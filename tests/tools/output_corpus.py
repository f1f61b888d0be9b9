#!/usr/bin/env python3
"""Writes the outputs of a fixed set of seeded runs into a folder, for comparing two builds.

Every kind of output the program writes is there: dumps, screenshots, text screens,
recordings, --stats, plots, replays, states, batch tables and reports, help texts, and the
messages and exit codes of bad command lines, for runs in both modes, variants, going back,
branches, loaded states and replays played back. A change that must keep every byte is
checked by writing the corpus with the build before and after it:

    tests/tools/output_corpus.py OLD_BUILD/zotlings old
    tests/tools/output_corpus.py build/zotlings new
    diff -r old new

The batch's run times, which differ from run to run, are blanked.

Usage: output_corpus.py PROGRAM OUT_DIR
"""
import csv
import pathlib
import shutil
import subprocess
import sys

# Every output at the end of a run.
ALL_OUTPUTS = ["--screenshot", "shot.png", "--text", "text.txt", "--dump", "dump.json",
               "--stats", "stats.csv", "--plot", "plot.svg", "--save-replay", "run.replay",
               "--save-state", "state.png"]
RECORDING = ["--record", "run.gif", "--record-every", "25"]

# Each run: its folder and its arguments, in order (a run may use an earlier run's files).
RUNS = [
    ("title", ["--headless", "--seed", "1", "--keys", "esc", "--screenshot", "shot.png", "--text", "text.txt",
               "--dump", "dump.json"]),
    ("mode1", ["--headless", "--seed", "12", "--keys", "1", "--frames", "800"] + ALL_OUTPUTS
     + RECORDING),
    ("mode2", ["--headless", "--seed", "7", "--keys", "2", "--frames", "600"] + ALL_OUTPUTS
     + RECORDING),
    ("keys", ["--headless", "--seed", "3", "--keys",
              "1 wait:50 5 wait:30 right right wait:30 0 wait:100 left home wait:20 space",
              "--frames", "400"] + ALL_OUTPUTS),
    ("variant", ["--headless", "--seed", "12", "--keys", "1", "--frames", "800", "--rule",
                 "FoodColumns=640", "--rule", "MealSatiety=50"] + ALL_OUTPUTS + RECORDING),
    ("rules-file", ["--headless", "--seed", "5", "--keys", "2", "--frames", "500", "--rules",
                    "../variant.toml", "--rule", "StarveAt=-90"] + ALL_OUTPUTS),
    ("goto", ["--headless", "--seed", "21", "--keys", "1 wait:500 goto:300"] + ALL_OUTPUTS),
    ("back-branch", ["--headless", "--seed", "21", "--keys",
                     "1 wait:500 back:200 right wait:150 goto:420 wait:100", "--frames", "900"]
     + ALL_OUTPUTS),
    ("back-variant", ["--headless", "--seed", "8", "--keys", "2 wait:400 back:150 5 wait:100",
                      "--rule", "ChildAgeBase=150", "--frames", "700"] + ALL_OUTPUTS),
    ("small-history", ["--headless", "--seed", "4", "--keys", "1 wait:3000 goto:17 wait:50",
                       "--history-memory", "1", "--frames", "2000"] + ALL_OUTPUTS),
    ("no-history", ["--headless", "--seed", "4", "--keys", "1 wait:300 8 wait:100",
                    "--history-memory", "0", "--frames", "500"] + ALL_OUTPUTS),
    ("load-state", ["--headless", "--load-state", "../mode1/state.png", "--keys",
                    "wait:200 right wait:100 back:50", "--frames", "1300"] + ALL_OUTPUTS),
    ("load-variant-state", ["--headless", "--load-state", "../variant/state.png", "--frames",
                            "1100"] + ALL_OUTPUTS),
    ("replay-branch", ["--headless", "--replay", "../back-branch/run.replay"] + ALL_OUTPUTS),
    ("replay-variant", ["--headless", "--replay", "../back-variant/run.replay"] + ALL_OUTPUTS),
    ("replay-state", ["--headless", "--replay", "../load-state/run.replay"] + ALL_OUTPUTS),
    ("help", ["--help"]),
    ("batch-help", ["batch", "--help"]),
    ("batch", ["batch", "--mode", "1,2", "--seeds", "1-4", "--frames", "400", "--jobs", "4",
               "--out", "results"]),
    ("batch-sweep", ["batch", "--mode", "2", "--seeds", "1-3", "--frames", "300", "--rule",
                     "FoodColumns=460,640", "--rule", "MealSatiety=40", "--jobs", "4", "--out",
                     "results"]),
    ("batch-commands", ["batch", "--mode", "1", "--seeds", "1-2", "--frames", "100",
                        "--rules", "../variant.toml", "--out", "results", "--print-commands"]),
]

# Bad command lines: each one's message and exit code.
BAD = [
    ["--seed", "-1"], ["--seed", "0x10"], ["--frames", "abc"], ["--keys", "wait:"],
    ["--keys", "nokey"], ["--rule", "Bogus=3"], ["--rule", "FoodColumns=0"],
    ["--rule", "FoodColumns"], ["--rules", "missing.toml"], ["--replay", "missing.replay"],
    ["--load-state", "missing.png"], ["--replay", "x", "--seed", "1"], ["--history-memory", "-1"],
    ["--record-every", "0"], ["--bogus"], ["batch"], ["batch", "--mode", "3", "--seeds", "1",
                                                      "--frames", "1", "--out", "x"],
    ["batch", "--mode", "1", "--seeds", "5-1", "--frames", "1", "--out", "x"],
    ["batch", "--mode", "1", "--seeds", "1", "--frames", "1", "--out", "x", "--rule",
     "MealSatiety=1,1"],
    ["--rules", "bad.json"], ["--rules", "bad.toml"], ["--rules", "deep.json"],
    ["--replay", "bad.replay"], ["--load-state", "../variant/shot.png"],
    ["batch", "--mode", "1", "--seeds", "1", "--frames", "1", "--out", "x", "--rules", "bad.json"],
]
# The bad command lines' files.
BAD_FILES = {
    "bad.json": '{"FoodColumns": 640, "MealSatiety": "x"}',
    "bad.toml": "FoodColumns = 99999\n",
    "deep.json": '{"FoodColumns": [[1]]}',
    "bad.replay": "zotlings replay 1\nseed 5\nrule FoodColumns=600\nrule FoodColumns=601\n",
}

VARIANT_TOML = "# a variant\nFoodColumns = 600\nMealSatiety = 45\n"


def blank_times(folder):
    """The run times of a batch's runs.csv and its runs' files, which differ every time."""
    for table in folder.rglob("runs.csv"):
        rows = list(csv.reader(table.read_text().splitlines()))
        if rows and "seconds" in rows[0]:
            column = rows[0].index("seconds")
            for row in rows[1:]:
                row[column] = ""
            with table.open("w", newline="") as out:
                csv.writer(out, lineterminator="\n").writerows(rows)
    for run in folder.rglob("runs/*.json"):
        text = run.read_text()
        start = text.find('"seconds"')
        if start >= 0:
            end = min(i for i in (text.find(",", start), text.find("}", start)) if i >= 0)
            run.write_text(text[:start] + '"seconds": 0' + text[end:])


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    program = str(pathlib.Path(sys.argv[1]).resolve())
    out = pathlib.Path(sys.argv[2])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    (out / "variant.toml").write_text(VARIANT_TOML)
    for name, arguments in RUNS:
        folder = out / name
        folder.mkdir()
        run = subprocess.run([program] + arguments, cwd=folder, capture_output=True, timeout=600)
        # The program's own path, in printed commands, differs from build to build.
        (folder / "stdout").write_bytes(run.stdout.replace(program.encode(), b"PROGRAM"))
        (folder / "stderr").write_bytes(run.stderr.replace(program.encode(), b"PROGRAM"))
        (folder / "exit").write_text(f"{run.returncode}\n")
        blank_times(folder)
    bad = out / "bad"
    bad.mkdir()
    for name, text in BAD_FILES.items():
        (bad / name).write_text(text)
    with (bad / "answers.txt").open("wb") as answers:
        for arguments in BAD:
            run = subprocess.run([program, "--headless"] + arguments if arguments[0] != "batch"
                                 else [program] + arguments, cwd=bad, capture_output=True,
                                 timeout=60)
            answers.write(b"$ " + " ".join(arguments).encode() + b"\n" + run.stdout + run.stderr
                          + f"exit {run.returncode}\n".encode())
    print(f"output corpus written into {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
