"""Helpers for the end-to-end tests: running the built program and reading what it wrote."""
import csv
import errno
import json
import os
import resource
import struct
import subprocess
import tempfile
import unittest
import zlib


def run(binary, *args, env=None, cwd=None, timeout=60, file_size_limit=None):
    """Runs the program and gives (exit code, stdout, stderr); file_size_limit: the most
    bytes a file it writes may hold, as `ulimit -f` sets (its children inherit it)."""
    full_env = dict(os.environ)
    full_env.update(env or {})

    def limit_file_size():
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    done = subprocess.run([binary, *args], capture_output=True, timeout=timeout, env=full_env,
                          cwd=cwd, stdin=subprocess.DEVNULL,
                          preexec_fn=limit_file_size if file_size_limit is not None else None)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")


def read_png(path):
    """Gives (width, height, colour type, palette entries, rows of bytes) of a PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos = 8
    idat = b""
    palette = []
    width = height = colour_type = bit_depth = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, bit_depth, colour_type = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    assert bit_depth == 8
    channels = {3: 1, 2: 3}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, line = line[0], bytearray(line[1:])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, colour_type, palette, rows


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def assert_same_tables(test, folder, other):
    """Two results folders hold the same tables: runs.csv but for its run times, which no
    two batches share, and population.csv and report.svg to the byte."""
    def rows(folder):
        with open(os.path.join(folder, "runs.csv"), newline="") as f:
            return [{k: v for k, v in row.items() if k != "seconds"}
                    for row in csv.DictReader(f)]
    test.assertEqual(rows(folder), rows(other))
    for name in ("population.csv", "report.svg"):
        test.assertEqual(read_bytes(os.path.join(folder, name)),
                         read_bytes(os.path.join(other, name)), name)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


class ProgramTestCase(unittest.TestCase):
    """Runs of the headless program, binary, in a scratch folder of their own."""

    binary = None
    timeout = 60  # seconds a run may take

    def setUp(self):
        self.scratch = Scratch()

    def tearDown(self):
        self.scratch.cleanup()

    def run_program(self, *args):
        return run(self.binary, "--headless", *args, timeout=self.timeout)

    def outputs(self, name, *args):
        """Runs the program to its dump and screenshot and gives their bytes."""
        dump, png = self.scratch.file(name + ".json"), self.scratch.file(name + ".png")
        code, _, err = self.run_program(*args, "--dump", dump, "--screenshot", png)
        self.assertEqual(code, 0, err)
        with open(dump, "rb") as d, open(png, "rb") as p:
            return d.read(), p.read()


def temporary_files(folder):
    """The temporary files of writes, NAME.tmp-PID, anywhere in the folder."""
    return [os.path.join(where, name) for where, _, names in os.walk(folder)
            for name in names if ".tmp-" in name]


class SmallDisk:
    """A tmpfs of a few pages mounted on a new folder, for writes that meet a full disk.
    Mounting needs root; where it fails, the test is skipped, unless the environment asks
    for every engine of the tests (ZOTLINGS_REQUIRE_ENGINES=1, as scripts/test.sh does)."""

    def __init__(self, test, path, size):
        os.makedirs(path)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path],
                                 capture_output=True, text=True, stdin=subprocess.DEVNULL)
        if mounted.returncode != 0:
            reason = f"no tmpfs can be mounted here: {mounted.stderr.strip()}"
            if os.environ.get("ZOTLINGS_REQUIRE_ENGINES") == "1":
                test.fail(f"{reason}; ZOTLINGS_REQUIRE_ENGINES=1 asks for every engine")
            test.skipTest(reason)
        test.addCleanup(subprocess.run, ["umount", path], check=True)
        self.path = path

    def fill(self):
        """Takes every free byte of the disk."""
        with open(os.path.join(self.path, "filler"), "wb", buffering=0) as filler:
            try:
                while True:
                    filler.write(bytes(4096))
            except OSError as full:
                assert full.errno == errno.ENOSPC, full


class Scratch:
    """A temporary folder with paths for the program's output files."""

    def __init__(self):
        self._dir = tempfile.TemporaryDirectory(prefix="zotlings-e2e-")
        self.path = self._dir.name

    def file(self, name):
        return os.path.join(self.path, name)

    def cleanup(self):
        self._dir.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.cleanup()


def read_gif(path):
    """Gives the canvas size and, for each picture, its (left, top, width, height, colours)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:6] in (b"GIF87a", b"GIF89a"), "not a GIF"
    width, height, flags = struct.unpack("<HHB", data[6:11])
    pos = 13
    if flags & 0x80:
        pos += 3 * (2 << (flags & 7))

    def skip_sub_blocks(pos):
        while data[pos] != 0:
            pos += data[pos] + 1
        return pos + 1

    pictures = []
    while True:
        kind = data[pos]
        if kind == 0x3B:
            break
        if kind == 0x21:
            pos = skip_sub_blocks(pos + 2)
        elif kind == 0x2C:
            left, top, w, h, image_flags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
            pos += 10
            colours = 0
            if image_flags & 0x80:
                colours = 2 << (image_flags & 7)
                pos += 3 * colours
            pos = skip_sub_blocks(pos + 1)  # after the LZW code size
            pictures.append((left, top, w, h, colours))
        else:
            raise AssertionError(f"unexpected GIF block {kind:#x}")
    return (width, height), pictures


def png_chunks(path):
    """Gives the chunks of a PNG as (kind, body) pairs."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    chunks, pos = [], 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunks.append((kind, data[pos + 8:pos + 8 + length]))
        pos += 12 + length
    return chunks


def write_png_chunks(path, chunks):
    """Writes a PNG of the chunks, each with its own CRC."""
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        for kind, body in chunks:
            f.write(struct.pack(">I", len(body)) + kind + body)
            f.write(struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


STATE_KEYWORD = b"Zotlings state"


def read_state(path):
    """Gives the state chunk of a saved state: its header line and its JSON."""
    for kind, body in png_chunks(path):
        if kind == b"zTXt" and body.startswith(STATE_KEYWORD + b"\0"):
            text = zlib.decompress(body[len(STATE_KEYWORD) + 2:]).decode("latin-1")
            header, _, state = text.partition("\n")
            return header, json.loads(state)
    raise AssertionError("no state chunk")


def write_state(source, path, state=None, header=None, pixels=None, version=None, text=None):
    """Writes a copy of a saved state with another JSON, header or pixels (the state's JSON,
    or the JSON text given as it is, and a fresh checksum, under its version or the one
    given, unless a header is given)."""
    chunks, idat_done = [], False
    old_header, old_state = read_state(source)
    if text is None:
        text = json.dumps(old_state if state is None else state, separators=(",", ":"))
    if header is None:
        version = version or old_header.split()[2]
        header = f"zotlings state {version} crc32 {zlib.crc32(text.encode()) & 0xFFFFFFFF:08x}"
    for kind, body in png_chunks(source):
        if kind == b"zTXt" and body.startswith(STATE_KEYWORD + b"\0"):
            body = STATE_KEYWORD + b"\0\0" + zlib.compress((header + "\n" + text).encode("latin-1"))
        elif kind == b"IDAT" and pixels is not None:
            if idat_done:
                continue
            idat_done = True
            width = struct.unpack(">I", chunks[0][1][:4])[0]
            raw = b"".join(b"\0" + bytes(pixels[y * width:(y + 1) * width])
                           for y in range(len(pixels) // width))
            body = zlib.compress(raw)
        chunks.append((kind, body))
    write_png_chunks(path, chunks)
