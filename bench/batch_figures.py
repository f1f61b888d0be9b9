#!/usr/bin/env python3
"""Runs a second of a batch: the same seeded runs with --jobs 1 and with every core, side by
side, and how close every core comes to cores x one job.

    python3 bench/batch_figures.py build/zotlings [--frames 1000] [--repeat 3]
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
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--runs-per-core", type=int, default=8)
    args = parser.parse_args()
    cores = len(os.sched_getaffinity(0))
    seeds = args.runs_per_core * cores
    print(f"{cores} cores; {seeds} runs of {args.frames} frames in mode {args.mode}, "
          f"median of {args.repeat} batches")
    rates = {}
    for jobs in (1, cores):
        times = [timed_batch(args.binary, jobs, seeds, args.frames, args.mode)
                 for _ in range(args.repeat)]
        rates[jobs] = seeds / statistics.median(times)
        print(f"--jobs {jobs:3}: {statistics.median(times):7.2f} s, {rates[jobs]:7.2f} runs a second"
              f" (batches {', '.join(f'{t:.2f}' for t in times)} s)")
    share = rates[cores] / (cores * rates[1])
    print(f"every core gives {share:.0%} of {cores} x one job (goal: at least 80%)")


if __name__ == "__main__":
    main()
