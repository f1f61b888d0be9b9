"""Writes that fail, end to end: a file that would grow past the file size limit (ulimit -f)
or meets a full disk (a small tmpfs) is reported as "cannot write F: why" with the documented
exit code, in runs and in batches, and leaves no temporary file behind."""
import os
import re
import subprocess
import sys
import unittest

from support import Scratch, SmallDisk, read_json, run, temporary_files

BINARY = None
# Room for some pages of output: less than a dump, a run's figures or a recording.
ROOM = 16 * 1024
FAULTS = ["File too large", "No space left on device"]


class FailedWritesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()
        self.addCleanup(self.scratch.cleanup)  # after the disk's unmounting, added later

    def room(self, fault, name, size=ROOM):
        """A folder to write in, the file size limit of the program, and the disk: for "File
        too large" a folder of the scratch and a limit of size, otherwise a disk of size."""
        if fault == "File too large":
            os.makedirs(self.scratch.file(name))
            return self.scratch.file(name), size, None
        disk = SmallDisk(self, self.scratch.file(name), size)
        return disk.path, None, disk

    # Each case: what fails, the options with the file that fails as FILE, whether the run
    # ends at the failure (a file written as the run goes) rather than at its --frames.
    RUN_CASES = [
        ("a file written at the end", ["--frames", "300", "--dump", "FILE"], False),
        ("figures written as the run goes", ["--frames", "3000", "--stats", "FILE"], True),
        ("a recording written as the run goes", ["--frames", "300", "--record", "FILE"], True),
    ]

    def test_a_run_says_which_file_it_cannot_write_and_leaves_no_temporary_file(self):
        for fault in FAULTS:
            for number, (what, options, ends_there) in enumerate(self.RUN_CASES):
                with self.subTest(fault=fault, what=what):
                    folder, limit, _ = self.room(fault, f"{number}-{fault}")
                    path = os.path.join(folder, "out")
                    replay = os.path.join(self.scratch.path, f"{number}-{fault}.replay")
                    code, _, err = run(BINARY, "--headless", "--seed", "21", "--keys", "1",
                                       *[path if word == "FILE" else word for word in options],
                                       "--save-replay", replay, file_size_limit=limit)
                    self.assertEqual(code, 3, err)
                    self.assertEqual(err, f"zotlings: cannot write {path}: {fault}\n")
                    self.assertFalse(os.path.exists(path))
                    self.assertEqual(temporary_files(self.scratch.path), [])
                    # The other files are written, and the replay ends where the run did.
                    with open(replay) as f:
                        end = int(re.search(r"^end (\d+)\.", f.read(), re.M).group(1))
                    frames = int(options[1])
                    self.assertLess(end, frames) if ends_there else self.assertEqual(end, frames)

    def batch(self, *args, limit=None):
        return run(BINARY, "batch", "--mode", "1", "--frames", "600", *args, timeout=120,
                   file_size_limit=limit)

    def test_a_batch_says_which_file_it_cannot_write_and_leaves_no_temporary_file(self):
        for fault in FAULTS:
            with self.subTest(fault=fault, what="the runs' figures"):
                # Under the limit, each run's figures are too large; on the disk, a batch
                # began there before it filled up, and the run it has not made fails.
                folder, limit, disk = self.room(fault, f"runs-{fault}", 64 * 1024)
                out = os.path.join(folder, "out")
                if disk:
                    code, _, err = self.batch("--seeds", "1", "--out", out)
                    self.assertEqual(code, 0, err)
                    disk.fill()
                code, _, err = self.batch("--seeds", "1-2", "--out", out, limit=limit and 8192)
                work = os.path.join(out, "work", "mode1-seed2.csv")
                self.assertIn(f"zotlings batch: mode 1 seed 2 failed, exit code 3: ", err)
                if disk:  # nor its message, nor the tables
                    self.assertIn(f"exit code 3: cannot write {work}\n", err)
                    self.assertIn(f"zotlings batch: cannot write {out}/runs.csv: {fault}\n", err)
                    self.assertEqual(code, 3, err)
                else:
                    self.assertIn(f"zotlings: cannot write {work}: {fault}\n", err)
                    self.assertEqual(code, 4, err)
                self.assertEqual(temporary_files(folder), [])
            with self.subTest(fault=fault, what="the batch's tables"):
                folder, limit, disk = self.room(fault, f"tables-{fault}", 64 * 1024)
                out = os.path.join(folder, "out")
                code, _, err = self.batch("--seeds", "1-3", "--out", out)
                self.assertEqual(code, 0, err)
                run_file = read_json(os.path.join(out, "runs", "mode1-seed1.json"))
                if disk:
                    disk.fill()
                code, _, err = self.batch("--seeds", "1-3", "--out", out,
                                          "--tables-only", limit=limit and 1024)
                table = "runs.csv" if disk else "population.csv"  # runs.csv fits the limit
                self.assertEqual(code, 3, err)
                self.assertIn(f"zotlings batch: cannot write {out}/{table}: {fault}\n", err)
                self.assertEqual(temporary_files(folder), [])
                self.assertEqual(read_json(os.path.join(out, "runs", "mode1-seed1.json")), run_file)

    def test_a_batch_on_a_full_disk_cannot_begin_its_folder(self):
        disk = SmallDisk(self, self.scratch.file("disk"), ROOM)
        disk.fill()
        out = os.path.join(disk.path, "out")
        code, _, err = self.batch("--seeds", "1", "--out", out)
        self.assertEqual(code, 3, err)
        self.assertEqual(err, f"zotlings batch: cannot write {out}/batch.json: No space left on device\n")
        self.assertEqual(temporary_files(disk.path), [])


    def test_commands_that_cannot_be_printed_are_said_to_fail(self):
        with open("/dev/full", "wb") as full:
            done = subprocess.run([BINARY, "batch", "--mode", "1", "--seeds", "1-3", "--frames", "10",
                                   "--out", self.scratch.file("out"), "--print-commands"],
                                  stdout=full, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                  timeout=60)
        self.assertEqual(done.returncode, 3)
        self.assertEqual(done.stderr.decode(),
                         "zotlings batch: cannot write the commands: No space left on device\n")


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
