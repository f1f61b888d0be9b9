"""The README's recipe for a batch over ssh, run as it stands there on two ssh hosts that the
test starts on loopback addresses: GNU parallel makes the printed commands' runs on both and
brings each back, and --collect merges them into the tables of a local batch, also when one
host goes down in the middle."""
import csv
import os
import signal
import subprocess
import sys
import unittest

import engines
from support import Scratch, assert_same_tables, run

BINARY = None
SEEDS, FRAMES = "1-12", "1500"


def recipe(*extra):
    """The README's commands: the copy of the program, the pipe to parallel, the collect."""
    return engines.readme_commands(
        "the recipe that tests/e2e/ssh_batch_test.py runs",
        [("build/", os.path.dirname(BINARY) + "/"),
         ("--seeds 1-5000 --frames 12000", f"--seeds {SEEDS} --frames {FRAMES}"),
         ("8/host1,8/host2", "2/host1,2/host2"), *extra])


class SshBatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.local = Scratch()
        code, _, err = run(BINARY, "batch", "--mode", "1", "--seeds", SEEDS, "--frames", FRAMES,
                           "--out", cls.local.file("results"), timeout=120)
        assert code == 0, err

    @classmethod
    def tearDownClass(cls):
        cls.local.cleanup()

    def setUp(self):
        self.scratch = Scratch()
        self.addCleanup(self.scratch.cleanup)
        self.home, self.work = self.scratch.file("home"), self.scratch.file("work")
        os.makedirs(self.home)
        os.makedirs(self.work)
        hosts_folder = self.scratch.file("hosts")
        os.makedirs(hosts_folder)
        self.hosts = engines.SshHosts(hosts_folder, ["host1", "host2"], self.home)
        self.addCleanup(self.hosts.stop_all)
        self.env = dict(os.environ, HOME=self.home, PARALLEL_SSH=self.hosts.ssh_command)

    def start(self, script):
        process = subprocess.Popen(["bash", "-euo", "pipefail", "-c", script], cwd=self.work,
                                   env=self.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                   start_new_session=True)
        self.addCleanup(self.end, process)
        return process

    @staticmethod
    def end(process):
        """Ends what a failed test left going here: the shell, parallel and its ssh."""
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.communicate()

    def shell(self, script):
        process = self.start(script)
        output = process.communicate(timeout=240)[0]
        return process.returncode, output

    def assertLikeTheLocalBatch(self):
        assert_same_tables(self, os.path.join(self.work, "results"), self.local.file("results"))

    def test_the_recipe_runs_on_both_hosts_and_collects_the_local_batch(self):
        # parallel's job log says where each run was made.
        code, output = self.shell("\n".join(recipe(("--retries 3", "--retries 3 --joblog jobs"))))
        self.assertEqual(code, 0, output)
        self.assertLikeTheLocalBatch()
        for name in ("host1", "host2"):
            home = self.hosts.home_of(name)
            # The copy sent to the host, which its runs called ...
            self.assertTrue(os.path.isfile(os.path.join(home, "zotlings", "drive_c", "rux",
                                                        "SVGA256.BGI")), name)
            # ... and no run's folder left behind.
            self.assertEqual(os.listdir(os.path.join(home, ".parallel", "tmp")), [], name)
        with open(os.path.join(self.work, "jobs"), newline="") as f:
            jobs = list(csv.DictReader(f, delimiter="\t"))
        self.assertEqual(len(jobs), 12)
        self.assertEqual({job["Host"] for job in jobs}, {"host1", "host2"})

    def test_a_host_gone_midway_loses_no_run_and_counts_none_twice(self):
        copy, pipe, collect = recipe()
        code, output = self.shell(copy)
        self.assertEqual(code, 0, output)
        process = self.start(pipe)
        runs = os.path.join(self.work, "part", "runs")
        engines.wait_for(lambda: os.path.isdir(runs) and len(os.listdir(runs)) >= 3,
                         "three runs back", 120, 0.02)
        self.hosts.stop("host1")
        back_then = len(os.listdir(runs))
        first = process.communicate(timeout=240)[0]
        self.assertLess(back_then, 12, "host1 went down after the batch")
        # parallel's retries made again on host2 the runs that host1 was making; the same
        # pipe again makes any run still missing, and then prints nothing.
        code, second = self.shell(pipe)
        self.assertEqual(code, 0, first + second)
        printed = subprocess.run(["bash", "-c", pipe.split("|")[0].rstrip(" \\\n")],
                                 cwd=self.work, env=self.env, capture_output=True, text=True)
        self.assertEqual((printed.returncode, printed.stdout), (0, ""), printed.stderr)
        self.assertIn("12 runs already finished in part", printed.stderr)
        code, output = self.shell(collect)
        self.assertEqual(code, 0, output)
        self.assertLikeTheLocalBatch()
        self.assertEqual(sorted(os.listdir(runs)),
                         sorted(f"mode1-seed{seed}.json" for seed in range(1, 13)))


if __name__ == "__main__":
    BINARY = engines.binary_when_engine_starts("the ssh hosts", engines.SSH_PROGRAMS)
    unittest.main(verbosity=2)
