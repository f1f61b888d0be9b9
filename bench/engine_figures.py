#!/usr/bin/env python3
"""Runs a second of a batch beyond one machine, on this one machine: the same seeded runs as
one local batch, through GNU parallel on two ssh hosts and as a Slurm job array, each with
the same runs at once in all, so that they share the same cores; and what each engine adds
to a run.

    sudo python3 bench/engine_figures.py build/zotlings [--frames 1000] [--runs-per-job 8]
                                                        [--jobs N] [--repeat 3]

The hosts and the one-node cluster are those of the end-to-end tests (tests/e2e/engines.py),
started on loopback addresses and stopped again; the ssh pipe and the Slurm script are the
README's recipes, read from it as the tests read them. Needs root and the engines' packages
(scripts/install-deps.sh).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import engines  # noqa: E402


def timed(command, **kwargs):
    started = time.monotonic()
    subprocess.run(command, check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, **kwargs)
    return time.monotonic() - started


def local_batch(binary, folder, seeds, frames, jobs):
    return timed([binary, "batch", "--mode", "1", "--seeds", seeds, "--frames", frames,
                  "--jobs", str(jobs), "--out", os.path.join(folder, "results")])


# ssh's options that keep a host's first connection open for the next ones to go through.
KEPT_OPEN = "-o ControlMaster=auto -o ControlPath={folder}/%h.socket -o ControlPersist=60"


def ssh_batch(binary, folder, seeds, frames, jobs, kept_open=False):
    """The README's pipe, on two hosts with half the runs at once each, with ssh's
    connections each made anew or kept open; its time and that of the collect after it."""
    home, work = os.path.join(folder, "home"), os.path.join(folder, "work")
    hosts_folder = os.path.join(folder, "hosts")
    for path in (home, work, hosts_folder):
        os.makedirs(path)
    hosts = engines.SshHosts(hosts_folder, ["host1", "host2"], home)
    try:
        copy, pipe, collect = engines.readme_commands(
            "the recipe that tests/e2e/ssh_batch_test.py runs",
            [("build/", os.path.dirname(binary) + "/"),
             ("--seeds 1-5000 --frames 12000", f"--seeds {seeds} --frames {frames}"),
             ("8/host1,8/host2", f"{jobs // 2}/host1,{jobs // 2}/host2")])
        ssh = hosts.ssh_command + (" " + KEPT_OPEN.format(folder=folder) if kept_open else "")
        env = dict(os.environ, HOME=home, PARALLEL_SSH=ssh)
        shell = lambda command: timed(["bash", "-euo", "pipefail", "-c", command], cwd=work,
                                      env=env)
        shell(copy)
        return shell(pipe), shell(collect)
    finally:
        hosts.stop_all()


def slurm_batch(binary, cluster, folder, seeds, frames, jobs):
    """The README's script with a task a core, all at once; the time from its submission to
    its last task's end, and to the end of the job that writes the tables."""
    write, submit = engines.readme_commands(
        "the recipe that tests/e2e/slurm_batch_test.py runs",
        [("build/zotlings", binary), ("/shared/zotlings", folder),
         ("--seeds 1-5000 --frames 12000", f"--seeds {seeds} --frames {frames}"),
         ("--slurm-tasks 250 --slurm-at-once 50 --jobs 4", f"--slurm-tasks {jobs} --jobs 1")])
    subprocess.run(["bash", "-c", write], check=True, env=cluster.env, capture_output=True)
    started = time.monotonic()
    job = re.search(r"Submitted batch job (\d+)", cluster.client("bash", "-c", submit,
                                                                 check=True).stdout).group(1)
    tasks_ended = None
    while True:
        jobs_left = cluster.client("squeue", "-h", "-o", "%i").stdout.split()
        if tasks_ended is None and not any(j.startswith(job + "_") or j == job
                                           for j in jobs_left):
            tasks_ended = time.monotonic() - started
        if not jobs_left:
            return tasks_ended, time.monotonic() - started
        time.sleep(0.02)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--frames", type=int, default=1000)
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) // 2 * 2,
                        help="runs at once in all (even; default: the cores, rounded down)")
    parser.add_argument("--runs-per-job", type=int, default=8)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    jobs = args.jobs // 2 * 2
    runs = args.runs_per_job * jobs
    seeds, frames = f"1-{runs}", str(args.frames)
    for what, programs in (("the ssh hosts", engines.SSH_PROGRAMS),
                           ("the Slurm cluster", engines.SLURM_PROGRAMS)):
        try:
            engines.require(what, programs)
        except engines.EngineMissing as missing:
            sys.exit(str(missing))
    print(f"{runs} runs of {frames} frames in mode 1, {jobs} at once in all, "
          f"median of {args.repeat}")
    times = {"local": [], "ssh": [], "ssh kept open": [], "ssh collect": [], "slurm tasks": [],
             "slurm tables": []}
    with tempfile.TemporaryDirectory(prefix="zotlings-engine-bench-") as top:
        os.makedirs(os.path.join(top, "cluster"))
        cluster = engines.SlurmCluster(os.path.join(top, "cluster"), cpus=jobs)
        try:
            for attempt in range(args.repeat):
                folder = lambda name: tempfile.mkdtemp(prefix=f"{name}-", dir=top)
                times["local"].append(local_batch(binary, folder("local"), seeds, frames, jobs))
                pipe, collect = ssh_batch(binary, folder("ssh"), seeds, frames, jobs)
                times["ssh"].append(pipe)
                times["ssh collect"].append(collect)
                times["ssh kept open"].append(
                    ssh_batch(binary, folder("kept"), seeds, frames, jobs, kept_open=True)[0])
                tasks, tables = slurm_batch(binary, cluster, folder("slurm"), seeds, frames, jobs)
                times["slurm tasks"].append(tasks)
                times["slurm tables"].append(tables)
        finally:
            cluster.stop()
    median = {name: statistics.median(values) for name, values in times.items()}
    for name, label in (("local", "local batch --jobs"), ("ssh", "parallel, 2 ssh hosts"),
                        ("ssh kept open", "... ssh kept open"),
                        ("slurm tasks", "Slurm array's tasks"),
                        ("slurm tables", "... and its tables job")):
        print(f"{label:24} {median[name]:7.2f} s  {runs / median[name]:7.2f} runs a second"
              f"  ({', '.join(f'{t:.2f}' for t in times[name])} s)")
    print(f"{'--collect after ssh':24} {median['ssh collect']:7.2f} s")
    local_run = median["local"] * jobs / runs
    print(f"a run's core time in the local batch: {local_run * 1000:.0f} ms")
    for name, label in (("ssh", "parallel over ssh"),
                        ("ssh kept open", "parallel over ssh kept open"),
                        ("slurm tasks", "the Slurm array")):
        overhead = (median[name] - median["local"]) * jobs / runs
        print(f"{label} adds {overhead * 1000:.0f} ms of a core to each run "
              f"({overhead / local_run:.0%} of a run)")


if __name__ == "__main__":
    main()
