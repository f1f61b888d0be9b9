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
const FOOD_COLOUR = "#2e6b2e";
const POPULATION_COLOUR = "#7fa7ff";
let timelineView = null;
let timelineDrawn = true;

function goTo(frame) {
  Module._zotlings_go_to(frame);
  typeKey.wake();
}
function askHistory(button) {
  Module._zotlings_ask_history(HISTORY_BUTTONS[button]);
  typeKey.wake();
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

// Frame f ends at f / lastFrame of the width: the screen shows the world after it.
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
  g.clearRect(0, 0, width, height);
  const view = timelineView;
  if (!view || view.lastFrame < 1 || view.population.length === 0) return;
  const margin = 3 * ratio;
  const scaled = (values) => {
    const most = Math.max(1, ...values);
    return (value) => height - margin - value / most * (height - 2 * margin);
  };
  const food = timelineSteps(view, view.food, width, scaled(view.food));
  g.fillStyle = FOOD_COLOUR;
  g.beginPath();
  g.moveTo(food[0][0], height);
  for (const [x, y] of food) g.lineTo(x, y);
  g.lineTo(food[food.length - 1][0], height);
  g.fill();
  g.strokeStyle = POPULATION_COLOUR;
  g.lineWidth = 1.5 * ratio;
  g.beginPath();
  timelineSteps(view, view.population, width, scaled(view.population))
    .forEach(([x, y], i) => (i === 0 ? g.moveTo(x, y) : g.lineTo(x, y)));
  g.stroke();
  const shown = view.shownFrame / view.lastFrame * width;
  // Gone back: what followed is the kept future, dimmed.
  if (view.goneBack) {
    g.fillStyle = "rgba(0, 0, 0, 0.55)";
    g.fillRect(shown, 0, width - shown, height);
  }
  g.strokeStyle = "#bbb";
  g.lineWidth = ratio;
  g.setLineDash([4 * ratio, 3 * ratio]);
  for (const start of view.worldStarts) {
    const x = Math.max(0.5 * ratio, start / view.lastFrame * width);
    g.beginPath();
    g.moveTo(x, 0);
    g.lineTo(x, height);
    g.stroke();
  }
  g.setLineDash([]);
  if (view.goneBack) {
    g.strokeStyle = g.fillStyle = "#ffb347";
    g.lineWidth = 2 * ratio;
    g.beginPath();
    g.moveTo(shown, 0);
    g.lineTo(shown, height);
    g.stroke();
    const tip = 5 * ratio;
    for (const [edge, sign] of [[0, 1], [height, -1]]) {
      g.beginPath();
      g.moveTo(shown - tip, edge);
      g.lineTo(shown + tip, edge);
      g.lineTo(shown, edge + sign * tip * 1.4);
      g.fill();
    }
  } else {
    g.strokeStyle = "#fff";
    g.lineWidth = ratio;
    g.beginPath();
    g.moveTo(shown, 0);
    g.lineTo(shown, height);
    g.stroke();
  }
  drawRuleChangeMarks(g, view, width, height, ratio);  // rules_form.js
}
function drawTimelineSoon() {
  if (!timelineDrawn) return;
  timelineDrawn = false;
  requestAnimationFrame(drawTimeline);
}
new ResizeObserver(drawTimelineSoon).observe(timeline);

// A drag on the timeline goes to the frame under the pointer, mouse or touch alike.
let dragPointer = null;
let draggedTo = null;
function goToPointer(event) {
  const frames = timelineView.lastFrame;
  // Inside the border, in fractions of a pixel, as the canvas is drawn.
  const box = timeline.getBoundingClientRect();
  const x = event.clientX - box.left - timeline.clientLeft;
  const width = box.width - 2 * timeline.clientLeft;
  const frame = Math.min(frames, Math.max(1, Math.round(x / width * frames)));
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
});
for (const end of ["pointerup", "pointercancel"]) {
  timeline.addEventListener(end, (event) => {
    if (event.pointerId === dragPointer) dragPointer = null;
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
  framesBegun: () => Module._zotlings_frames_begun(),
  typeKey,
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
    goneBack: timelineView.goneBack, worldStarts: Array.from(timelineView.worldStarts) },
};

var Module = {
  arguments: programArguments,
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
    keyArrived() {
      if (keyQueue.length > 0 || Module.zotlingsPage.waitingState) return Promise.resolve();
      return new Promise((resolve) => { keyWaiter = resolve; });
    },
    timeline(view) {
      timelineView = view;
      playOn.disabled = !view.goneBack;
      document.getElementById("timeline-status").textContent = view.goneBack
        ? `Gone back to frame ${view.shownFrame} of ${view.lastFrame}: Play on goes on through what followed, a key starts anew from here.`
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
