// Saved states, the same files as the desktop program's: a PNG picture of the world,
// indexed with the mode's palette, carrying the state in a zTXt chunk "Zotlings state".
// The reader takes what the program's takes and refuses the rest with its reasons, from
// STATE_LIMITS and STATE_FAULTS (state_limits.js, written from the program's table): the
// file's size before it is read, the chunks as the program's PNG library checks them, and
// the picture's data and the state's text inflated a little at a time, given up as soon as
// they pass what a state can hold.
"use strict";

const CRC_TABLE = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let crc = 0xFFFFFFFF;
  for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
  return (crc ^ 0xFFFFFFFF) >>> 0;
}
async function deflated(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}
const ascii = (text) => new TextEncoder().encode(text);
function chunk(kind, body) {
  const out = new Uint8Array(12 + body.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, body.length);
  out.set(ascii(kind), 4);
  out.set(body, 8);
  view.setUint32(8 + body.length, crc32(out.subarray(4, 8 + body.length)));
  return out;
}
const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
const level8 = (level) => Math.floor((level * 255 + 31) / 63);

async function statePng(text, pixels, width, height, levels) {
  const header = new Uint8Array(13);
  new DataView(header.buffer).setUint32(0, width);
  new DataView(header.buffer).setUint32(4, height);
  header.set([8, 3, 0, 0, 0], 8);
  const rows = new Uint8Array((width + 1) * height);
  for (let y = 0; y < height; ++y) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const compressedText = await deflated(text);
  const keyword = STATE_LIMITS.keyword;
  const textBody = new Uint8Array(keyword.length + 2 + compressedText.length);
  textBody.set(ascii(keyword));
  textBody.set(compressedText, keyword.length + 2);
  const parts = [new Uint8Array(SIGNATURE), chunk("IHDR", header), chunk("PLTE", levels.map(level8)),
    chunk("zTXt", textBody), chunk("IDAT", await deflated(rows)), chunk("IEND", new Uint8Array())];
  return new Blob(parts, { type: "image/png" });
}

// The most compressed bytes handed to the inflater at a time: however much they inflate to
// (a thousand times as much at most), the page goes on between them.
const INFLATE_STEP = 4096;

function adler32(bytes) {
  let a = 1, b = 0;
  for (let at = 0; at < bytes.length;) {
    // 3800 bytes at most between the remainders, that the sums stay exact.
    for (const end = Math.min(at + 3800, bytes.length); at < end; ++at) {
      a += bytes[at];
      b += a;
    }
    a %= 65521;
    b %= 65521;
  }
  return ((b << 16) | a) >>> 0;
}

// The last four bytes of the pieces, as one big-endian number.
function lastWord(pieces) {
  const tail = [];
  for (let i = pieces.length - 1; i >= 0 && tail.length < 4; --i) {
    for (let at = pieces[i].length - 1; at >= 0 && tail.length < 4; --at) tail.unshift(pieces[i][at]);
  }
  return tail.length < 4 ? -1 : new DataView(new Uint8Array(tail).buffer).getUint32(0);
}

// The pieces inflated as one zlib stream: its bytes, or "tooLarge" as soon as more than
// limit come out, or "damaged" for data that is not one whole stream (cut short, bytes
// after its end, a wrong checksum). A stream ends with the checksum of what it inflates
// to: bytes after it, which not every browser's inflater refuses, leave other bytes last.
async function inflateAtMost(pieces, limit) {
  const inflater = new DecompressionStream("deflate");
  const writer = inflater.writable.getWriter();
  const reader = inflater.readable.getReader();
  const feeding = (async () => {
    for (const piece of pieces) {
      for (let at = 0; at < piece.length; at += INFLATE_STEP) await writer.write(piece.subarray(at, at + INFLATE_STEP));
    }
    await writer.close();
  })();
  feeding.catch(() => {});  // a fault of the stream is the reader's to tell
  const parts = [];
  let total = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      total += value.length;
      if (total > limit) {
        reader.cancel().catch(() => {});
        return "tooLarge";
      }
      parts.push(value);
    }
  } catch {
    return "damaged";
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return adler32(out) === lastWord(pieces) ? out : "damaged";
}

class StateFault extends Error {}
const refuse = (reason) => { throw new StateFault(reason); };

// The chunks up to the end chunk, as (kind, body, crc, whether the CRC is right, whether the
// reader must know the kind); a chunk's length beyond the bytes or no end chunk is damage.
function pngChunks(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const chunks = [];
  for (let at = 8; bytes.length - at >= 12;) {
    const length = view.getUint32(at);
    if (length > bytes.length - at - 12) break;
    const kind = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    const body = bytes.subarray(at + 8, at + 8 + length);
    const crc = view.getUint32(at + 8 + length);
    const kindAndBody = bytes.subarray(at + 4, at + 8 + length);
    // A chunk's kind with a capital first letter is one that a reader must understand.
    chunks.push({ kind, body, crcRight: () => crc32(kindAndBody) === crc, critical: (bytes[at + 4] & 0x20) === 0 });
    if (kind === "IEND") return chunks;
    at += 12 + length;
  }
  refuse(STATE_FAULTS.damagedPng);
}

const BIT_DEPTHS = { 0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16], 6: [8, 16] };
// The header's fields, refused as the PNG library refuses a header that no picture has or
// larger than the program takes.
function pngHeader(chunk) {
  if (chunk?.kind !== "IHDR" || chunk.body.length !== 13 || !chunk.crcRight()) refuse(STATE_FAULTS.damagedPng);
  const view = new DataView(chunk.body.buffer, chunk.body.byteOffset, 13);
  const [depth, colourType, compression, filter, interlace] = chunk.body.subarray(8, 13);
  const header = { width: view.getUint32(0), height: view.getUint32(4), depth, colourType, interlace };
  const side = (length) => length >= 1 && length <= STATE_LIMITS.pictureSide;
  if (!side(header.width) || !side(header.height) || !BIT_DEPTHS[colourType]?.includes(depth) ||
      compression !== 0 || filter !== 0 || interlace > 1) refuse(STATE_FAULTS.damagedPng);
  return header;
}

// The critical chunks from..to as the PNG library takes them, seen saying what came before:
// each known, with its CRC right, in its place: the header first, the palette of an indexed
// picture before its data, the data's chunks one after another, the end last.
function checkChunks(chunks, from, to, header, seen) {
  for (let at = from; at < to; ++at) {
    const chunk = chunks[at];
    if (seen.dataAt >= 0 && seen.dataEnd < 0 && chunk.kind !== "IDAT") seen.dataEnd = at;
    if (!chunk.critical) continue;
    if (!chunk.crcRight()) refuse(STATE_FAULTS.damagedPng);
    if (chunk.kind === "PLTE") {
      const length = chunk.body.length;
      if (seen.palette || seen.dataAt >= 0 || length === 0 || length > 768 || length % 3 !== 0) {
        refuse(STATE_FAULTS.damagedPng);
      }
      seen.palette = true;
    } else if (chunk.kind === "IDAT") {
      if (seen.dataEnd >= 0 || (header.colourType === 3 && !seen.palette)) refuse(STATE_FAULTS.damagedPng);
      if (seen.dataAt < 0) seen.dataAt = at;
    } else if (chunk.kind !== "IEND" || seen.dataAt < 0) {
      if (at > 0 || chunk.kind !== "IHDR") refuse(STATE_FAULTS.damagedPng);
    }
  }
}

// The picture's colour numbers: its data, inflated, exactly a filter byte and a byte a pixel
// a row, each row unfiltered.
async function pictureOf(data, width, height) {
  const raw = await inflateAtMost(data.map((chunk) => chunk.body), (width + 1) * height);
  if (!(raw instanceof Uint8Array) || raw.length !== (width + 1) * height) refuse(STATE_FAULTS.damagedPng);
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
    if (filter > 4) refuse(STATE_FAULTS.damagedPng);
    for (let x = 0; x < width; ++x) {
      const left = x > 0 ? pixels[y * width + x - 1] : 0;
      const up = y > 0 ? pixels[(y - 1) * width + x] : 0;
      const upLeft = x > 0 && y > 0 ? pixels[(y - 1) * width + x - 1] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * width + x] = (raw[y * (width + 1) + 1 + x] + predicted) & 0xFF;
    }
  }
  return pixels;
}

// The state's text: of the last zTXt chunk of the keyword, which must be whole.
async function stateTextOf(chunks) {
  const keyword = ascii(STATE_LIMITS.keyword);
  const named = (body) => body.length > keyword.length && keyword.every((b, i) => body[i] === b) &&
    body[keyword.length] === 0;
  const state = chunks.findLast((chunk) => chunk.kind === "zTXt" && named(chunk.body));
  if (!state) refuse(STATE_FAULTS.noStateChunk);
  // The keyword, its terminating zero, the compression method (0, deflate), the text.
  if (!state.crcRight() || state.body.length < keyword.length + 2 || state.body[keyword.length + 1] !== 0) {
    refuse(STATE_FAULTS.damagedChunk);
  }
  const text = await inflateAtMost([state.body.subarray(keyword.length + 2)], STATE_LIMITS.textBytes);
  if (text === "tooLarge") refuse(STATE_FAULTS.textTooLarge);
  if (text === "damaged") refuse(STATE_FAULTS.damagedChunk);
  return text;
}

// The picture's colour numbers and the state's text of a file, or a StateFault that says
// what is wrong as the program says it.
async function readStateFile(file) {
  if (file.size > STATE_LIMITS.fileBytes) refuse(STATE_FAULTS.fileTooLarge);
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (bytes.length < 8 || SIGNATURE.some((b, i) => bytes[i] !== b)) refuse(STATE_FAULTS.notPng);
  const chunks = pngChunks(bytes);
  const header = pngHeader(chunks[0]);
  // Up to the picture's data, as the library reads before the program looks at the header.
  const seen = { palette: false, dataAt: -1, dataEnd: -1 };
  const firstData = chunks.findIndex((chunk) => chunk.kind === "IDAT");
  checkChunks(chunks, 0, firstData < 0 ? chunks.length : firstData + 1, header, seen);
  if (header.colourType !== 3 || header.depth !== 8 || header.interlace !== 0) refuse(STATE_FAULTS.notIndexed);
  checkChunks(chunks, firstData + 1, chunks.length, header, seen);
  const data = chunks.slice(seen.dataAt, seen.dataEnd < 0 ? undefined : seen.dataEnd);
  const pixels = await pictureOf(data, header.width, header.height);
  return { text: await stateTextOf(chunks), pixels, width: header.width, height: header.height };
}
