"""run_many gives the runs.csv of `zotlings batch` for the same runs, column for column, and
refuses bad arguments in the batch's words."""

import json
import os
import pathlib
import shlex
import signal
import subprocess
import sys
import threading
import time

import pandas
import pandas.testing
import pytest

import zotlings

BINARY = os.environ.get("ZOTLINGS_BINARY",
                        str(pathlib.Path(__file__).parents[2] / "build" / "zotlings"))

# Each batch beside the same runs asked of run_many: a sweep; both modes with worlds that die
# out (seed 1 in both, seed 8 in the high-resolution one) under a fixed rule; two swept rules,
# one of them of a single value, which still has its column.
SAME_RUNS = [
    ("--mode 1 --seeds 1-3 --frames 300 --rule MealSatiety=35,60",
     dict(seeds=range(1, 4), mode=1, frames=300, sweep={"MealSatiety": [35, 60]})),
    ("--mode 1,2 --seeds 1,8 --frames 600 --rule FoodColumns=640",
     dict(seeds=[8, 1], mode=(1, 2), frames=600, rules={"FoodColumns": 640})),
    ("--mode 2 --seeds 4 --frames 250 --rule StarveAt=-90,-60 --rule FoodColumns=300"
     " --swept FoodColumns",
     dict(seeds=[4], mode=2, frames=250, sweep={"FoodColumns": [300], "StarveAt": [-90, -60]})),
]


def batch_runs(tmp_path, words):
    out = tmp_path / "results"
    subprocess.run([BINARY, "batch", *shlex.split(words), "--jobs", "4", "--out", str(out)],
                   check=True, capture_output=True)
    return pandas.read_csv(out / "runs.csv")


@pytest.mark.parametrize("words, arguments", SAME_RUNS, ids=[w for w, _ in SAME_RUNS])
def test_run_many_equals_the_batchs_runs_csv(tmp_path, words, arguments):
    expected = batch_runs(tmp_path, words)
    frame = zotlings.run_many(**arguments, threads=1)
    assert list(frame.columns) == list(expected.columns)
    # The seconds are each run's own time; every other figure is the batch's.
    pandas.testing.assert_frame_equal(frame.drop(columns="seconds"),
                                      expected.drop(columns="seconds"))
    assert (frame["seconds"] > 0).all()


REFUSED = [
    (dict(mode=3), "--mode: '3' is not 1, 2 or 1,2"),
    (dict(seeds=[1, -1]), "--seeds: '-1' is not a seed (0 to 4294967295) or a range of them"),
    (dict(seeds=[]), "--seeds: '' is not a seed (0 to 4294967295) or a range of them"),
    (dict(frames=0), "--frames: Value 0 not in range 1 to 1000000000"),
    (dict(sweep={"NoSuchRule": [1, 2]}), "no rule is called 'NoSuchRule'"),
    (dict(sweep={"MealSatiety": [35, 70000]}), "MealSatiety"),
    (dict(rules={"MealSatiety": 35}, sweep={"MealSatiety": [35, 60]}),
     "MealSatiety is given twice"),
    (dict(rules={"MealSatiety": "35,60"}), "--rule: MealSatiety=35,60 is a fixed rule of one value"),
    (dict(threads=0), "--jobs: Value 0 not in range 1 to 1024"),
]


@pytest.mark.parametrize("arguments, words", REFUSED, ids=[w for _, w in REFUSED])
def test_bad_arguments_are_refused_in_the_batchs_words(arguments, words):
    given = dict(seeds=[1], mode=1, frames=10, threads=1)
    given.update(arguments)
    with pytest.raises(ValueError) as refused:
        zotlings.run_many(**given)
    assert words in str(refused.value)
    assert "\n" not in str(refused.value)


def test_runs_on_many_threads_equal_the_runs_one_after_another():
    arguments = dict(seeds=range(1, 13), mode=(1, 2), frames=400, sweep={"MealSatiety": [35, 60]})
    one = zotlings.run_many(**arguments, threads=1)
    many = zotlings.run_many(**arguments, threads=8)
    pandas.testing.assert_frame_equal(many.drop(columns="seconds"), one.drop(columns="seconds"))


STOPPED_BY_CTRL_C = """
import sys
import threading
import zotlings
print("playing", flush=True)
try:
    zotlings.run_many(seeds=[2], frames=1000000000, threads=1)
except KeyboardInterrupt:
    print("interrupted", flush=True)
runs = zotlings.run_many(seeds=[2], frames=30, threads=1)
print("after it", list(runs["frames"]), flush=True)
"""


def test_ctrl_c_stops_run_many_and_the_interpreter_goes_on():
    child = subprocess.Popen([sys.executable, "-c", STOPPED_BY_CTRL_C], stdout=subprocess.PIPE,
                             text=True, env=os.environ)
    try:
        assert child.stdout.readline() == "playing\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        # A billion frames would play for hours.
        out, _ = child.communicate(timeout=60)
    finally:
        child.kill()
        child.wait()
    assert child.returncode == 0
    assert out == "interrupted\nafter it [30]\n"


def test_a_world_held_while_run_many_plays_is_left_alone(tmp_path):
    world = zotlings.World(seed=12, mode=1)
    world.step(300)
    zotlings.run_many(seeds=[1, 8], mode=(1, 2), frames=300, threads=1)
    world.step(300)
    dump = tmp_path / "dump.json"
    subprocess.run([BINARY, "--headless", "--seed", "12", "--keys", "1", "--frames", "600",
                    "--dump", str(dump)], check=True)
    assert world.dump() == json.loads(dump.read_text())


def test_a_stop_ends_a_world_playing_on_another_thread_and_those_not_begun():
    # run_many's stop of the other threads' worlds after Ctrl+C, which only the main thread
    # hears, shown on one world: its own thread plays it, this one stops it.
    plan = zotlings._runs.BatchPlan(["--mode", "1", "--seeds", "1-2", "--frames", "1000000000"])
    ended = []

    def play():
        try:
            plan.play(0)
        except zotlings._runs.RunsStopped as stopped:
            ended.append(str(stopped))

    player = threading.Thread(target=play, daemon=True)
    player.start()
    time.sleep(0.5)
    plan.stop()
    player.join(timeout=60)  # a billion frames would play for hours
    assert not player.is_alive()
    assert ended == ["mode 1 seed 1: stopped"]
    with pytest.raises(zotlings._runs.RunsStopped, match="mode 1 seed 2: stopped"):
        plan.play(1)
    assert plan.runs_csv().count("\n") == 1  # the header alone: no run was kept
