#!/usr/bin/env python3
"""The one table of damaged and oversized state files that the program's --load-state and
the web page's Load state both answer, made from a good state at test time: the large ones
are compressed zeros, a few MB each however much they inflate to.

    damaged_states.py GOOD.state.png FOLDER

writes the files into FOLDER and prints the table as JSON: [{"name", "file", "reason"}],
reason the words after "FILE: " that both give."""
import json
import os
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from support import STATE_KEYWORD, png_chunks  # noqa: E402

# What a state file can hold: the file, and the text of its state chunk.
MOST_FILE_BYTES = 16 << 20
MOST_TEXT = (16 << 20) - 17

TOO_LARGE_FILE = "too large for a state"
TOO_MUCH_TEXT = f"the state is larger than a state can be: more than {MOST_TEXT} bytes of text"
DAMAGED_CHUNK = "a damaged state: its chunk cannot be decompressed"
DAMAGED_PNG = "a damaged or truncated PNG file"
NO_STATE = 'a picture without a state (no "Zotlings state" chunk)'

MEBIBYTE = 1 << 20


def deflated_zeros(total, head=b""):
    """A zlib stream of head and then zeros, total bytes in all: one compressed mebibyte of
    zeros, cut off from what came before it, repeated, and the checksum of the whole."""
    out = zlib.compressobj(9)
    stream = out.compress(head) + out.flush(zlib.Z_FULL_FLUSH)
    zeros = bytes(MEBIBYTE)
    block = out.compress(zeros) + out.flush(zlib.Z_FULL_FLUSH)
    blocks, rest = divmod(total - len(head), MEBIBYTE)
    end = out.compress(bytes(rest)) + out.flush()
    checksum = zlib.adler32(head)
    for _ in range(blocks):
        checksum = zlib.adler32(zeros, checksum)
    checksum = zlib.adler32(bytes(rest), checksum)
    return stream + block * blocks + end[:-4] + struct.pack(">I", checksum)


def is_state_chunk(kind, body):
    return kind == b"zTXt" and body.startswith(STATE_KEYWORD + b"\0")


def with_state_chunk(chunks, compressed, method=0):
    """The chunks with the state chunk's compressed text (and its method byte) replaced."""
    head = STATE_KEYWORD + b"\0" + bytes([method])
    return [(kind, head + compressed if is_state_chunk(kind, body) else body) for kind, body in chunks]


def with_picture_data(chunks, data):
    """The chunks with the picture's compressed rows replaced by data, in one IDAT chunk."""
    out = []
    for kind, body in chunks:
        if kind == b"IDAT":
            if any(k == b"IDAT" for k, _ in out):
                continue
            body = data
        out.append((kind, body))
    return out


def before_end(chunks, extra):
    return chunks[:-1] + [extra] + chunks[-1:]


def picture_rows(chunks):
    return zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))


def with_first_filter(chunks, filter_type):
    rows = bytearray(picture_rows(chunks))
    rows[0] = filter_type
    return with_picture_data(chunks, zlib.compress(bytes(rows)))


def with_header(chunks, **fields):
    """The chunks with IHDR's fields changed: width, height, depth, colour."""
    width, height, depth, colour, rest = struct.unpack(">IIBB3s", chunks[0][1])
    values = dict(width=width, height=height, depth=depth, colour=colour) | fields
    header = struct.pack(">IIBB3s", values["width"], values["height"], values["depth"],
                         values["colour"], rest)
    return [(b"IHDR", header)] + chunks[1:]


def encoded(chunks):
    """The bytes of a PNG file of the chunks, each with its own CRC."""
    out = [b"\x89PNG\r\n\x1a\n"]
    for kind, body in chunks:
        out.append(struct.pack(">I", len(body)) + kind + body)
        out.append(struct.pack(">I", zlib.crc32(kind + body)))
    return b"".join(out)


def padded_to(chunks, size):
    """The chunks with an ancillary chunk of zeros before the end, the file size bytes."""
    return before_end(chunks, (b"juNk", bytes(size - len(encoded(chunks)) - 12)))


def with_crc_changed(data, kind):
    """The file's bytes with the CRC of its first chunk of the kind changed."""
    at = 8
    while data[at + 4:at + 8] != kind:
        at += 12 + struct.unpack(">I", data[at:at + 4])[0]
    end = at + 8 + struct.unpack(">I", data[at:at + 4])[0]
    return data[:end] + bytes(b ^ 0xFF for b in data[end:end + 4]) + data[end + 4:]


def cases(good):
    """(name, bytes or chunks, reason) of every file of the table."""
    chunks = png_chunks(good)
    with open(good, "rb") as f:
        good_bytes = f.read()
    text = next(zlib.decompress(body[len(STATE_KEYWORD) + 2:])
                for kind, body in chunks if is_state_chunk(kind, body))
    compressed = zlib.compress(text)
    rows = picture_rows(chunks)
    return [
        # The state chunk.
        ("a text inflating to 400 MB", with_state_chunk(chunks, deflated_zeros(400 * MEBIBYTE)),
         TOO_MUCH_TEXT),
        ("a text inflating to 2.2 GB", with_state_chunk(chunks, deflated_zeros(2200 * MEBIBYTE)),
         TOO_MUCH_TEXT),
        ("a text one byte more than a state holds",
         with_state_chunk(chunks, deflated_zeros(MOST_TEXT + 1, text)), TOO_MUCH_TEXT),
        ("a text that is no deflate data", with_state_chunk(chunks, b"zotlings state 2\n{}"),
         DAMAGED_CHUNK),
        ("a text cut short", with_state_chunk(chunks, compressed[:len(compressed) // 2]), DAMAGED_CHUNK),
        ("a text with bytes after its end", with_state_chunk(chunks, compressed + bytes(4)),
         DAMAGED_CHUNK),
        ("a text of another compression method", with_state_chunk(chunks, compressed, method=1),
         DAMAGED_CHUNK),
        ("a state chunk with a bad CRC", with_crc_changed(good_bytes, b"zTXt"), DAMAGED_CHUNK),
        ("the state in an uncompressed text chunk",
         [(b"tEXt", body[:len(STATE_KEYWORD) + 1] + text) if is_state_chunk(kind, body) else (kind, body)
          for kind, body in chunks], NO_STATE),
        # The picture.
        ("a row filter of 7", with_first_filter(chunks, 7), DAMAGED_PNG),
        ("a row filter of 5", with_first_filter(chunks, 5), DAMAGED_PNG),
        ("picture data inflating to 1 GB", with_picture_data(chunks, deflated_zeros(1024 * MEBIBYTE, rows)),
         DAMAGED_PNG),
        ("picture data one byte more than its rows",
         with_picture_data(chunks, zlib.compress(rows + b"\0")), DAMAGED_PNG),
        ("picture data with bytes after its end",
         with_picture_data(chunks, zlib.compress(rows) + b"\0\0\0\0"), DAMAGED_PNG),
        ("picture data with a chunk of more after its end",
         before_end(with_picture_data(chunks, zlib.compress(rows)), (b"IDAT", zlib.compress(b"\0"))),
         DAMAGED_PNG),
        ("picture data in two runs of chunks, another chunk between them",
         before_end(before_end(chunks, (b"tEXt", b"Comment\0between")), (b"IDAT", zlib.compress(b"\0"))),
         DAMAGED_PNG),
        ("a picture 4097 wide", with_header(chunks, width=4097), DAMAGED_PNG),
        ("a picture 0 high", with_header(chunks, height=0), DAMAGED_PNG),
        ("the picture data with a bad CRC", with_crc_changed(good_bytes, b"IDAT"), DAMAGED_PNG),
        ("an unknown chunk that must be understood", before_end(chunks, (b"ZZZZ", b"")), DAMAGED_PNG),
        # The file.
        ("150 MB with a junk chunk before its end", padded_to(chunks, 150 * MEBIBYTE), TOO_LARGE_FILE),
        ("a file one byte more than a state can be", padded_to(chunks, MOST_FILE_BYTES + 1),
         TOO_LARGE_FILE),
    ]


def write_cases(good, folder):
    """Writes the table's files into folder; gives [(name, path, reason)]."""
    table = []
    for number, (name, content, reason) in enumerate(cases(good), 1):
        path = os.path.join(folder, f"damaged-{number:02}.state.png")
        with open(path, "wb") as f:
            f.write(content if isinstance(content, bytes) else encoded(content))
        table.append((name, path, reason))
    return table


if __name__ == "__main__":
    rows = write_cases(sys.argv[1], sys.argv[2])
    print(json.dumps([{"name": n, "file": p, "reason": r} for n, p, r in rows], indent=1))
