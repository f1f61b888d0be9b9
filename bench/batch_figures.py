#!/usr/bin/env python3
"""Runs a second of a batch: the same seeded runs with --jobs 1 and with every core, side by
side, and how close every core comes to cores x one job.

    python3 bench/batch_figures.py build/zotlings [--frames 1000] [--repeat 5]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def timed_batch(binary, jobs, seeds, frames, mode):
    folder = tempfile.mkdtemp(prefix="zotlings-batch-bench-")
    try:
        started = time.monotonic()
        subprocess.run([binary, "batch", "--mode", mode, "--seeds", f"1-{seeds}",
                        "--frames", str(frames), "--jobs", str(jobs), "--out", folder],
                       check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        return time.monotonic() - started
    finally:
        shutil.rmtree(folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--frames", type=int, default=1000)
    parser.add_argument("--mode", default="1")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--runs-per-core", type=int, default=8)
    args = parser.parse_args()
    cores = len(os.sched_getaffinity(0))
    seeds = args.runs_per_core * cores
    print(f"{cores} cores; {seeds} runs of {args.frames} frames in mode {args.mode}, "
          f"{args.repeat} pairs of batches, one job and every core in turn")
    # In turn, and the share taken pair by pair: a slow spell of a shared machine falls on
    # both batches of a pair.
    times = {1: [], cores: []}
    for _ in range(args.repeat):
        for jobs in (1, cores):
            times[jobs].append(timed_batch(args.binary, jobs, seeds, args.frames, args.mode))
    for jobs, taken in times.items():
        print(f"--jobs {jobs:3}: {statistics.median(taken):7.2f} s, "
              f"{seeds / statistics.median(taken):7.2f} runs a second"
              f" (batches {', '.join(f'{t:.2f}' for t in taken)} s)")
    shares = [one / (cores * every) for one, every in zip(times[1], times[cores])]
    print(f"every core gives {statistics.median(shares):.0%} of {cores} x one job, median of the "
          f"pairs ({', '.join(f'{share:.0%}' for share in shares)}; goal: at least 85%)")

if __name__ == "__main__":
    main()
