#!/usr/bin/env python3
"""Runs a second of run_many, the Python package's worlds on threads of one process, at one
thread and at every core, beside `zotlings batch` with --jobs 1 and every core on the same runs.

    PYTHONPATH=build/python python3 bench/run_many_figures.py build/zotlings [--frames 1000]
"""
import argparse
import os
import statistics
import time

import zotlings
from batch_figures import timed_batch  # beside this script


def timed_run_many(threads, seeds, frames, mode):
    started = time.monotonic()
    zotlings.run_many(seeds=range(1, seeds + 1), mode=mode, frames=frames, threads=threads)
    return time.monotonic() - started


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--frames", type=int, default=1000)
    parser.add_argument("--mode", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--runs-per-core", type=int, default=8)
    args = parser.parse_args()
    cores = len(os.sched_getaffinity(0))
    seeds = args.runs_per_core * cores
    print(f"{cores} cores; {seeds} runs of {args.frames} frames in mode {args.mode}, "
          f"median of {args.repeat}")
    ways = [("zotlings batch --jobs 1", lambda: timed_batch(args.binary, 1, seeds, args.frames,
                                                            str(args.mode))),
            (f"zotlings batch --jobs {cores}",
             lambda: timed_batch(args.binary, cores, seeds, args.frames, str(args.mode))),
            ("run_many threads=1", lambda: timed_run_many(1, seeds, args.frames, args.mode)),
            (f"run_many threads={cores}",
             lambda: timed_run_many(cores, seeds, args.frames, args.mode))]
    for name, timed in ways:
        times = [timed() for _ in range(args.repeat)]
        median = statistics.median(times)
        print(f"{name:28}: {median:7.2f} s, {seeds / median:7.2f} runs a second"
              f" ({', '.join(f'{t:.2f}' for t in times)} s)")


if __name__ == "__main__":
    main()
