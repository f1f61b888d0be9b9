"""A long headless session of the built program that goes back in its history again and
again, under several budgets: its peak resident memory must stay within the budget, what the
program takes without a history and a little slack, and its replay must end as it ended.

    history_memory_soak.py ZOTLINGS SEED FRAMES BUDGET_MIB...

The key script is random: worlds of 320 x 200 and now and then of 640 x 480, at speed 0, with
arrows, pauses and new worlds, and back:N and goto:F tokens, most followed by a key that cuts
a new branch, many looking back and returning through the kept future, a few cutting from far
back. It plays FRAMES frames outside its goings back and ends with a goto, where the run ends.
The same script without its goings back, with --history-memory 0, measures the program's own
memory. Each run, under each budget, writes its dump, its --stats and its replay; the replay,
played back, must write the same dump and the same --stats (one row a frame of the session's
last branch). The runs go four at a time, GNU time measuring each one's peak resident size.
Exit code 0 when every check held, 1 otherwise, 77 without GNU time.
"""
import hashlib
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

# A run's resident memory beyond the program's own and its history's budget: the heap's
# blocks freed but kept by the allocator, and a going back's working copies of the world (the
# keyframe's screen unpacked, the program's variables as JSON on their way back in place).
SLACK_MIB = 2.0
TIME = "/usr/bin/time"
# The longest single argument Linux passes a program is 128 KiB.
MOST_SCRIPT_BYTES = 120_000


def key_script(seed, frames):
    """The script, planned with a rough idea of where the session is: the frame shown and the
    last frame kept, so that its goings back land in the history."""
    pick = random.Random(seed).randrange
    keys = ["0", "0", "0", "left", "right", "K", "M", "space x"]
    script = ["1"]
    at = {"played": 0, "shown": 0, "kept": 0}

    def play(wait):
        script.append(f"wait:{wait}")
        at["played"] += wait
        at["shown"] += wait
        at["kept"] = max(at["kept"], at["shown"])

    def type_keys(count):
        script.extend(keys[pick(len(keys))] for _ in range(count))
        at["kept"] = at["shown"]  # a key for the program: a new branch from here

    def back(count):
        script.append(f"back:{count}")
        at["shown"] = max(0, at["shown"] - count)

    def go_to(frame):
        script.append(f"goto:{frame}")
        at["shown"] = min(frame, at["kept"])

    while at["played"] < frames:
        play(1 + pick(1500))
        roll = pick(1000)
        if roll < 650:
            type_keys(1 + pick(2))
        elif roll < 670:
            script.extend(["esc", "wait:1", "2" if pick(4) == 0 else "1"])  # a new world
            at["kept"] = at["shown"]
        elif roll < 820:
            back(1 + pick(300))  # then a key, at once or after a while
            if pick(2) == 0:
                play(1 + pick(60))
            type_keys(1)
        elif roll < 995:
            # A look back, and back to the end or past it through the kept future.
            if pick(2) == 0:
                back(1 + pick(30000))
            else:
                go_to(pick(at["kept"] + 1))
            if pick(2) == 0:
                play(1 + pick(200))
            if pick(4) == 0:
                back(1 + pick(100))
            go_to(at["kept"] + pick(2) * pick(1000))
        else:
            go_to(pick(at["kept"] + 1))  # a new branch from far back
            type_keys(1)
    go_to(pick(at["kept"] + 1))
    return " ".join(script)


def run(binary, args):
    """Runs the program headless; gives (exit code, stderr, peak resident MiB, seconds).
    GNU time measures it: a child of this process would count this process's own memory in
    its peak, which Linux takes over from the process forked into the program."""
    started = time.monotonic()
    with tempfile.NamedTemporaryFile() as peak:
        done = subprocess.run([TIME, "--quiet", "--format", "%M", "--output", peak.name, binary,
                               "--headless", *args], stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        kib = int(peak.read().split()[-1])
    return (done.returncode, done.stderr.decode("utf-8", "replace"), kib / 1024,
            time.monotonic() - started)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.file_digest(f, "sha256").hexdigest()


def main():
    if len(sys.argv) < 5:
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    if not os.access(TIME, os.X_OK):
        print(f"history_memory_soak: {TIME} is missing (Debian's package time)")
        return 77
    binary, seed, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    budgets = [int(budget) for budget in sys.argv[4:]]
    script = key_script(seed, frames)
    # Without its goings back, the script ends in the world, which would play on: Escape ends
    # it at the title, whose key wait ends a headless run.
    straight = re.sub(r" (back|goto):\d+", "", script) + " esc"
    goings_back = len(re.findall(r"\b(back|goto):", script))
    failures = []
    if len(script) > MOST_SCRIPT_BYTES:
        failures.append(f"the key script takes {len(script)} bytes, more than one argument may")

    with tempfile.TemporaryDirectory(prefix="history-memory-soak-") as folder:
        def files(name):
            return {kind: os.path.join(folder, f"{name}.{kind}")
                    for kind in ("json", "csv", "replay")}

        def session(budget):
            out = files(f"budget-{budget}")
            keys = script if budget > 0 else straight
            return run(binary, ["--seed", str(seed), "--keys", keys, "--history-memory",
                                str(budget), "--dump", out["json"], "--stats", out["csv"],
                                "--save-replay", out["replay"]])

        def replay(budget):
            played, out = files(f"replay-{budget}"), files(f"budget-{budget}")
            return run(binary, ["--replay", out["replay"], "--history-memory", "0", "--dump",
                                played["json"], "--stats", played["csv"]])

        with ThreadPoolExecutor(max_workers=4) as pool:
            sessions = dict(zip([0, *budgets], pool.map(session, [0, *budgets])))
            replays = dict(zip(budgets, pool.map(replay, budgets)))

        for budget, (code, said, _, _) in sessions.items():
            if code != 0:
                failures.append(f"--history-memory {budget} ended with {code}: {said.strip()}")
        own = sessions[0][2]
        print(f"seed {seed}: {frames} frames played, {goings_back} goings back, a script of "
              f"{len(script)} bytes; the program's own: {own:.1f} MiB resident at its peak, "
              f"{sessions[0][3]:.0f} s")
        for budget in budgets:
            code, said, peak, seconds = sessions[budget]
            played_code, played_said, _, played_seconds = replays[budget]
            mine, played = files(f"budget-{budget}"), files(f"replay-{budget}")
            ended = ""
            if code == 0:
                with open(mine["json"], encoding="utf-8") as f:
                    ended = re.search(r'"frames": (\d+)', f.read()).group(1)
            print(f"  --history-memory {budget}: {peak:.1f} MiB at its peak, "
                  f"{peak - own:+.1f} MiB over the program's own; {seconds:.0f} s, ended at "
                  f"frame {ended}; its replay {played_seconds:.0f} s")
            if peak > own + budget + SLACK_MIB:
                failures.append(f"--history-memory {budget} peaked at {peak:.1f} MiB, over "
                                f"{own:.1f} MiB of the program's own, {budget} MiB of the "
                                f"budget and {SLACK_MIB} MiB of slack")
            if code != 0:
                continue
            if played_code != 0:
                failures.append(f"the replay of --history-memory {budget} ended with "
                                f"{played_code}: {played_said.strip()}")
                continue
            for kind in ("json", "csv"):
                if digest(mine[kind]) != digest(played[kind]):
                    failures.append(f"the replay of --history-memory {budget} ends in another "
                                    f"{'dump' if kind == 'json' else '--stats'} than its session")
    for failure in failures:
        print(f"FAILED: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
