"""Writes that fail, end to end: a file that would grow past the file size limit (ulimit -f)
or meets a full disk (a small tmpfs) is reported as "cannot write F: why" with the documented
exit code, in runs and in batches, and leaves no temporary file behind."""
import os
import re
import sys
import unittest

from support import Scratch, SmallDisk, run, temporary_files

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


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
