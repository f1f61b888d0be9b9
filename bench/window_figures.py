#!/usr/bin/env python3
"""Whole-program figures of the window under Xvfb beside headless runs.

Usage: window_figures.py BUILD/zotlings

Prints frames per second of a seeded 320 x 200 world at speed 0, headless and in the
window (same seed, keys and frames), the processor time used over 10 seconds at the
title and in a pause, and the peak memory of both runs.
"""
import os
import resource
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from window import VirtualScreen  # noqa: E402

SEED_AND_KEYS = ["--seed", "21", "--keys", "1"]
SHORT, LONG = 1000, 3000  # frames; the difference leaves out start-up and window opening
ROUNDS = 7  # medians of this many


def timed(command, env):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, env=env, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, after.ru_maxrss / 1024.0 if after.ru_maxrss > before.ru_maxrss else before.ru_maxrss / 1024.0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(binary, screen, args, settle=2.0, span=10.0):
    process = subprocess.Popen([binary, *args], env=screen.env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        start = cpu_seconds(process.pid)
        time.sleep(span)
        return (cpu_seconds(process.pid) - start) / span * 100.0
    finally:
        process.kill()
        process.wait()


def main():
    binary = os.path.abspath(sys.argv[1])
    screen = VirtualScreen()
    try:
        samples, peaks = {"headless": [], "window": []}, {}
        for round_number in range(ROUNDS):  # in turn, so that a drift of the machine's speed hits both
            for name, prefix, env in (("headless", ["--headless"], dict(os.environ)),
                                      ("window", [], screen.env)):
                short, _ = timed([binary, *prefix, *SEED_AND_KEYS, "--frames", str(SHORT)], env)
                long, peak = timed([binary, *prefix, *SEED_AND_KEYS, "--frames", str(LONG)], env)
                if round_number == 0:  # the children's peak only grows: read it as it first rises
                    peaks[name] = peak
                samples[name].append((LONG - SHORT) / (long - short))
        rates = {name: statistics.median(values) for name, values in samples.items()}
        print(f"headless: {rates['headless']:8.0f} frames/s median (frames {SHORT} to {LONG}), peak {peaks['headless']:.1f} MiB")
        print(f"window:   {rates['window']:8.0f} frames/s median (frames {SHORT} to {LONG}), peak {peaks['window']:.1f} MiB "
              f"({rates['window'] / rates['headless'] * 100:.0f}% of headless)")
        print(f"title:    {idle_cpu(binary, screen, []):.2f}% of a core over 10 s")
        print(f"pause:    {idle_cpu(binary, screen, ['--keys', '1 wait:5 space']):.2f}% of a core over 10 s")
    finally:
        screen.close()


if __name__ == "__main__":
    main()
