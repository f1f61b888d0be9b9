"""The zotlings module's World against the command line's run of the same world: its dump,
screenshot, --zotlings rows, --stats and --lineage; and its faults in the command line's
words. ZOTLINGS_BINARY names the built program."""
import io
import json
import os
import signal
import subprocess
import sys
import threading

import numpy
import pandas
import pytest

import zotlings

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from support import read_png  # noqa: E402

BINARY = os.environ["ZOTLINGS_BINARY"]


def command_line(tmp_path, *arguments):
    """Runs zotlings --headless with the arguments and gives what every output wrote."""
    out = {name: str(tmp_path / name) for name in
           ("dump.json", "shot.png", "zotlings.csv", "stats.csv", "lineage.csv", "state.png")}
    subprocess.run([BINARY, "--headless", *arguments, "--dump", out["dump.json"],
                    "--screenshot", out["shot.png"], "--zotlings", out["zotlings.csv"],
                    "--stats", out["stats.csv"], "--lineage", out["lineage.csv"],
                    "--save-state", out["state.png"]], check=True, timeout=120)
    return out


def fault_of(*arguments):
    """The command line's first line on standard error, without "zotlings: "."""
    done = subprocess.run([BINARY, "--headless", *arguments], capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 2
    return done.stderr.splitlines()[0].removeprefix("zotlings: ")


def seeded(seed, mode, rules=None):
    return lambda tmp_path: zotlings.World(seed=seed, mode=mode, rules=rules)


def from_state(tmp_path):
    made = command_line(tmp_path / "made", "--seed", "12", "--keys", "1", "--frames", "200") \
        if (tmp_path / "made").mkdir() is None else None
    with open(made["state.png"], "rb") as f:
        return zotlings.World(state=f.read(), rules={"MealSatiety": 50})


def state_arguments(tmp_path):
    return ["--load-state", str(tmp_path / "made" / "state.png"), "--rule", "MealSatiety=50"]


# Each world: how it is made, what is done with it, and the command line's arguments for the
# same world.
WORLDS = [
    ("mode 1", seeded(12, 1), lambda w: w.step(300),
     lambda t: ["--seed", "12", "--keys", "1", "--frames", "300"]),
    ("mode 2 with rules", seeded(7, 2, {"MealSatiety": 60, "HungerPerPass": 2}),
     lambda w: w.step(250),
     lambda t: ["--seed", "7", "--keys", "2", "--frames", "250", "--rule", "MealSatiety=60",
                "--rule", "HungerPerPass=2"]),
    ("a loaded state", from_state, lambda w: w.step(130),
     lambda t: state_arguments(t) + ["--frames", "330"]),
    ("going back", seeded(12, 1), lambda w: (w.step(400), w.go_to(150)),
     lambda t: ["--seed", "12", "--keys", "1 wait:400 goto:150"]),
    ("playing on after going back", seeded(12, 1),
     lambda w: (w.step(400), w.go_to(150), w.step(60)),
     lambda t: ["--seed", "12", "--keys", "1 wait:400 goto:150 wait:60", "--frames", "210"]),
    ("a rule change", seeded(9, 1), lambda w: (w.step(120), w.set_rule("MealSatiety", 35),
                                              w.step(130)),
     lambda t: ["--seed", "9", "--keys", "1 wait:120 rule:MealSatiety=35", "--frames", "250"]),
    ("a key script", seeded(5, 2), lambda w: (w.step(100), w.keys("right right wait:20 left"),
                                             w.step(150)),
     lambda t: ["--seed", "5", "--keys", "2 wait:100 right right wait:20 left", "--frames",
                "250"]),
]


@pytest.mark.parametrize("make, play, arguments", [w[1:] for w in WORLDS],
                         ids=[w[0] for w in WORLDS])
def test_a_world_gives_what_the_command_line_gives(tmp_path, make, play, arguments):
    world = make(tmp_path)
    play(world)
    out = command_line(tmp_path, *arguments(tmp_path))
    with open(out["dump.json"]) as f:
        assert world.dump() == json.load(f)
    width, height, _, palette, rows = read_png(out["shot.png"])
    assert world.screen().shape == (height, width)
    assert world.screen().tobytes() == b"".join(bytes(row) for row in rows)
    assert [tuple(c) for c in world.rgb()[0, :3]] == [palette[i] for i in rows[0][:3]]
    rows_then = pandas.read_csv(out["zotlings.csv"])
    rows_then = rows_then[rows_then.frame == world.frame].drop(columns="frame")
    pandas.testing.assert_frame_equal(world.zotlings(), rows_then.reset_index(drop=True))
    pandas.testing.assert_frame_equal(world.figures(), pandas.read_csv(out["stats.csv"]))
    pandas.testing.assert_frame_equal(world.lineage(), pandas.read_csv(out["lineage.csv"]))
    with open(out["state.png"], "rb") as f:
        assert world.state_bytes() == f.read()
    world.save_state(tmp_path / "saved.png")
    assert (tmp_path / "saved.png").read_bytes() == world.state_bytes()


def test_the_rules_in_force_and_a_change_from_the_next_frame():
    world = zotlings.World(seed=3, mode=1, rules={"MealSatiety": 60})
    assert len(world.rules) == 16 and world.rules["MealSatiety"] == 60
    world.set_rule("MealSatiety", 35)
    assert world.rules["MealSatiety"] == 60
    world.step(1)
    assert world.rules["MealSatiety"] == 35
    assert world.frame == 1


FAULTS = [
    ("no such rule", lambda: zotlings.World(seed=1, mode=1, rules={"Nonsense": 3}),
     ["--rule", "Nonsense=3"]),
    ("a value out of range", lambda: zotlings.World(seed=1, mode=1, rules={"MealSatiety": 99999}),
     ["--rule", "MealSatiety=99999"]),
    ("no whole number", lambda: zotlings.World(seed=1, mode=1).set_rule("MealSatiety", "wide"),
     ["--rule", "MealSatiety=wide"]),
    ("a bad key script", lambda: zotlings.World(seed=1, mode=1).keys("right nokey"),
     ["--keys", "right nokey"]),
    ("no state file", lambda: zotlings.World(state="/nonexistent/w.png"),
     ["--load-state", "/nonexistent/w.png"]),
]


@pytest.mark.parametrize("call, arguments", [f[1:] for f in FAULTS], ids=[f[0] for f in FAULTS])
def test_bad_input_raises_value_error_in_the_command_lines_words(call, arguments):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == fault_of(*arguments)


def test_state_bytes_that_are_no_state_and_a_mode_the_title_has_not_are_refused():
    with pytest.raises(ValueError, match="--load-state"):
        zotlings.World(state=b"not a picture")
    with pytest.raises(ValueError, match="mode 3"):
        zotlings.World(seed=1, mode=3)


def test_a_world_whose_program_ended_says_so():
    world = zotlings.World(seed=4, mode=1)
    world.step(30)
    world.keys("esc")
    world.step(10)
    assert world.ended
    with pytest.raises(RuntimeError, match="ended"):
        world.step(1)
    assert world.dump()["frames"] >= 30  # what it ended with is still there


def test_ctrl_c_stops_a_long_step_at_a_frame_boundary():
    world = zotlings.World(seed=4, mode=1)
    timer = threading.Timer(0.3, lambda: os.kill(os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        world.step(10**12)
    timer.join()
    frame = world.frame
    assert 0 < frame < 10**12
    world.step(5)  # the interpreter and the world go on
    assert world.frame == frame + 5
