// The page around the program: the address as its command line, the canvas it draws
// into, the keys it takes, and window.zotlings for tools and tests.
"use strict";

const params = new URLSearchParams(location.search);
const programArguments = [];
for (const name of ["seed", "keys", "frames"]) {
  if (params.has(name)) programArguments.push("--" + name, params.get(name));
}
for (const rule of params.getAll("rule")) programArguments.push("--rule", rule);
// A replay chosen with Play replay comes back through the session's storage.
const REPLAY_KEY = "zotlings-replay";
if (params.get("replay") === "session" && sessionStorage.getItem(REPLAY_KEY) !== null) {
  programArguments.push("--replay-text", sessionStorage.getItem(REPLAY_KEY));
}

// What the page and the program have to say, under the timeline: what a button did, or a
// fault, the program's one line of it as the desktop program writes it to standard error
// after "zotlings: ".
const message = document.getElementById("message");
function say(text, fault = false) {
  message.textContent = text;
  message.classList.toggle("fault", fault);
}
const PROGRAM_LINE = "zotlings: ";
// The run's lasting state, as the program says it: paused, gone back, died out, a variant.
const statusLine = document.getElementById("status");
let faultSaid = false;

const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const keyQueue = [];
let keyWaiter = null;

// Keys as the PC gave them: characters as themselves, and the browser's keys here as the
// keys of the same names in DOS_KEYS (dos_keys.js, written at build time from the
// program's table of keys).
const PAGE_KEYS = { ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down", Home: "home",
  End: "end", PageUp: "pgup", PageDown: "pgdn", Insert: "ins", Delete: "del", Escape: "esc", Enter: "enter",
  Backspace: "backspace", " ": "space" };

function typeKey(extended, code) {
  if (keyQueue.length < 64) keyQueue.push([extended ? 1 : 0, code]);
  typeKey.wake();
}
// A key, a loaded state or a request of the history ends the program's wait for a key.
typeKey.wake = () => {
  if (keyWaiter) {
    const wake = keyWaiter;
    keyWaiter = null;
    wake();
  }
};

// The help over the screen, from the program's table of keys: F1 or the Help button opens
// it, and any key or click closes it; none of them reaches the program.
const help = document.getElementById("help");
const helpButton = document.getElementById("help-button");
const MODIFIER_KEYS = new Set(["Shift", "Control", "Alt", "Meta", "AltGraph", "CapsLock"]);
function showHelp(shown) {
  help.hidden = !shown;
  if (!shown) helpButton.focus({ preventScroll: true });
}
function fillHelp(text) {
  const sections = document.getElementById("help-sections");
  sections.replaceChildren();
  for (const block of text.trim().split("\n\n")) {
    const [title, ...lines] = block.split("\n");
    const heading = document.createElement("h3");
    heading.textContent = title;
    const list = document.createElement("dl");
    for (const line of lines) {
      const [keys, does] = line.split("\t");
      const term = document.createElement("dt");
      term.textContent = keys;
      const description = document.createElement("dd");
      description.textContent = does;
      list.append(term, description);
    }
    sections.append(heading, list);
  }
}
helpButton.addEventListener("click", (event) => {
  event.stopPropagation();
  showHelp(help.hidden);
});
help.addEventListener("click", () => showHelp(false));
document.addEventListener("keydown", (event) => {
  if (!help.hidden) {
    if (MODIFIER_KEYS.has(event.key)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    showHelp(false);
  } else if (event.key === "F1") {
    event.preventDefault();
    event.stopImmediatePropagation();
    showHelp(true);
  }
}, { capture: true });

// The page takes only the keys the program reads; browser shortcuts keep working.
document.addEventListener("keydown", (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  let key = null;
  if (event.key in PAGE_KEYS) key = DOS_KEYS[PAGE_KEYS[event.key]];
  else if (event.key.length === 1 && event.key.charCodeAt(0) < 128) key = [false, event.key.charCodeAt(0)];
  if (key === null) return;
  event.preventDefault();
  typeKey(key[0], key[1]);
});

for (const button of document.querySelectorAll("#buttons button[data-key]")) {
  button.addEventListener("click", () => {
    if (!help.hidden) {
      showHelp(false);  // the click closes the help, and types nothing
      return;
    }
    const name = button.dataset.key;
    // A button's key is a key's name, or a character.
    const key = DOS_KEYS[name] || [false, name.charCodeAt(0)];
    typeKey(key[0], key[1]);
    button.blur();
  });
}
document.getElementById("fullscreen").addEventListener("click", () => {
  document.getElementById("frame").requestFullscreen();
});

// The screen as the canvas holds it, through the browser's own PNG encoder, numbered as
// the window numbers its screenshots.
let screenshots = 0;
document.getElementById("screenshot").addEventListener("click", (event) => {
  event.currentTarget.blur();
  canvas.toBlob((blob) => {
    const name = `zotlings-${String(++screenshots).padStart(4, "0")}.png`;
    download(blob, name);
    say(`saved ${name}`);
  }, "image/png");
});

// Saved states, the same files as the desktop program's: a PNG picture of the world,
// indexed with the mode's palette, carrying the state in a zTXt chunk "Zotlings state".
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
async function deflated(bytes, format, direction) {
  const stream = new Blob([bytes]).stream().pipeThrough(
    direction === "in" ? new DecompressionStream(format) : new CompressionStream(format));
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
const KEYWORD = "Zotlings state";
const SIGNATURE = [137, 80, 78, 71, 13, 10, 26, 10];
const level8 = (level) => Math.floor((level * 255 + 31) / 63);

async function statePng(text, pixels, width, height, levels) {
  const header = new Uint8Array(13);
  new DataView(header.buffer).setUint32(0, width);
  new DataView(header.buffer).setUint32(4, height);
  header.set([8, 3, 0, 0, 0], 8);
  const rows = new Uint8Array((width + 1) * height);
  for (let y = 0; y < height; ++y) rows.set(pixels.subarray(y * width, (y + 1) * width), y * (width + 1) + 1);
  const compressedText = await deflated(text, "deflate", "out");
  const textBody = new Uint8Array(KEYWORD.length + 2 + compressedText.length);
  textBody.set(ascii(KEYWORD));
  textBody.set(compressedText, KEYWORD.length + 2);
  const parts = [new Uint8Array(SIGNATURE), chunk("IHDR", header), chunk("PLTE", levels.map(level8)),
    chunk("zTXt", textBody), chunk("IDAT", await deflated(rows, "deflate", "out")), chunk("IEND", new Uint8Array())];
  return new Blob(parts, { type: "image/png" });
}

// The picture's colour numbers and the state's text, or an error that says what is wrong.
async function readStatePng(bytes) {
  if (bytes.length < 8 || SIGNATURE.some((b, i) => bytes[i] !== b)) throw new Error("not a PNG file");
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  let width = 0, height = 0, text = null;
  const idat = [];
  for (let at = 8; ; ) {
    if (at + 12 > bytes.length) throw new Error("a damaged or truncated PNG file");
    const length = view.getUint32(at);
    const kind = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
    if (length > bytes.length - at - 12) throw new Error("a damaged or truncated PNG file");
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "IHDR") {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error("not an indexed picture of 8 bits a pixel");
    } else if (kind === "IDAT") {
      idat.push(body);
    } else if (kind === "zTXt" && String.fromCharCode(...body.subarray(0, KEYWORD.length + 1)) === KEYWORD + "\0") {
      text = await deflated(body.subarray(KEYWORD.length + 2), "deflate", "in");
    } else if (kind === "IEND") {
      break;
    }
    at += 12 + length;
  }
  if (text === null) throw new Error(`a picture without a state (no "${KEYWORD}" chunk)`);
  if (width < 1 || height < 1 || width > 4096 || height > 4096) throw new Error("not a picture of a screen");
  const raw = await deflated(new Blob(idat), "deflate", "in");
  if (raw.length !== (width + 1) * height) throw new Error("a damaged or truncated PNG file");
  const pixels = new Uint8Array(width * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (width + 1)];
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
  return { text, pixels, width, height };
}

function download(blob, name) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

let states = 0;
document.getElementById("save-state").addEventListener("click", (event) => {
  event.currentTarget.blur();
  Module._zotlings_ask_to_save_state();  // at the next frame boundary
});
document.getElementById("load-state").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  try {
    const state = await readStatePng(new Uint8Array(await file.arrayBuffer()));
    // The program says what came of it, naming the file.
    Module.zotlingsPage.waitingState = { ...state, name: new TextEncoder().encode(file.name) };
    typeKey.wake();
  } catch (error) {
    say(`${file.name}: ${error.message}`, true);
  }
});

let replays = 0;
document.getElementById("save-replay").addEventListener("click", (event) => {
  event.currentTarget.blur();
  const text = Module.UTF8ToString(Module._zotlings_replay());
  if (text === "") {
    say("This session loaded a state, which a replay cannot tell: no replay.");
    return;
  }
  const name = `zotlings-${String(++replays).padStart(4, "0")}.replay`;
  download(new Blob([text], { type: "text/plain" }), name);
  say(`saved ${name}`);
});
document.getElementById("play-replay").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  sessionStorage.setItem(REPLAY_KEY, await file.text());
  location.search = "?replay=session";
});

// The session's history: the timeline under the screen, drawn from the views the session
// hands over, and the buttons beside it. What the page asks the program takes at its next
// look, waking it from a key wait as a key does.
const timeline = document.getElementById("timeline");
const playOn = document.getElementById("play-on");
const HISTORY_BUTTONS = { back: 0, forward: 1, playOn: 2 };  // as web_display.cpp numbers them
// A held Back or Forward goes on after a moment, as a held key does.
const HOLD_DELAY = 400;
const HOLD_REPEAT = 100;
// The timeline's colours and the labels of world starts are the window's panel's
// (timeline_colours.js, written at build time from the program's table).
const COLOURS = TIMELINE_COLOURS;
let timelineView = null;
let timelineDrawn = true;
let pointedFrame = null;  // the frame under the pointer, read out beside the timeline

function goTo(frame) {
  Module._zotlings_go_to(frame);
  typeKey.wake();
}
function askHistory(button) {
  Module._zotlings_ask_history(HISTORY_BUTTONS[button]);
  typeKey.wake();
}

// The scales as the window's panel makes them (timeline_axes.cpp): multiples of a round
// step, 1, 2 or 5 x 10^k, at most `most` of them, and numbers short where they stay exact.
function roundTicks(last, most) {
  const ticks = [];
  if (last < 1 || most < 1) return ticks;
  const atLeast = Math.ceil(last / most);
  let step = 1;
  for (let power = 1; ; power *= 10) {
    const found = [1, 2, 5].map((m) => m * power).find((s) => s >= atLeast);
    if (found !== undefined) { step = found; break; }
  }
  for (let tick = step; tick <= last; tick += step) ticks.push(tick);
  return ticks;
}
function shortNumber(value) {
  const scaled = (unit, suffix) => {
    const tenths = Math.floor((value % unit) / (unit / 10));
    return Math.floor(value / unit) + (tenths ? "." + tenths : "") + suffix;
  };
  if (value >= 1e6 && value % 1e5 === 0) return scaled(1e6, "M");
  if (value >= 1e4 && value % 100 === 0) return scaled(1e3, "k");
  return String(value);
}

// The column that holds frame 1 to lastFrame: the one after those whose frames are before it.
function columnOf(view, frame) {
  let low = 0, high = view.population.length - 1;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (view.columnFrames[middle + 1] < frame) low = middle + 1; else high = middle;
  }
  return low;
}
// What the timeline holds at a frame, in the window's readout's three lines.
function readoutLines(view, frame) {
  if (!view || view.lastFrame < 1 || view.population.length === 0) return [];
  frame = Math.min(view.lastFrame, Math.max(1, frame));
  const c = columnOf(view, frame);
  const first = view.columnFrames[c] + 1, last = view.columnFrames[c + 1];
  const many = last > first;
  const most = many ? " up to " : " ";
  return [`frame ${frame}` + (many ? ` (${first}-${last})` : ""),
    `population${most}${view.population[c]}, food${most}${view.food[c]}`,
    `births ${view.births[c]}, deaths ${view.deaths[c]}`];
}

// The figures as steps, each column over the frames it holds, as the program reduced them
// (view.columnFrames, the frames before each column): with fewer frames than columns, some
// columns hold none.
function timelineSteps(view, values, width, yOf) {
  const points = [];
  for (let column = 0; column < values.length; ++column) {
    const first = view.columnFrames[column];
    const next = view.columnFrames[column + 1];
    if (first >= next) continue;
    const y = yOf(values[column]);
    points.push([first / view.lastFrame * width, y], [next / view.lastFrame * width, y]);
  }
  return points;
}

// From the top: the graph of food (bars) and population (a line) with their scales, the band
// of births (up) and deaths (down), and the frame ticks with their numbers. Frame f ends at
// f / lastFrame of the width: the screen shows the world after it.
function drawTimeline() {
  timelineDrawn = true;
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(timeline.clientWidth * ratio));
  const height = Math.max(1, Math.round(timeline.clientHeight * ratio));
  if (timeline.width !== width || timeline.height !== height) {
    timeline.width = width;
    timeline.height = height;
  }
  const g = timeline.getContext("2d");
  g.fillStyle = COLOURS.background;
  g.fillRect(0, 0, width, height);
  const view = timelineView;
  if (!view || view.lastFrame < 1 || view.population.length === 0) return;
  const fontSize = Math.round(11 * ratio);
  g.font = `${fontSize}px sans-serif`;
  g.textBaseline = "top";
  const graphTop = 2 * ratio;
  const ticksHeight = fontSize + 6 * ratio;
  const bandReach = 5 * ratio;
  const bandMiddle = height - ticksHeight - bandReach - 2 * ratio;
  const graphBottom = bandMiddle - bandReach - 3 * ratio;
  const xOf = (frame) => frame / view.lastFrame * width;
  const shown = xOf(view.shownFrame);
  const highest = (values) => values.reduce((a, b) => Math.max(a, b), 0);
  const scaled = (top) => (value) => graphBottom - (top ? value / top : 0) * (graphBottom - graphTop);
  const topFood = highest(view.food), topPopulation = highest(view.population);
  g.fillStyle = COLOURS.futureBackground;
  g.fillRect(shown, graphTop, width - shown, graphBottom - graphTop);
  // The kept future after the frame shown, dimmer: each figure drawn twice, clipped.
  for (const [left, right, food, population] of [[0, shown, COLOURS.food, COLOURS.population],
    [shown, width, COLOURS.futureFood, COLOURS.futurePopulation]]) {
    if (right <= left) continue;
    g.save();
    g.beginPath();
    g.rect(left, 0, right - left, height);
    g.clip();
    const foodSteps = timelineSteps(view, view.food, width, scaled(topFood));
    g.fillStyle = food;
    g.beginPath();
    g.moveTo(foodSteps[0][0], graphBottom);
    for (const [x, y] of foodSteps) g.lineTo(x, y);
    g.lineTo(foodSteps[foodSteps.length - 1][0], graphBottom);
    g.fill();
    g.strokeStyle = population;
    g.lineWidth = 1.5 * ratio;
    g.beginPath();
    timelineSteps(view, view.population, width, scaled(topPopulation))
      .forEach(([x, y], i) => (i === 0 ? g.moveTo(x, y) : g.lineTo(x, y)));
    g.stroke();
    g.restore();
  }
  // Births and deaths on one scale, at least a pixel where there are any.
  g.fillStyle = COLOURS.grid;
  g.fillRect(0, bandMiddle, width, ratio);
  const topChanges = Math.max(highest(view.births), highest(view.deaths));
  for (let c = 0; c < view.population.length && topChanges > 0; ++c) {
    const left = xOf(view.columnFrames[c]), right = xOf(view.columnFrames[c + 1]);
    if (right <= left) continue;
    const barWidth = Math.max(ratio, right - left);
    const reach = (count) => (count ? ratio + count / topChanges * (bandReach - ratio) : 0);
    g.fillStyle = COLOURS.births;
    if (view.births[c]) g.fillRect(left, bandMiddle - reach(view.births[c]), barWidth, reach(view.births[c]));
    g.fillStyle = COLOURS.deaths;
    if (view.deaths[c]) g.fillRect(left, bandMiddle + ratio, barWidth, reach(view.deaths[c]));
  }
  // Labels on a dark box, so that they read over the graph.
  const label = (text, x, y, colour, align = "left") => {
    const w = g.measureText(text).width;
    const left = align === "left" ? x : x - w;
    g.fillStyle = COLOURS.readout;
    g.fillRect(left - ratio, y - ratio, w + 2 * ratio, fontSize + 2 * ratio);
    g.fillStyle = colour;
    g.fillText(text, left, y);
    return left + w;
  };
  // The scales: the highest population at the top left, food at the top right, with round
  // marks under them at the edges.
  for (const [top, colour, left] of [[topPopulation, COLOURS.population, true], [topFood, COLOURS.food, false]]) {
    const x = left ? 3 * ratio : width - 3 * ratio;
    label(shortNumber(top), x, graphTop + ratio, colour, left ? "left" : "right");
    for (const tick of roundTicks(top, 3)) {
      const y = scaled(top)(tick);
      if (y < graphTop + 2.5 * fontSize) continue;
      g.fillStyle = colour;
      g.fillRect(left ? 0 : width - 3 * ratio, y, 3 * ratio, ratio);
      label(shortNumber(tick), left ? x + ratio : x - ratio, y - fontSize / 2, colour, left ? "left" : "right");
    }
  }
  // The frame ticks, as many as their numbers have room for.
  g.fillStyle = COLOURS.text;
  const numbersTop = height - fontSize - 2 * ratio;
  for (const tick of roundTicks(view.lastFrame, Math.max(1, Math.floor(width / (fontSize * 5))))) {
    const x = xOf(tick);
    g.fillRect(x - ratio / 2, numbersTop - 4 * ratio, ratio, 3 * ratio);
    const text = shortNumber(tick);
    const w = g.measureText(text).width;
    g.fillText(text, Math.min(width - w, Math.max(0, x - w / 2)), numbersTop);
  }
  // Where each world began, and how: a new world in its mode, or a state loaded.
  g.lineWidth = ratio;
  let labelsEnd = -Infinity;
  view.worldStarts.forEach((start, i) => {
    const loaded = WORLD_START_LABELS[view.worldStartKinds[i]] === "load";
    const colour = loaded ? COLOURS.load : COLOURS.worldStart;
    const x = Math.max(0.5 * ratio, xOf(start));
    g.strokeStyle = colour;
    g.setLineDash(loaded ? [] : [4 * ratio, 3 * ratio]);
    g.beginPath();
    g.moveTo(x, graphTop);
    g.lineTo(x, graphBottom);
    g.stroke();
    const text = WORLD_START_LABELS[view.worldStartKinds[i]] ?? "";
    const w = g.measureText(text).width;
    const left = x + 3 * ratio + w <= width ? x + 3 * ratio : x - 3 * ratio - w;
    if (left < labelsEnd + fontSize) return;
    labelsEnd = label(text, left, graphBottom - fontSize - 2 * ratio, colour);
  });
  g.setLineDash([]);
  if (view.shownFrame < view.lastFrame) {
    g.fillStyle = COLOURS.futureEnd;
    g.fillRect(width - ratio, graphTop, ratio, graphBottom - graphTop);
  }
  if (view.goneBack) {
    g.strokeStyle = g.fillStyle = COLOURS.goneBack;
    g.lineWidth = 2 * ratio;
    g.beginPath();
    g.moveTo(shown, graphTop);
    g.lineTo(shown, graphBottom);
    g.stroke();
    const tip = 5 * ratio;
    for (const [edge, sign] of [[graphTop, 1], [graphBottom, -1]]) {
      g.beginPath();
      g.moveTo(shown - tip, edge);
      g.lineTo(shown + tip, edge);
      g.lineTo(shown, edge + sign * tip * 1.4);
      g.fill();
    }
  } else {
    g.fillStyle = COLOURS.shown;
    g.fillRect(shown - ratio / 2, graphTop, ratio, graphBottom - graphTop);
  }
  drawRuleChangeMarks(g, view, width, height, ratio);  // rules_form.js
  if (pointedFrame !== null) {
    g.fillStyle = COLOURS.pointer;
    g.fillRect(xOf(pointedFrame) - ratio / 2, graphTop, ratio, bandMiddle + bandReach - graphTop);
  }
  showReadout();
}

// The readout of the frame under the pointer, beside it just over the timeline, so that the
// graph stays in view.
const readout = document.getElementById("timeline-readout");
function showReadout() {
  const lines = pointedFrame === null ? [] : readoutLines(timelineView, pointedFrame);
  readout.hidden = lines.length === 0;
  if (readout.hidden) return;
  readout.replaceChildren(...lines.map((line) => Object.assign(document.createElement("div"), { textContent: line })));
  const box = timeline.getBoundingClientRect();
  const area = timeline.parentElement.getBoundingClientRect();
  const x = box.left - area.left + pointedFrame / timelineView.lastFrame * box.width;
  const room = area.width - x;
  readout.style.top = `${box.top - area.top - readout.offsetHeight - 4}px`;  // over the screen's foot
  readout.style.left = room > readout.offsetWidth + 12 ? `${x + 6}px` : `${Math.max(0, x - 6 - readout.offsetWidth)}px`;
}
function drawTimelineSoon() {
  if (!timelineDrawn) return;
  timelineDrawn = false;
  requestAnimationFrame(drawTimeline);
}
new ResizeObserver(drawTimelineSoon).observe(timeline);

// A drag on the timeline goes to the frame under the pointer, mouse or touch alike; the
// frame under a mouse, or under a finger while it is held, is read out beside it.
let dragPointer = null;
let draggedTo = null;
let readoutTimer = null;
function frameUnder(event) {
  const frames = timelineView.lastFrame;
  // Inside the border, in fractions of a pixel, as the canvas is drawn.
  const box = timeline.getBoundingClientRect();
  const x = event.clientX - box.left - timeline.clientLeft;
  const width = box.width - 2 * timeline.clientLeft;
  return Math.min(frames, Math.max(1, Math.round(x / width * frames)));
}
function pointAt(frame) {
  clearTimeout(readoutTimer);
  if (frame === pointedFrame) return;
  pointedFrame = frame;
  drawTimelineSoon();
}
function goToPointer(event) {
  const frame = frameUnder(event);
  pointAt(frame);
  if (frame === draggedTo) return;
  draggedTo = frame;
  goTo(frame);
}
timeline.addEventListener("pointerdown", (event) => {
  if (!timelineView || timelineView.lastFrame < 1) return;
  event.preventDefault();
  dragPointer = event.pointerId;
  draggedTo = null;
  timeline.setPointerCapture(event.pointerId);
  goToPointer(event);
});
timeline.addEventListener("pointermove", (event) => {
  if (event.pointerId === dragPointer) goToPointer(event);
  else if (event.pointerType === "mouse" && timelineView && timelineView.lastFrame > 0) pointAt(frameUnder(event));
});
timeline.addEventListener("pointerleave", (event) => {
  if (event.pointerType === "mouse" && event.pointerId !== dragPointer) pointAt(null);
});
for (const end of ["pointerup", "pointercancel"]) {
  timeline.addEventListener(end, (event) => {
    if (event.pointerId !== dragPointer) return;
    dragPointer = null;
    // A finger's readout stays a moment after it is lifted.
    if (event.pointerType !== "mouse") readoutTimer = setTimeout(() => pointAt(null), 1500);
  });
}

for (const name of ["back", "forward"]) {
  const button = document.getElementById(name);
  let timer = null;
  const stop = () => {
    clearTimeout(timer);
    clearInterval(timer);
    timer = null;
  };
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    stop();
    askHistory(name);
    timer = setTimeout(() => { timer = setInterval(() => askHistory(name), HOLD_REPEAT); }, HOLD_DELAY);
  });
  for (const end of ["pointerup", "pointerleave", "pointercancel"]) button.addEventListener(end, stop);
  // A click without a pointer (from the keyboard or a screen reader) asks once.
  button.addEventListener("click", (event) => {
    if (event.detail === 0) askHistory(name);
  });
}
document.getElementById("history").addEventListener("contextmenu", (event) => event.preventDefault());
playOn.addEventListener("click", () => {
  askHistory("playOn");
  playOn.blur();
});

window.zotlings = {
  ended: false,
  exitCode: null,
  // Called straight, not through ccall, which gives a promise while the program sleeps.
  dump: () => Module.UTF8ToString(Module._zotlings_dump()),
  // Every Zotling that lived in the session so far, as --lineage writes it.
  lineage: () => Module.UTF8ToString(Module._zotlings_lineage()),
  framesBegun: () => Module._zotlings_frames_begun(),
  typeKey,
  // The status line under the screen, and whether the help is shown.
  status: () => statusLine.textContent,
  helpShown: () => !help.hidden,
  // The history: a frame to go to, and the timeline's last view without its figures.
  goTo,
  // The rules: each with its value from the next frame on, its original and its range; and a
  // change of one, at the next frame boundary (at once at a frame gone back to).
  rules: () => JSON.parse(Module.UTF8ToString(Module._zotlings_rules())),
  setRule(name, value) {
    const rule = window.zotlings.rules().findIndex((r) => r.name === name);
    const fault = Module.UTF8ToString(Module._zotlings_set_rule(rule, Number(value)));
    if (fault) throw new Error(rule < 0 ? `no rule is called '${name}'` : fault);
    typeKey.wake();
  },
  timeline: () => timelineView && { lastFrame: timelineView.lastFrame, shownFrame: timelineView.shownFrame,
    goneBack: timelineView.goneBack, worldStarts: Array.from(timelineView.worldStarts),
    worldStartKinds: Array.from(timelineView.worldStartKinds, (kind) => WORLD_START_LABELS[kind]) },
  // The timeline's readout at a frame, as its lines; the one shown under the pointer.
  readout: (frame) => readoutLines(timelineView, frame),
  shownReadout: () => (readout.hidden ? [] : Array.from(readout.children, (line) => line.textContent)),
};

// A NUL (%00) in the address: the program's command line, of C strings, would read its word
// only up to it. The page refuses it, as the program refuses a bad address, and the program
// does not start.
const wordWithNul = programArguments.findIndex((word) => word.includes("\0"));
if (wordWithNul >= 0) {
  const option = programArguments[wordWithNul - 1];
  say(`${option}: a NUL character (%00) cannot be in a command line`, true);
  faultSaid = true;
  window.zotlings.ended = true;
  window.zotlings.exitCode = 2;
}

var Module = {
  arguments: programArguments,
  noInitialRun: wordWithNul >= 0,
  print: (text) => console.log(text),
  printErr: (text) => {
    console.error(text);
    if (text.startsWith(PROGRAM_LINE)) {
      say(text.slice(PROGRAM_LINE.length), true);
      faultSaid = true;
    }
  },
  zotlingsPage: {
    show(bytes, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      context.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    },
    takeKeys(out, room) {
      let count = 0;
      for (; count < room && keyQueue.length > 0; ++count) {
        const [extended, code] = keyQueue.shift();
        out[2 * count] = extended;
        out[2 * count + 1] = code;
      }
      return count;
    },
    waitingState: null,
    handBack() {
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    },
    stateSaved(text, pixels, width, height, levels) {
      const name = `zotlings-${String(++states).padStart(4, "0")}.state.png`;
      statePng(text, pixels, width, height, levels).then((blob) => {
        download(blob, name);
        say(`saved ${name}`);
      });
    },
    notice(text) {
      say(text);
    },
    status(text) {
      statusLine.textContent = text;
    },
    help: fillHelp,
    keyArrived() {
      if (keyQueue.length > 0 || Module.zotlingsPage.waitingState) return Promise.resolve();
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    timeline(view) {
      timelineView = view;
      playOn.disabled = !view.goneBack;
      // Gone back, the status line under the screen says how to go on.
      document.getElementById("timeline-status").textContent = view.goneBack
        ? `Frame ${view.shownFrame} of ${view.lastFrame}, gone back`
        : `Frame ${view.shownFrame}`;
      drawTimelineSoon();
    },
    caption(detail) {
      document.title = detail ? "Zotlings - " + detail : "Zotlings";
    },
    ended(code) {
      window.zotlings.ended = true;
      window.zotlings.exitCode = code;
      // A fault that ended it stays in view.
      if (!faultSaid) say(`The program has ended (exit code ${code}).`, code !== 0);
    },
  },
};
