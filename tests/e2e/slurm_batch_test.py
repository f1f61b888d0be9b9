"""The README's recipe for a batch on Slurm, run as it stands there on a one-node Slurm
cluster that the test starts on 127.0.0.1: the script's job array makes the runs and its
last job the tables of a local batch; a task made to fail leaves its runs named as missing,
and the script submitted again makes exactly those."""
import glob
import os
import re
import shutil
import subprocess
import sys
import unittest

import engines
from support import Scratch, assert_same_tables, read_bytes, run

BINARY = None
SEEDS, FRAMES = "1-7", "300"  # in both modes: 14 runs, in 3 tasks


def run_files(results):
    """Every kept run's file, with its bytes and the time it was written."""
    runs = os.path.join(results, "runs")
    return {name: (read_bytes(os.path.join(runs, name)),
                   os.stat(os.path.join(runs, name)).st_mtime_ns) for name in os.listdir(runs)}


class SlurmBatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = Scratch()
        cls.local = cls.scratch.file("local")
        code, _, err = run(BINARY, "batch", "--mode", "1,2", "--seeds", SEEDS, "--frames", FRAMES,
                           "--out", cls.local, timeout=120)
        assert code == 0, err
        os.makedirs(cls.scratch.file("cluster"))
        cls.cluster = engines.SlurmCluster(cls.scratch.file("cluster"), cpus=4)

    @classmethod
    def tearDownClass(cls):
        cls.cluster.stop()
        cls.scratch.cleanup()

    def setUp(self):
        self.shared = self.scratch.file(self.id().rsplit(".", 1)[1])
        os.makedirs(self.shared)
        self.results = os.path.join(self.shared, "results")
        self.write, self.submit = engines.readme_commands(
            "the recipe that tests/e2e/slurm_batch_test.py runs",
            [("build/zotlings", BINARY), ("/shared/zotlings", self.shared),
             ("--seeds 1-5000 --frames 12000", f"--seeds {SEEDS} --frames {FRAMES}"),
             ("--slurm-tasks 250 --slurm-at-once 50 --jobs 4",
              "--slurm-tasks 3 --slurm-at-once 2 --jobs 2")])

    def shell(self, command):
        done = subprocess.run(["bash", "-euo", "pipefail", "-c", command], cwd=self.shared,
                              env=self.cluster.env, capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=120)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout + done.stderr

    def submit_and_wait(self):
        """Submits the script, waits for its tasks and its last job; gives the array's job
        number and the last job's log."""
        job = re.search(r"Submitted batch job (\d+)", self.shell(self.submit)).group(1)
        self.cluster.wait_until_idle()
        logs = sorted(glob.glob(os.path.join(self.results, "slurm", "tables-*.out")),
                      key=lambda path: int(re.search(r"(\d+)\.out$", path).group(1)))
        self.assertTrue(logs and int(re.search(r"(\d+)\.out$", logs[-1]).group(1)) > int(job),
                        logs)
        with open(logs[-1]) as f:
            return job, f.read()

    def task_state(self, job, task):
        shown = self.cluster.client("scontrol", "-o", "show", "job", f"{job}_{task}").stdout
        return re.search(r"JobState=(\S+)", shown).group(1), re.search(r"ExitCode=(\S+)",
                                                                       shown).group(1)

    def assertLikeTheLocalBatch(self):
        assert_same_tables(self, self.results, self.local)

    def test_the_job_array_and_its_last_job_make_the_local_batch(self):
        self.shell(self.write)
        job, tables_log = self.submit_and_wait()
        self.assertNotIn("missing", tables_log)
        self.assertIn(f"14 runs already finished in {self.results}", tables_log)
        self.assertLikeTheLocalBatch()
        for task in range(3):
            self.assertEqual(self.task_state(job, task), ("COMPLETED", "0:0"), task)
            with open(os.path.join(self.results, "slurm", f"task-{job}-{task}.out")) as f:
                self.assertIn("runs, 0 failed", f.read())
        self.assertEqual(os.listdir(os.path.join(self.results, "work")), [])

    def test_a_failed_task_leaves_its_runs_named_and_the_script_again_makes_just_those(self):
        self.shell(self.write)
        # Task 1 of 3 makes runs 1, 4, 7, 10 and 13 of the 14: mode 1 seeds 2 and 5, mode 2
        # seeds 1, 4 and 7. Two of them cannot write their figures where a folder stands.
        obstacles = [os.path.join(self.results, "work", name)
                     for name in ("mode1-seed5.csv", "mode2-seed4.csv")]
        for obstacle in obstacles:
            os.makedirs(obstacle)
        job, tables_log = self.submit_and_wait()
        self.assertEqual(self.task_state(job, 1), ("FAILED", "4:0"))
        self.assertEqual(self.task_state(job, 0), ("COMPLETED", "0:0"))
        self.assertIn(f"2 of 14 runs are missing in {self.results}: mode 1 seed 5; mode 2 seed 4",
                      tables_log)
        with open(os.path.join(self.results, "runs.csv")) as f:
            self.assertEqual(len(f.read().splitlines()), 1 + 12)
        kept = run_files(self.results)
        self.assertEqual(len(kept), 12)

        for obstacle in obstacles:
            shutil.rmtree(obstacle)
        job, tables_log = self.submit_and_wait()
        self.assertNotIn("missing", tables_log)
        self.assertLikeTheLocalBatch()
        made_again = run_files(self.results)
        self.assertEqual(sorted(set(made_again) - set(kept)),
                         ["mode1-seed5.json", "mode2-seed4.json"])
        for name, before in kept.items():
            self.assertEqual(made_again[name], before, name)
        for task in range(3):
            self.assertEqual(self.task_state(job, task), ("COMPLETED", "0:0"), task)


if __name__ == "__main__":
    BINARY = engines.binary_when_engine_starts("the Slurm cluster", engines.SLURM_PROGRAMS)
    unittest.main(verbosity=2)
