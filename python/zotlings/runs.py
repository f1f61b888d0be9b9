"""Many seeded worlds at once, on threads of this process: the runs of a `zotlings batch`,
their figures as the batch's runs.csv gives them.

The batch's own code (the compiled _runs) reads the arguments as its command line reads
them, plays each run's world, the GIL released, and makes its row from the world's --stats
and --lineage; this module gives it the words and the threads.
"""

import concurrent.futures
import io

import pandas

from . import _runs


def _words(values):
    """A value or several, as the command line gives them: "35" or "35,60"."""
    if isinstance(values, (str, bytes)) or not hasattr(values, "__iter__"):
        return str(values)
    return ",".join(str(value) for value in values)


def _arguments(seeds, mode, frames, sweep, rules, threads):
    """The batch's command line for these runs."""
    arguments = ["--mode", _words(mode), "--seeds", _words(seeds), "--frames", str(frames)]
    for name, value in (rules or {}).items():
        if "," in str(value):
            raise ValueError(f"--rule: {name}={value} is a fixed rule of one value; sweep= sweeps it")
        arguments += ["--rule", f"{name}={value}"]
    # A rule of sweep= has its column even with one value, as --swept gives it.
    for name, values in (sweep or {}).items():
        arguments += ["--rule", f"{name}={_words(values)}", "--swept", str(name)]
    if threads is not None:
        arguments += ["--jobs", str(threads)]
    return arguments


def run_many(seeds, mode=1, frames=3000, sweep=None, rules=None, threads=None):
    """Plays a world for every seed, mode and value of the swept rules, each for frames
    frames, and gives their figures as a DataFrame: the runs.csv of

        zotlings batch --mode MODE --seeds SEEDS --frames FRAMES --rule NAME=V1,V2 ...

    column for column and row for row (by mode, then the swept values, then seed), but for
    the seconds, which are each world's own here.

    seeds: seeds (range(1, 201)); mode: 1, 2 or (1, 2); sweep: {"MealSatiety": [35, 60]},
    each rule's values crossed with the others' and with every seed and mode, a column each;
    rules: fixed rules of every run, {"FoodColumns": 640}; threads: worlds at once (all the
    cores by default). Arguments the batch's command line refuses raise ValueError with its
    words.
    """
    plan = _runs.BatchPlan(_arguments(seeds, mode, frames, sweep, rules, threads))
    at_once = plan.jobs  # all the cores the process may use, unless told
    if at_once == 1:
        for index in range(len(plan)):
            plan.play(index)
    else:
        with concurrent.futures.ThreadPoolExecutor(max_workers=at_once) as pool:
            runs = [pool.submit(plan.play, index) for index in range(len(plan))]
            try:
                for run in concurrent.futures.as_completed(runs):
                    run.result()
            except BaseException:
                # Ctrl+C, heard by this thread alone, or a run's fault: the other worlds
                # stop at their next frame boundary, those not begun never begin.
                plan.stop()
                raise
    return pandas.read_csv(io.StringIO(plan.runs_csv()))
