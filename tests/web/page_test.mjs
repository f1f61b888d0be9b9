// The web page in Debian's Chromium, headless, driven by puppeteer-core: the same worlds
// as the native program, to the byte, and the page's keys and buttons.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { address, browser, profile, binary, usePage } from "./support/page_harness.mjs";


usePage();

async function open(query) {
  const page = await browser.newPage();
  await page.goto(address + (query ? "?" + new URLSearchParams(query) : ""));
  return page;
}

async function ended(page, timeout = 60000) {
  await page.waitForFunction(() => window.zotlings && window.zotlings.ended, { timeout, polling: 50 });
  return page.evaluate(() => ({ code: window.zotlings.exitCode, dump: window.zotlings.dump() }));
}

function nativeDump(seed, keys, frames, more = []) {
  const dump = path.join(profile, `native-${seed}.json`);
  execFileSync(binary, ["--headless", "--seed", String(seed), "--keys", keys, "--frames", String(frames),
    "--dump", dump, ...more]);
  return fs.readFileSync(dump, "utf8");
}

// The colours the canvas shows, counted.
async function colours(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const counts = {};
    for (let i = 0; i < data.length; i += 4) {
      const key = `${data[i]},${data[i + 1]},${data[i + 2]}`;
      counts[key] = (counts[key] || 0) + 1;
    }
    return { width: canvas.width, height: canvas.height, counts };
  });
}

const RUNS = [
  [21, "1 wait:100 right wait:50 5 wait:1 0 wait:30 left", 400],
  [7, "2 wait:80 K wait:40 M", 300],
  [12, "1 wait:60 esc wait:1 2 wait:100 right", 260],
  [3, "2 wait:50 space x wait:20 9 wait:1 0", 200],
];

for (const [seed, keys, frames] of RUNS) {
  test(`?seed=${seed}&keys=${keys}&frames=${frames} gives the native dump`, async () => {
    const page = await open({ seed, keys, frames });
    const result = await ended(page);
    assert.equal(result.code, 0);
    assert.equal(result.dump, nativeDump(seed, keys, frames));
    await page.close();
  });
}

test("rule= fields play a variant, as natively, and the title names it", async () => {
  const rules = ["FoodColumns=640", "MealSatiety=50"];
  const page = await open([["seed", "3"], ["keys", "2"], ["frames", "300"], ...rules.map((r) => ["rule", r])]);
  const run = await ended(page);
  assert.equal(run.code, 0);
  assert.equal(run.dump, nativeDump(3, "2", 300, rules.flatMap((r) => ["--rule", r])));
  assert.ok(run.dump.includes('"rules": {"MealSatiety": 50, "FoodColumns": 640}'));
  assert.match(await page.title(), /^Zotlings - MealSatiety=50 FoodColumns=640 - \d+ Zotlings, speed 0$/);
  await page.close();
});

test("the title, then 1 and 2 from the keyboard and Escape from the buttons", async () => {
  const page = await open({ seed: 5 });
  await page.waitForFunction(() => document.getElementById("screen").width === 640, { polling: 50 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  const title = await colours(page);
  assert.equal(title.height, 350);
  assert.ok(title.counts["85,85,255"] > 5000, "the title's light blue");
  await page.keyboard.press("1");
  await page.waitForFunction(() => document.getElementById("screen").width === 320, { polling: 50 });
  await page.waitForFunction(() => document.title.startsWith("Zotlings - "), { polling: 50 });
  const low = await colours(page);
  assert.ok(low.counts["40,85,40"] > 500, "food in the low-resolution world");
  await page.click('button[data-key="esc"]');
  await page.waitForFunction(() => document.getElementById("screen").width === 640 &&
    document.getElementById("screen").height === 350, { polling: 50 });
  await page.click('#buttons button[data-key="2"]');
  await page.waitForFunction(() => document.getElementById("screen").height === 480, { polling: 50 });
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.getElementById("screen").height === 350, { polling: 50 });
  await page.keyboard.press("Escape");
  const result = await ended(page);
  assert.equal(result.code, 0);
  await page.close();
});

test("digits, arrows and space from the keyboard, and the screenshot button", async () => {
  const page = await open({ seed: 9, keys: "1" });
  await page.waitForFunction(() => document.title.includes("speed 0"), { polling: 50 });
  await page.keyboard.press("3");
  await page.waitForFunction(() => document.title.includes("speed 3"), { polling: 50 });
  await page.click('#buttons button[data-key="0"]');
  await page.waitForFunction(() => document.title.includes("speed 0"), { polling: 50 });
  const framesStandStill = async () => {
    const before = await page.evaluate(() => window.zotlings.framesBegun());
    await new Promise((resolve) => setTimeout(resolve, 300));
    return (await page.evaluate(() => window.zotlings.framesBegun())) === before;
  };
  const watched = async () => Number((await page.evaluate(() => window.zotlings.dump()))
    .match(/"WatchedZotling": (\d+)/)[1]);
  await page.keyboard.press(" ");  // a pause: the frames stand still
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.ok(await framesStandStill());
  const before = await watched();
  // The arrow ends the pause, and its scan code, left waiting, moves the watched number.
  await page.keyboard.press("ArrowRight");
  await page.waitForFunction((number) => !window.zotlings.dump().includes(`"WatchedZotling": ${number},`),
    { polling: 50 }, before);
  assert.ok([before + 1, 1].includes(await watched()));
  assert.ok(!(await framesStandStill()));
  const downloads = fs.mkdtempSync(path.join(profile, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await page.click("#screenshot");
  const shot = path.join(downloads, "zotlings-0001.png");
  for (let i = 0; i < 100 && !fs.existsSync(shot); ++i) await new Promise((r) => setTimeout(r, 100));
  const png = fs.readFileSync(shot);
  assert.equal(png.subarray(1, 4).toString(), "PNG");
  assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [320, 200]);
  await page.close();
});

// The frames begun of a saved state, read from its chunk.
function stateFrames(file) {
  const bytes = fs.readFileSync(file);
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (bytes.subarray(at + 4, at + 8).toString() === "zTXt" && body.toString("latin1").startsWith("Zotlings state\0")) {
      const text = zlib.inflateSync(body.subarray("Zotlings state".length + 2)).toString("latin1");
      return JSON.parse(text.slice(text.indexOf("\n") + 1)).frames;
    }
    at += 12 + length;
  }
  throw new Error("no state chunk");
}

async function downloadsOf(page) {
  const folder = fs.mkdtempSync(path.join(profile, "downloads-"));
  const session = await page.createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  return async (name) => {
    const file = path.join(folder, name);
    for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
    await new Promise((r) => setTimeout(r, 200));  // written whole
    return file;
  };
}

for (const [seed, mode] of [[21, "1"], [7, "2"]]) {
  test(`a state saved in the page (mode ${mode}) goes on natively as the native run does`, async () => {
    const page = await open({ seed, keys: mode });
    const downloaded = await downloadsOf(page);
    await page.waitForFunction(() => window.zotlings.framesBegun() > 150, { polling: 20 });
    await page.click("#save-state");
    const state = await downloaded("zotlings-0001.state.png");
    await page.close();
    const frames = stateFrames(state) + 300;
    const loaded = path.join(profile, `loaded-${seed}.json`);
    execFileSync(binary, ["--headless", "--load-state", state, "--frames", String(frames), "--dump", loaded]);
    assert.equal(fs.readFileSync(loaded, "utf8"), nativeDump(seed, mode, frames));
  });
}

test("a state saved natively loads in the page and goes on as natively", async () => {
  const state = path.join(profile, "native.state.png");
  execFileSync(binary, ["--headless", "--seed", "4", "--keys", "2 wait:30 right", "--frames", "90",
    "--save-state", state]);
  const expected = path.join(profile, "expected.json");
  execFileSync(binary, ["--headless", "--load-state", state, "--frames", "300", "--dump", expected]);
  const page = await open({ frames: 300 });
  await page.waitForFunction(() => document.getElementById("screen").height === 350, { polling: 20 });
  const input = await page.$("#load-state");
  await input.uploadFile(state);
  const result = await ended(page);
  assert.equal(result.code, 0);
  assert.equal(result.dump, fs.readFileSync(expected, "utf8"));
  // A file that is no state changes nothing and says why.
  await page.close();
  const other = await open({ seed: 2 });
  await other.waitForFunction(() => document.getElementById("screen").height === 350, { polling: 20 });
  const bad = path.join(profile, "bad.png");
  fs.writeFileSync(bad, "not a picture");
  await (await other.$("#load-state")).uploadFile(bad);
  await other.waitForFunction(() => document.getElementById("message").textContent.includes("not a PNG file"),
    { polling: 20 });
  await other.close();
});

test("a page session's replay plays natively, and a native replay plays in the page", async () => {
  const page = await open({ seed: 8, frames: 500 });
  const downloaded = await downloadsOf(page);
  await page.waitForFunction(() => document.getElementById("screen").height === 350, { polling: 20 });
  for (const key of ["1", "3", "ArrowRight", "0", "ArrowLeft", "M"]) {
    await page.keyboard.press(key);
    await new Promise((resolve) => setTimeout(resolve, 30 + Math.floor(Math.random() * 120)));
  }
  const inPage = await ended(page);
  await page.click("#save-replay");
  const replay = await downloaded("zotlings-0001.replay");
  await page.close();
  const replayed = path.join(profile, "replayed.json");
  execFileSync(binary, ["--headless", "--replay", replay, "--dump", replayed]);
  assert.equal(fs.readFileSync(replayed, "utf8"), inPage.dump);

  const native = path.join(profile, "native.replay");
  const nativeDumpFile = path.join(profile, "native-replay.json");
  execFileSync(binary, ["--headless", "--seed", "5", "--keys", "2 wait:40 right wait:30 9 wait:2 0 wait:50 esc wait:1 1",
    "--frames", "300", "--save-replay", native, "--dump", nativeDumpFile]);
  const player = await open({});
  await (await player.$("#play-replay")).uploadFile(native);
  await player.waitForNavigation();
  const played = await ended(player);
  assert.equal(played.code, 0);
  assert.equal(played.dump, fs.readFileSync(nativeDumpFile, "utf8"));
  await player.close();
});

// A replay of 11 MB, 400,000 rule changes (a slider dragged for long), is far more than a
// tab's session storage holds, and than the stack the program's arguments go on: it plays as
// natively. One larger than a replay can be is
// refused before the page lets go of the run, in the program's words.
test("Play replay plays a replay of 11 MB as natively, and refuses one larger than a replay can be", async () => {
  const lines = ["zotlings replay 1", "seed 3", "0.1 1"];
  // The changes in the last frames: each hand-over of the timeline hands all the changes so far.
  for (let i = 0; i < 400000; ++i) lines.push(`${590 + Math.floor(i / 40000)}.3 rule MealSatiety=${1000 + (i % 20)}`);
  lines.push("end 600.3");
  const large = path.join(profile, "large.replay");
  fs.writeFileSync(large, lines.join("\n") + "\n");
  assert.ok(fs.statSync(large).size > 11e6);
  const replayed = path.join(profile, "large.json");
  execFileSync(binary, ["--headless", "--replay", large, "--dump", replayed]);

  const player = await openAt(1280, 800, { seed: 5, keys: "1" });
  await player.waitForFunction(() => window.zotlings?.framesBegun() > 10, { polling: 20 });
  await (await player.$("#play-replay")).uploadFile(large);
  await player.waitForNavigation({ timeout: 60000 });
  const played = await ended(player, 120000);
  assert.equal(played.code, 0);
  assert.ok(played.dump === fs.readFileSync(replayed, "utf8"), "the page's dump is the native replay's");

  const tooLarge = path.join(profile, "too-large.replay");
  fs.writeFileSync(tooLarge, "");
  fs.truncateSync(tooLarge, 64 * 1024 * 1024 + 1);
  const page = await openAt(1280, 800, { seed: 5, keys: "1" });
  await page.waitForFunction(() => window.zotlings?.framesBegun() > 10, { polling: 20 });
  await (await page.$("#play-replay")).uploadFile(tooLarge);
  const said = await messageOf(page, "too-large.replay");
  const native = spawnSync(binary, ["--headless", "--replay", tooLarge], { encoding: "utf8" });
  assert.equal(said.text, native.stderr.trim().replace(`zotlings: --replay ${profile}/`, ""));
  assert.ok(said.fault && said.inView);
  const frames = await page.evaluate(() => window.zotlings.framesBegun());
  await page.waitForFunction((f) => window.zotlings.framesBegun() > f + 20, { polling: 20 }, frames);
  assert.equal(await page.evaluate(() => location.search), "?seed=5&keys=1", "the run goes on");
  await page.close();
});

// Waits until the page waits at this frame gone to: the timeline says so and the frames
// stand still there.
async function waitsAt(page, frame) {
  await page.waitForFunction((f) => {
    const view = window.zotlings.timeline();
    return view && view.goneBack && view.shownFrame === f && window.zotlings.framesBegun() === f;
  }, { polling: 20, timeout: 30000 }, frame);
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(await page.evaluate(() => window.zotlings.framesBegun()), frame);
  return page.evaluate(() => window.zotlings.dump());
}

// Each world gone back to is the native run's after as many frames: from a running world
// (mode 2) and from a key wait (mode 1, paused), by goTo, by a drag on the timeline with the
// mouse or a finger, and by the Back and Forward buttons; Play on goes on from there.
const GOING_BACK = [
  { seed: 21, mode: "1", frame: 700, pausedFirst: true, drag: "mouse" },
  { seed: 7, mode: "2", frame: 400, pausedFirst: false, drag: "touch" },
];
async function drag(page, pointer, from, parts) {
  if (pointer === "touch") {
    await page.touchscreen.touchStart(from.x, from.y);
    for (const to of parts) await page.touchscreen.touchMove(to.x, to.y);
    await page.touchscreen.touchEnd();
    return;
  }
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (const to of parts) await page.mouse.move(to.x, to.y, { steps: 3 });
  await page.mouse.up();
}
for (const { seed, mode, frame, pausedFirst, drag: pointer } of GOING_BACK) {
  test(`the timeline of ?seed=${seed}&keys=${mode} goes back to native worlds`, async () => {
    const page = await open({ seed, keys: mode });
    await page.waitForFunction((f) => window.zotlings.framesBegun() > f + 300, { polling: 20 }, frame);
    if (pausedFirst) {
      await page.keyboard.press(" ");
      await page.waitForFunction(() => {
        const before = window.zotlings.framesBegun();
        return new Promise((resolve) => setTimeout(() => resolve(window.zotlings.framesBegun() === before), 200));
      }, { polling: 20 });
    }
    await page.evaluate((f) => window.zotlings.goTo(f), frame);
    assert.equal(await waitsAt(page, frame), nativeDump(seed, mode, frame));
    assert.ok(!(await page.$eval("#play-on", (button) => button.disabled)));

    // A drag from a fifth of the timeline to its middle: the frame under the pointer, as
    // near as a pixel tells.
    const { lastFrame } = await page.evaluate(() => window.zotlings.timeline());
    const box = await (await page.$("#timeline")).boundingBox();
    const at = (part) => ({ x: box.x + box.width * part, y: box.y + box.height / 2 });
    await drag(page, pointer, at(0.2), [at(0.3), at(0.4), at(0.5)]);
    await page.waitForFunction((expected, near) => {
      const view = window.zotlings.timeline();
      return view.goneBack && Math.abs(view.shownFrame - expected) <= near &&
        window.zotlings.framesBegun() === view.shownFrame;
    }, { polling: 20, timeout: 30000 }, lastFrame / 2, lastFrame / box.width + 1);
    const dragged = await page.evaluate(() => window.zotlings.framesBegun());
    const draggedDump = await waitsAt(page, dragged);
    assert.equal(draggedDump, nativeDump(seed, mode, dragged));

    await page.click("#back");
    assert.equal(await waitsAt(page, dragged - 30), nativeDump(seed, mode, dragged - 30));
    await page.click("#forward");
    assert.equal(await waitsAt(page, dragged), draggedDump);

    await page.click("#play-on");
    await page.waitForFunction((f) => window.zotlings.framesBegun() > f + 100 && !window.zotlings.timeline().goneBack,
      { polling: 20 }, dragged);
    await page.close();
  });
}

// The program's one line of a fault, as the native program writes it to standard error
// after "zotlings: ", for these options.
function nativeFault(options) {
  const run = spawnSync(binary, ["--headless", ...options], { encoding: "utf8" });
  assert.equal(run.status, 2);
  return run.stderr.split("\n")[0].replace(/^zotlings: /, "");
}

// The page's message, once it says something, and whether it stands in the viewport.
async function messageOf(page, includes = "") {
  await page.waitForFunction((part) => {
    const text = document.getElementById("message").textContent;
    return text !== "" && text.includes(part);
  }, { polling: 20, timeout: 30000 }, includes);
  return page.evaluate(() => {
    const message = document.getElementById("message");
    const box = message.getBoundingClientRect();
    return { text: message.textContent, role: message.getAttribute("role"), fault: message.classList.contains("fault"),
      inView: box.top >= 0 && box.bottom <= window.innerHeight && box.height > 0 };
  });
}

async function openAt(width, height, query, mobile = false) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: mobile, hasTouch: mobile });
  await page.goto(address + (query ? "?" + new URLSearchParams(query) : ""));
  return page;
}

// Faults of the address: the program ends and the page shows its line, above the fold.
const ADDRESS_FAULTS = [
  { query: { rule: "Bogus=3" }, options: ["--rule", "Bogus=3"] },
  { query: { keys: "nokey" }, options: ["--keys", "nokey"] },
  { query: { frames: "abc" }, options: ["--frames", "abc"] },
];
for (const { query, options } of ADDRESS_FAULTS) {
  test(`?${new URLSearchParams(query)} shows the program's line on the page`, async () => {
    const page = await openAt(1280, 800, query);
    const run = await ended(page);
    assert.equal(run.code, 2);
    assert.deepEqual(await messageOf(page), { text: nativeFault(options), role: "alert", fault: true, inView: true });
    await page.close();
  });
}

// A NUL, which the program's command line cannot hold, refused by the page itself.
test("?keys=1%00x is refused on the page, the program not started", async () => {
  const page = await openAt(1280, 800, { keys: "1\0x" });
  await page.waitForFunction(() => window.zotlings && window.zotlings.ended, { polling: 50, timeout: 60000 });
  assert.equal(await page.evaluate(() => window.zotlings.exitCode), 2);
  assert.deepEqual(await messageOf(page), { text: "--keys: a NUL character (%00) cannot be in a command line",
    role: "alert", fault: true, inView: true });
  await page.close();
});

// A file that a page cannot take: a damaged replay ends the program as at a bad address; a
// damaged state leaves the run as it was and says why, naming the file.
function damagedStates() {
  const state = path.join(profile, "good.state.png");
  execFileSync(binary, ["--headless", "--seed", "4", "--keys", "2", "--frames", "50", "--save-state", state]);
  const bytes = fs.readFileSync(state);
  const truncated = path.join(profile, "truncated.state.png");
  fs.writeFileSync(truncated, bytes.subarray(0, 3000));
  // The state's text changed under its checksum: the chunk is whole, the state is not.
  const changed = path.join(profile, "changed.state.png");
  const parts = [bytes.subarray(0, 8)];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    let kind = bytes.subarray(at + 4, at + 8).toString();
    let body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === "zTXt") {
      const keyword = "Zotlings state".length + 2;
      const text = zlib.inflateSync(body.subarray(keyword)).toString("latin1").replace('"frames":50,', '"frames":51,');
      body = Buffer.concat([body.subarray(0, keyword), zlib.deflateSync(Buffer.from(text, "latin1"))]);
    }
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length);
    head.write(kind, 4);
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(zlib.crc32(Buffer.concat([head.subarray(4), body])));
    parts.push(head, body, crc);
    at += 12 + length;
  }
  fs.writeFileSync(changed, Buffer.concat(parts));
  return [truncated, changed];
}

test("a damaged state file shows the program's line for it on the page, and the run goes on", async () => {
  for (const file of damagedStates()) {
    const page = await openAt(1280, 800, { seed: 3, keys: "1" });
    await page.waitForFunction(() => window.zotlings.framesBegun() > 20, { polling: 20 });
    await (await page.$("#load-state")).uploadFile(file);
    const expected = `${path.basename(file)}: ${nativeFault(["--load-state", file]).replace(`--load-state ${file}: `, "")}`;
    const said = await messageOf(page, path.basename(file));
    assert.equal(said.text, expected);
    assert.ok(said.inView);
    const frames = await page.evaluate(() => window.zotlings.framesBegun());
    await page.waitForFunction((f) => window.zotlings.framesBegun() > f + 20, { polling: 20 }, frames);
    assert.equal(await page.evaluate(() => window.zotlings.ended), false);
    await page.close();
  }
});

test("a damaged replay file shows the program's line for it on the page", async () => {
  const replay = path.join(profile, "damaged.replay");
  fs.writeFileSync(replay, "zotlings replay 1\nseed 5\n3.1 escape\n");
  const page = await openAt(1280, 800, {});
  await (await page.$("#play-replay")).uploadFile(replay);
  await page.waitForNavigation();
  const run = await ended(page);
  assert.equal(run.code, 2);
  const said = await messageOf(page);
  assert.equal(said.text, nativeFault(["--replay", replay]).replace(`--replay ${replay}: `, "replay: "));
  assert.ok(said.fault && said.inView);
  await page.close();
});

test("Save state and Load state say on the page what they did", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1" });
  const downloaded = await downloadsOf(page);
  await page.waitForFunction(() => window.zotlings.framesBegun() > 100, { polling: 20 });
  await page.click("#save-state");
  const state = await downloaded("zotlings-0001.state.png");
  assert.deepEqual(await messageOf(page, "saved"),
    { text: "saved zotlings-0001.state.png", role: "alert", fault: false, inView: true });
  await (await page.$("#load-state")).uploadFile(state);
  assert.equal((await messageOf(page, "loaded")).text, "loaded zotlings-0001.state.png");
  await page.close();
});

// The screen, the timeline, its buttons, the program's keys, the files' buttons and the
// legend in a laptop's window without scrolling; the timeline across a phone's screen.
test("the page at 1280 x 800 shows all it has without scrolling, and a phone the timeline at full width", async () => {
  const wide = await openAt(1280, 800, { seed: 5, keys: "1" });
  await wide.waitForFunction(() => window.zotlings.timeline() !== null, { polling: 20 });
  const outside = await wide.evaluate(() => ["screen", "timeline", "back", "forward", "play-on", "buttons",
    "save-state", "load-state-label", "save-replay", "play-replay", "legend", "message"].filter((id) => {
    const element = document.getElementById(id);
    const box = (element.type === "file" ? element.parentElement : element).getBoundingClientRect();
    return !(box.height > 0 && box.top >= 0 && box.left >= 0 && box.bottom <= window.innerHeight &&
      box.right <= window.innerWidth);
  }));
  assert.deepEqual(outside, []);
  await wide.close();
  const phone = await openAt(390, 844, { seed: 5, keys: "1" }, true);
  await phone.waitForFunction(() => window.zotlings.timeline() !== null, { polling: 20 });
  const { timelineWidth, pageWidth } = await phone.evaluate(() => ({
    timelineWidth: document.getElementById("timeline").getBoundingClientRect().width,
    pageWidth: document.documentElement.clientWidth }));
  assert.ok(timelineWidth >= pageWidth - 20 && timelineWidth <= pageWidth, `${timelineWidth} of ${pageWidth}`);
  await phone.close();
});
