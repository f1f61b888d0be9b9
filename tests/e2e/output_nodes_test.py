"""Outputs at paths that are not plain files, end to end: through a symbolic link the file at
its end is written and the link kept; a named pipe or a character device is written into as it
is, never replaced; a folder or a socket is refused before the run. Two outputs on one file
are refused, naming both. The same for a batch's own files. Every node is made in the test's
own folder."""
import os
import socket
import stat
import sys
import threading
import time
import unittest

from support import Scratch, read_bytes, run, temporary_files

BINARY = None
RUN = ["--headless", "--seed", "3", "--keys", "1", "--frames", "40"]
# Every output option of the program, each with the name of its file.
OUTPUTS = [("--screenshot", "shot.png"), ("--text", "screen.txt"), ("--dump", "dump.json"),
           ("--record", "run.gif"), ("--stats", "stats.csv"), ("--plot", "plot.svg"),
           ("--save-replay", "run.replay"), ("--save-state", "state.png"),
           ("--lineage", "lineage.csv"), ("--zotlings", "zotlings.csv"),
           ("--dynasties", "dynasties.svg")]
# A copy of /dev/null's and of /dev/full's node.
NULL_DEVICE, FULL_DEVICE = os.makedev(1, 3), os.makedev(1, 7)


def output_arguments(folder):
    return [word for option, name in OUTPUTS for word in (option, os.path.join(folder, name))]


class Readers:
    """A thread for each named pipe, reading it to its end."""

    def __init__(self, paths):
        self.got = {}
        self.threads = [threading.Thread(target=self._read, args=(path,), daemon=True)
                        for path in paths]
        for thread in self.threads:
            thread.start()

    def _read(self, path):
        with open(path, "rb") as pipe:
            self.got[path] = pipe.read()

    def join(self):
        """What each pipe gave, once the program has ended: a pipe it never wrote into gives
        nothing (its reader waits on, in the background, until the test ends)."""
        deadline = time.monotonic() + 10
        for thread in self.threads:
            thread.join(timeout=max(0, deadline - time.monotonic()))
        return self.got


class OutputNodesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()
        self.addCleanup(self.scratch.cleanup)
        # What every output holds as a plain file.
        self.plain = self.folder("plain")
        code, _, err = run(BINARY, *RUN, *output_arguments(self.plain))
        self.assertEqual(code, 0, err)

    def folder(self, name):
        path = self.scratch.file(name)
        os.makedirs(path, exist_ok=True)
        return path

    def assert_as_plain(self, name, data):
        self.assertEqual(data, read_bytes(os.path.join(self.plain, name)), name)

    def test_an_output_through_links_writes_the_file_at_their_end_and_keeps_them(self):
        # A link to a link to a file (relative targets, from each link's folder), and a link
        # to no file yet, which makes it.
        for kind, target_there in (("a chain of links to a file", True),
                                   ("a link to no file yet", False)):
            with self.subTest(kind=kind):
                links, chain = self.folder(f"{kind}/links"), self.folder(f"{kind}/chain")
                targets = self.folder(f"{kind}/targets")
                for _, name in OUTPUTS:
                    if target_there:
                        with open(os.path.join(targets, name), "wb") as f:
                            f.write(b"an older file, longer than nothing" * 100)
                        os.symlink(os.path.join("..", "targets", name), os.path.join(chain, name))
                        os.symlink(os.path.join("..", "chain", name), os.path.join(links, name))
                    else:
                        os.symlink(os.path.join("..", "targets", name), os.path.join(links, name))
                code, _, err = run(BINARY, *RUN, *output_arguments(links))
                self.assertEqual(code, 0, err)
                for _, name in OUTPUTS:
                    self.assertTrue(os.path.islink(os.path.join(links, name)), name)
                    self.assert_as_plain(name, read_bytes(os.path.join(targets, name)))
                self.assertEqual(temporary_files(self.scratch.path), [])

    def test_an_output_at_a_named_pipe_is_written_into_it(self):
        pipes = self.folder("pipes")
        paths = [os.path.join(pipes, name) for _, name in OUTPUTS]
        for path in paths:
            os.mkfifo(path)
        readers = Readers(paths)
        code, _, err = run(BINARY, *RUN, *output_arguments(pipes))
        self.assertEqual(code, 0, err)
        got = readers.join()
        for (_, name), path in zip(OUTPUTS, paths):
            self.assertTrue(stat.S_ISFIFO(os.lstat(path).st_mode), name)
            self.assert_as_plain(name, got.get(path))
        self.assertEqual(temporary_files(self.scratch.path), [])

    def test_a_pipe_whose_reader_has_gone_fails_and_the_other_files_are_written(self):
        pipe = self.scratch.file("pipe")
        os.mkfifo(pipe)

        def read_a_little():
            with open(pipe, "rb") as f:
                f.read(10)
        reader = threading.Thread(target=read_a_little, daemon=True)
        reader.start()
        dump = self.scratch.file("dump.json")
        # More rows than the pipe holds, after the reader has gone.
        code, _, err = run(BINARY, "--headless", "--seed", "3", "--keys", "1", "--frames", "300",
                           "--zotlings", pipe, "--dump", dump)
        self.assertEqual(code, 3, err)
        self.assertEqual(err, f"zotlings: cannot write {pipe}: Broken pipe\n")
        self.assertTrue(os.path.getsize(dump) > 0)

    def make_device(self, path, device):
        if os.geteuid() != 0:
            self.skipTest("making a device node needs root")
        os.mknod(path, 0o666 | stat.S_IFCHR, device)

    def test_an_output_at_a_character_device_is_written_into_it(self):
        devices = self.folder("devices")
        for _, name in OUTPUTS:
            self.make_device(os.path.join(devices, name), NULL_DEVICE)
        code, _, err = run(BINARY, *RUN, *output_arguments(devices))
        self.assertEqual(code, 0, err)
        for _, name in OUTPUTS:
            node = os.lstat(os.path.join(devices, name))
            self.assertTrue(stat.S_ISCHR(node.st_mode), name)
            self.assertEqual(node.st_rdev, NULL_DEVICE, name)
        self.assertEqual(temporary_files(self.scratch.path), [])

    def test_an_output_at_a_full_device_says_so_and_keeps_it(self):
        for option, name in OUTPUTS:
            with self.subTest(option=option):
                full = os.path.join(self.folder(option), name)
                self.make_device(full, FULL_DEVICE)
                code, _, err = run(BINARY, *RUN, option, full)
                self.assertEqual(code, 3, err)
                self.assertEqual(err, f"zotlings: cannot write {full}: No space left on device\n")
                node = os.lstat(full)
                self.assertTrue(stat.S_ISCHR(node.st_mode))
                self.assertEqual(node.st_rdev, FULL_DEVICE)

    def test_an_output_at_a_folder_or_a_socket_is_refused_before_the_run(self):
        nodes = self.folder("nodes")
        folder = os.path.join(nodes, "folder")
        os.mkdir(folder)
        sock = os.path.join(nodes, "socket")
        listening = socket.socket(socket.AF_UNIX)
        self.addCleanup(listening.close)
        listening.bind(sock)
        for node, what in ((folder, "is a folder"), (sock, "is a socket")):
            for option, _ in OUTPUTS:
                with self.subTest(node=what, option=option):
                    # A file of another output, which a refused run does not write.
                    witness = os.path.join(nodes, "witness")
                    other = "--text" if option == "--dump" else "--dump"
                    code, _, err = run(BINARY, *RUN, other, witness, option, node)
                    self.assertEqual(code, 2, err)
                    self.assertEqual(err, f"zotlings: cannot write {node}: {node} {what}\n")
                    self.assertFalse(os.path.exists(witness))
        self.assertTrue(stat.S_ISSOCK(os.lstat(sock).st_mode))

    def test_two_outputs_on_one_file_are_refused_naming_both(self):
        here = self.folder("same")
        at = lambda name: os.path.join(here, name)
        os.mkdir(at("sub"))
        os.symlink("x.csv", at("to-x"))              # x.csv is no file yet
        with open(at("old.png"), "wb") as f:
            f.write(b"a picture")
        os.link(at("old.png"), at("hard.png"))       # another name of the same file
        os.symlink("sub", at("down"))                # down/.. is the folder of sub, here
        cases = [
            (["--zotlings", "s.csv", "--stats", "s.csv"], "--stats s.csv and --zotlings s.csv"),
            (["--lineage", "x.csv", "--dump", "./x.csv"], "--dump ./x.csv and --lineage x.csv"),
            (["--dynasties", "y.svg", "--plot", "sub/../y.svg"],
             "--plot sub/../y.svg and --dynasties y.svg"),
            (["--text", "to-x", "--zotlings", "x.csv"], "--text to-x and --zotlings x.csv"),
            (["--save-state", "hard.png", "--screenshot", "old.png"],
             "--screenshot old.png and --save-state hard.png"),
            (["--record", "down/../r.gif", "--save-replay", here + "/r.gif"],
             f"--record down/../r.gif and --save-replay {here}/r.gif"),
        ]
        before = sorted(os.listdir(here))
        for args, both in cases:
            with self.subTest(args=args):
                code, _, err = run(BINARY, *RUN, *args, cwd=here)
                self.assertEqual(code, 2, err)
                self.assertEqual(err, f"zotlings: {both} name the same file\n")
                self.assertEqual(sorted(os.listdir(here)), before)
        self.assertEqual(read_bytes(at("old.png")), b"a picture")


class BatchOutputNodesTest(unittest.TestCase):
    def setUp(self):
        self.scratch = Scratch()
        self.addCleanup(self.scratch.cleanup)
        self.out = self.scratch.file("out")
        os.mkdir(self.out)

    def batch(self, *args):
        return run(BINARY, "batch", "--mode", "1", "--seeds", "1-2", "--frames", "30",
                   "--out", self.out, *args, timeout=120)

    def test_the_batchs_files_through_links_write_their_targets(self):
        targets = self.scratch.file("elsewhere")
        os.mkdir(targets)
        names = ["runs.csv", "population.csv", "report.svg"]
        for name in names:
            os.symlink(os.path.join("..", "elsewhere", name), os.path.join(self.out, name))
        code, _, err = self.batch()
        self.assertEqual(code, 0, err)
        for name in names:
            self.assertTrue(os.path.islink(os.path.join(self.out, name)), name)
            self.assertTrue(os.path.getsize(os.path.join(targets, name)) > 0, name)
        self.assertTrue(read_bytes(os.path.join(targets, "runs.csv")).startswith(b"seed,mode,"))
        # The Slurm script too, through a link and into a named pipe.
        os.symlink("script-itself.sh", self.scratch.file("job.sh"))
        code, _, err = self.batch("--slurm", self.scratch.file("job.sh"))
        self.assertEqual(code, 0, err)
        self.assertTrue(os.path.islink(self.scratch.file("job.sh")))
        script = read_bytes(self.scratch.file("script-itself.sh"))
        self.assertTrue(script.startswith(b"#!"), script[:40])
        pipe = self.scratch.file("job.pipe")
        os.mkfifo(pipe)
        readers = Readers([pipe])
        code, _, err = self.batch("--slurm", pipe)
        self.assertEqual(code, 0, err)
        self.assertTrue(readers.join()[pipe].startswith(b"#!"))
        self.assertEqual(temporary_files(self.scratch.path), [])

    def test_a_batchs_file_at_a_folder_or_on_another_is_refused_before_any_run(self):
        report = os.path.join(self.out, "report.svg")
        os.mkdir(report)
        code, _, err = self.batch()
        self.assertEqual(code, 2, err)
        self.assertEqual(err, f"zotlings batch: cannot write {report}: {report} is a folder\n")
        self.assertEqual(os.listdir(os.path.join(self.out, "runs")), [])
        os.rmdir(report)
        for script, table in ((os.path.join(self.out, "runs.csv"), "runs.csv"),
                              (os.path.join(self.out, "..", "out", "batch.json"), "batch.json")):
            with self.subTest(script=script):
                code, _, err = self.batch("--slurm", script)
                self.assertEqual(code, 2, err)
                self.assertEqual(err, f"zotlings batch: the batch's {self.out}/{table} and "
                                      f"--slurm {script} name the same file\n")
        self.assertFalse(os.path.exists(os.path.join(self.out, "runs.csv")))

    def test_a_slurm_script_at_a_full_device_says_so(self):
        if os.geteuid() != 0:
            self.skipTest("making a device node needs root")
        full = self.scratch.file("full")
        os.mknod(full, 0o666 | stat.S_IFCHR, FULL_DEVICE)
        code, _, err = self.batch("--slurm", full)
        self.assertEqual(code, 3, err)
        self.assertEqual(err, f"zotlings batch: cannot write {full}: No space left on device\n")
        self.assertTrue(stat.S_ISCHR(os.lstat(full).st_mode))


if __name__ == "__main__":
    BINARY = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
