// The page's timeline in Debian's Chromium, headless: it shows the frame being played at
// speeds 0 and 5, and reads out the frame under the pointer as the window's panel does.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
// ZOTLINGS_SHOTS names a folder for the pictures of the page to be looked at.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";

import { profile, binary, openAt as openPageAt, usePage } from "./support/page_harness.mjs";

const shots = process.env.ZOTLINGS_SHOTS;

usePage();

async function openAt(width, height, query, mobile = false) {
  const page = await openPageAt(width, height, query, mobile);
  await page.waitForFunction(() => window.zotlings?.timeline()?.lastFrame > 0, { polling: 50, timeout: 30000 });
  return page;
}

// At one moment, the program stopped meanwhile: the frames begun and the frame the
// timeline's label names.
const sample = (page) => page.evaluate(() => ({
  at: performance.now(),
  begun: window.zotlings.framesBegun(),
  label: Number(/^Frame (\d+)$/.exec(document.getElementById("timeline-status").textContent)?.[1]),
}));

const typeDigit = (page, digit) => page.evaluate((code) => window.zotlings.typeKey(false, code), digit.charCodeAt(0));

test("the timeline's label names the frame being played at speeds 0 and 5", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1" });
  assert.deepEqual((await page.evaluate(() => window.zotlings.timeline())).worldStartKinds, ["mode 1"]);
  for (const speed of ["0", "5"]) {
    await typeDigit(page, speed);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    const samples = [];
    for (let i = 0; i < 5; ++i) {
      samples.push(await sample(page));
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
    const first = samples[0], last = samples[samples.length - 1];
    const perSecond = (last.begun - first.begun) / ((last.at - first.at) / 1000);
    assert.ok(last.begun > first.begun, `the world runs at speed ${speed}`);
    assert.ok(last.label > first.label, `the label moves at speed ${speed}`);
    for (const { begun, label } of samples) {
      // The frame begun is still running: the label names the one before it, or one handed
      // over within about a tenth of a second: the view goes over at most every 100 ms, and
      // the page takes it between the program's slices of a sixtieth of a second, which a
      // busy machine's timers (and the checked page's assertions) draw out.
      assert.ok(Number.isInteger(label) && label <= begun, `${label} of ${begun}`);
      assert.ok(begun - label <= 1 + Math.ceil(perSecond * 0.2),
        `speed ${speed}: the label ${label} behind frame ${begun} at ${perSecond.toFixed(0)} frames a second`);
    }
  }
  if (shots) await page.screenshot({ path: path.join(shots, "page-1280x800.png") });
  await page.close();
});

// The program ends between two hand-overs of the timeline: the page's timeline is taken once
// more, so that an ended page shows its last frame, where --frames ended it or a key did.
test("an ended page's timeline and its label are at the last frame", async () => {
  for (const query of [{ seed: 3, frames: 3000, keys: "1" }, { seed: 8, keys: "2 wait:1500 esc wait:1 esc" }]) {
    const page = await openPageAt(1280, 800, query);
    await page.waitForFunction(() => window.zotlings?.ended, { polling: 50, timeout: 60000 });
    const ended = await page.evaluate(() => ({ begun: window.zotlings.framesBegun(), view: window.zotlings.timeline(),
      label: document.getElementById("timeline-status").textContent }));
    if (query.frames) assert.equal(ended.begun, query.frames);
    assert.equal(ended.view.lastFrame, ended.begun, JSON.stringify(query));
    assert.equal(ended.view.shownFrame, ended.begun);
    assert.equal(ended.label, `Frame ${ended.begun}`);
    await page.close();
  }
});

// Where the pointer is, the readout says the frame a click there goes to and what its column
// holds.
test("the frame under the pointer is read out beside the timeline, on a laptop and a phone", async () => {
  for (const [width, height, mobile] of [[1280, 800, false], [390, 844, true]]) {
    const page = await openAt(width, height, { seed: 21, keys: "1 wait:600 goto:400" }, mobile);
    await page.waitForFunction(() => window.zotlings.timeline().goneBack, { polling: 50, timeout: 60000 });
    const box = await page.evaluate(() => {
      const r = document.getElementById("timeline").getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height };
    });
    if (mobile) assert.ok(box.width >= width * 0.9, `the timeline takes the width at ${width}`);
    const x = box.left + box.width * 0.3;
    const y = box.top + box.height / 2;
    const { lastFrame } = await page.evaluate(() => window.zotlings.timeline());
    if (mobile) {
      await page.touchscreen.touchStart(x, y);
    } else {
      await page.mouse.move(x, y);
    }
    await page.waitForFunction(() => window.zotlings.shownReadout().length === 3, { polling: 50, timeout: 10000 });
    const lines = await page.evaluate(() => window.zotlings.shownReadout());
    const frame = Number(/^frame (\d+)/.exec(lines[0])[1]);
    const border = 1;
    assert.ok(Math.abs(frame - Math.round((x - box.left - border) / (box.width - 2 * border) * lastFrame)) <= 1,
      `${lines[0]} at ${x - box.left} of ${box.width}`);
    assert.deepEqual(lines, await page.evaluate((f) => window.zotlings.readout(f), frame));
    assert.match(lines[1], /^population (up to )?\d+, food (up to )?\d+$/);
    assert.match(lines[2], /^births \d+, deaths \d+$/);
    if (shots) await page.screenshot({ path: path.join(shots, `page-${width}x${height}.readout.png`) });
    if (mobile) await page.touchscreen.touchEnd();
    await page.close();
  }
});

// A state loaded in the page starts a world that the timeline marks as a load: what was
// kept after its frame goes, and the world plays on, not waiting as at a frame gone back to.
test("a state loaded in the page is marked on the timeline as a load", async () => {
  const state = path.join(profile, "loaded.state.png");
  // Saved at speed 9, the loaded world plays on slowly enough that the view the test reads
  // holds the frames just after the load, however long the page takes to hand it over.
  execFileSync(binary, ["--headless", "--seed", "4", "--keys", "2 9", "--frames", "90", "--save-state", state]);
  const page = await openAt(1280, 800, { seed: 21, keys: "1 wait:400 space" });
  await page.waitForFunction(() => window.zotlings.timeline().lastFrame >= 400, { polling: 50, timeout: 60000 });
  await (await page.$("#load-state")).uploadFile(state);
  await page.waitForFunction(() => window.zotlings.timeline().worldStartKinds.includes("load"),
    { polling: 50, timeout: 30000 });
  const view = await page.evaluate(() => window.zotlings.timeline());
  assert.deepEqual(view.worldStartKinds, ["mode 1", "load"]);
  assert.equal(view.worldStarts[1], 90);
  assert.equal(view.goneBack, false);
  assert.ok(view.lastFrame < 400, `the frames after the loaded one went: ${view.lastFrame}`);
  await page.close();
});

// A drag on the timeline goes back frame after frame, and the lines that say so grow under it:
// nothing moves under the pointer, and the readout over the timeline covers neither line.
test("a drag on the timeline moves nothing under the pointer, and the readout covers no line", async () => {
  for (const [width, height, mobile] of [[1280, 800, false], [390, 844, true]]) {
    const page = await openAt(width, height, { seed: 21, keys: "1 wait:600" }, mobile);
    await page.waitForFunction(() => window.zotlings.timeline().lastFrame >= 600, { polling: 50, timeout: 60000 });
    const rect = (id) => page.evaluate((name) => {
      const r = document.getElementById(name).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }, id);
    const before = await rect("timeline");
    const y = (before.top + before.bottom) / 2;
    const at = (share) => before.left + (before.right - before.left) * share;
    if (mobile) await page.touchscreen.touchStart(at(0.8), y);
    else {
      await page.mouse.move(at(0.8), y);
      await page.mouse.down();
    }
    for (const share of [0.7, 0.5, 0.3]) {
      if (mobile) await page.touchscreen.touchMove(at(share), y);
      else await page.mouse.move(at(share), y);
      await page.waitForFunction(() => window.zotlings.timeline().goneBack && window.zotlings.status() !== "",
        { polling: 50, timeout: 10000 });
      assert.deepEqual(await rect("timeline"), before, `the timeline stays under the pointer at ${width}`);
    }
    await page.waitForFunction(() => window.zotlings.shownReadout().length === 3, { polling: 50, timeout: 10000 });
    const readout = await rect("timeline-readout");
    for (const line of ["status", "message"]) {
      const box = await rect(line);
      const meets = readout.left < box.right && box.left < readout.right && readout.top < box.bottom && box.top < readout.bottom;
      assert.ok(!meets, `the readout covers the ${line} line at ${width}: ${JSON.stringify({ readout, box })}`);
    }
    if (shots) await page.screenshot({ path: path.join(shots, `page-${width}x${height}.drag.png`) });
    if (mobile) await page.touchscreen.touchEnd();
    else await page.mouse.up();
    await page.close();
  }
});
