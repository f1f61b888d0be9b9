// The page around the program: the address as its command line, the canvas it draws
// into, the keys it takes, and window.zotlings for tools and tests.
"use strict";

const params = new URLSearchParams(location.search);
const programArguments = [];
for (const name of ["seed", "keys", "frames"]) {
  if (params.has(name)) programArguments.push("--" + name, params.get(name));
}
for (const rule of params.getAll("rule")) programArguments.push("--rule", rule);
// A replay chosen with Play replay is played by the page loaded anew for it
// (?replay=session), which finds the file's bytes in the site's database in the browser
// (IndexedDB), under the name the tab keeps in its session's storage: a replay may be as
// large as the program takes, far more than the session's storage holds. The program takes
// them at its start (web_main.cpp).
const REPLAY_KEY = "zotlings-replay";
const REPLAYS = "replays";

// Does what `use` asks of the store of kept replays in one transaction, and gives the result
// of the request it returns.
function replayStore(mode, use) {
  return new Promise((resolve, reject) => {
    const opening = indexedDB.open("zotlings", 1);
    opening.onupgradeneeded = () => opening.result.createObjectStore(REPLAYS);
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const database = opening.result;
      const transaction = database.transaction(REPLAYS, mode);
      const request = use(transaction.objectStore(REPLAYS));
      transaction.oncomplete = () => {
        database.close();
        resolve(request.result);
      };
      transaction.onabort = () => {
        database.close();
        reject(transaction.error);
      };
    };
  });
}

// One replay is kept, the last chosen in any tab, under a new name for this tab.
async function keepReplay(bytes) {
  const name = `${Date.now()}-${Math.random()}`;
  await replayStore("readwrite", (store) => {
    store.clear();
    return store.put(bytes, name);
  });
  sessionStorage.setItem(REPLAY_KEY, name);
}

// Before the program starts, which waits for it as for its own files: the replay kept for
// this tab, handed to the program as its bytes, or why there is none to play.
function takeKeptReplay() {
  if (params.get("replay") !== "session") return;
  Module.addRunDependency("kept replay");
  (async () => {
    const name = sessionStorage.getItem(REPLAY_KEY);
    return name === null ? undefined : replayStore("readonly", (store) => store.get(name));
  })().then((bytes) => {
    if (bytes === undefined) say("No replay is kept for this tab: choose one with Play replay.", true);
    else Module.zotlingsPage.keptReplay = new Uint8Array(bytes);
  }, (error) => say(`The replay kept for this tab cannot be read: ${error.message}`, true))
    .finally(() => Module.removeRunDependency("kept replay"));
}

// What the page and the program have to say, under the timeline: what a button did, or a
// fault, the program's one line of it as the desktop program writes it to standard error
// after "zotlings: ".
const message = document.getElementById("message");
function say(text, fault = false) {
  message.textContent = text;
  message.classList.toggle("fault", fault);
  // A fault, under the timeline, is brought into view however long it is.
  if (fault) message.scrollIntoView({ block: "nearest" });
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
// The world holds at its next frame while the help is open (web_display.cpp asks), and goes
// on when it closes.
function showHelp(shown) {
  help.hidden = !shown;
  Module.zotlingsPage.helpShown = shown;
  if (!shown) {
    helpButton.focus({ preventScroll: true });
    typeKey.wake();
  }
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
    const state = await readStateFile(file);  // state_png.js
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
// A file larger than a replay can be is refused with the program's words before it is kept;
// one the browser will not keep is refused with its reason. Either way the run goes on.
document.getElementById("play-replay").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  const fault = Module.UTF8ToString(Module._zotlings_replay_size_fault(file.size));
  if (fault) {
    say(`${file.name}: ${fault}`, true);
    return;
  }
  try {
    await keepReplay(await file.arrayBuffer());
  } catch (error) {
    say(`${file.name}: the browser cannot keep it for the page to play (${error.name}: ${error.message})`, true);
    return;
  }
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
// As timeline_axes.cpp writes them: a number in millions or thousands where one decimal says
// it exactly, and a scale's ticks all in the one unit the highest takes.
const NUMBER_UNITS = [{ unit: 1e6, from: 1e6, suffix: "M" }, { unit: 1e3, from: 1e4, suffix: "k" }];
const exactIn = (value, unit) => value % (unit.unit / 10) === 0;
function inUnit(value, unit) {
  const tenths = Math.floor((value % unit.unit) / (unit.unit / 10));
  return Math.floor(value / unit.unit) + (tenths ? "." + tenths : "") + unit.suffix;
}
function shortNumber(value) {
  const unit = NUMBER_UNITS.find((u) => value >= u.from && exactIn(value, u));
  return unit ? inUnit(value, unit) : String(value);
}
function tickLabels(ticks) {
  const highest = Math.max(0, ...ticks);
  const unit = NUMBER_UNITS.find((u) => highest >= u.from && ticks.every((t) => exactIn(t, u)));
  return ticks.map((tick) => (unit ? inUnit(tick, unit) : String(tick)));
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
    const ticks = roundTicks(top, 3);
    const labels = tickLabels(ticks);
    ticks.forEach((tick, i) => {
      const y = scaled(top)(tick);
      if (y < graphTop + 2.5 * fontSize) return;
      g.fillStyle = colour;
      g.fillRect(left ? 0 : width - 3 * ratio, y, 3 * ratio, ratio);
      label(labels[i], left ? x + ratio : x - ratio, y - fontSize / 2, colour, left ? "left" : "right");
    });
  }
  // The frame ticks, as many as their numbers have room for.
  g.fillStyle = COLOURS.text;
  const numbersTop = height - fontSize - 2 * ratio;
  const frameTicks = roundTicks(view.lastFrame, Math.max(1, Math.floor(width / (fontSize * 5))));
  const frameLabels = tickLabels(frameTicks);
  for (const [i, tick] of frameTicks.entries()) {
    const x = xOf(tick);
    g.fillRect(x - ratio / 2, numbersTop - 4 * ratio, ratio, 3 * ratio);
    const text = frameLabels[i];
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

// A value handed to the program's checks (setRule's, inspect's) as a text and what it is,
// numbered as web_main.cpp numbers them: a string as itself, which the program reads as it
// reads its texts' whole numbers; an integer Number as JavaScript writes it; anything else
// as no whole number, in its JSON, or as JavaScript writes it where JSON has nothing.
const PAGE_VALUE = { other: 0, text: 1, wholeNumber: 2 };
function pageValue(value) {
  if (typeof value === "string") return [value, PAGE_VALUE.text];
  if (Number.isInteger(value)) return [String(value), PAGE_VALUE.wholeNumber];
  if (typeof value === "number") return [String(value), PAGE_VALUE.other];
  if (typeof value === "bigint") return [`${value}n`, PAGE_VALUE.other];
  let json;
  try {
    json = JSON.stringify(value);
  } catch {
    // a value that JSON cannot write, such as one that holds itself
  }
  return [json ?? String(value), PAGE_VALUE.other];
}
// The program's answer to a call with a value, after the call's other arguments: the value's
// text in the program's memory (of any length, with every byte), its length and its kind.
function askProgram(call, value, ...before) {
  if (!Module.calledRun) throw new Error("the program has not started yet");
  const [text, kind] = pageValue(value);
  const bytes = new TextEncoder().encode(text);
  const at = Module._malloc(Math.max(1, bytes.length));
  try {
    Module.HEAPU8.set(bytes, at);
    return Module.UTF8ToString(call(...before, at, bytes.length, kind));
  } finally {
    Module._free(at);
  }
}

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
  // The rules: each with its value from the next frame on (a change asked for included), its
  // original and its range; and a change of one, at the next frame boundary (at once at a frame
  // gone back to), to a whole number or a text of its decimal digits, as the program reads a
  // --rule's value. A fault, a replay playing or the program's end throws the program's words.
  rules: () => JSON.parse(Module.UTF8ToString(Module._zotlings_rules())),
  setRule(name, value) {
    if (!Module.calledRun) throw new Error("the program has not started yet");
    const rule = window.zotlings.rules().findIndex((r) => r.name === name);
    if (rule < 0) throw new Error(`no rule is called '${name}'`);
    const fault = askProgram(Module._zotlings_set_rule, value, rule);
    if (fault) throw new Error(fault);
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

// The page's texts that change with the frames are written only when they change, and the
// title at most a few times a second: each change of the page lays it out again, on the
// thread that runs the program.
const timelineStatus = document.getElementById("timeline-status");
function showText(element, text) {
  if (element.textContent !== text) element.textContent = text;
}
const CAPTION_INTERVAL = 250;
const captionShown = { next: "Zotlings", at: -Infinity, timer: null };
function showCaption() {
  clearTimeout(captionShown.timer);
  captionShown.timer = null;
  captionShown.at = performance.now();
  if (document.title !== captionShown.next) document.title = captionShown.next;
}

var Module = {
  arguments: programArguments,
  preRun: [takeKeptReplay],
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
    helpShown: false,  // the help over the screen, which holds the world while open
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
    keptReplay: null,  // the replay's bytes, until the program takes them at its start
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
      showText(timelineStatus, view.goneBack
        ? `Frame ${view.shownFrame} of ${view.lastFrame}, gone back`
        : `Frame ${view.shownFrame}`);
      drawTimelineSoon();
    },
    caption(detail) {
      captionShown.next = detail ? "Zotlings - " + detail : "Zotlings";
      if (captionShown.timer !== null) return;
      const wait = Math.max(0, captionShown.at + CAPTION_INTERVAL - performance.now());
      captionShown.timer = setTimeout(showCaption, wait);
    },
    ended(code) {
      showCaption();  // the last, at once
      window.zotlings.ended = true;
      window.zotlings.exitCode = code;
      // A fault that ended it stays in view.
      if (!faultSaid) say(`The program has ended (exit code ${code}).`, code !== 0);
    },
  },
};
