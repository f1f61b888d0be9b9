// The page's inspector in Debian's Chromium, headless: a click (and a tap) on a Zotling
// selects the one under the pointer, the ring follows it by its number through the frames
// while others die, window.zotlings.selected() gives the values that --zotlings writes of
// it, and the world stays the native run's; a number that never lived gets a clear answer.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
// With ZOTLINGS_INSPECTOR_SHOTS=FOLDER it leaves screenshots of the inspector there.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { profile, binary, openAt, usePage } from "./support/page_harness.mjs";

const shots = process.env.ZOTLINGS_INSPECTOR_SHOTS;
// A world where Zotling 329, alive from frame 515 to 833, moves from slot 56 to slot 23 while
// 36 others die between frames 600 and 700.
const SEED = 5;
const WORLD_FRAMES = 800;
const START = 600;
const FOLLOWED = 329;

usePage();

function native(args) {
  execFileSync(binary, ["--headless", "--seed", String(SEED), ...args]);
}

// The --zotlings rows of the world, by frame and number.
function zotlingRows() {
  const file = path.join(profile, "zotlings.csv");
  native(["--keys", "1", "--frames", String(WORLD_FRAMES), "--zotlings", file]);
  const [header, ...lines] = fs.readFileSync(file, "utf8").trim().split("\n");
  const names = header.split(",");
  const rows = new Map();
  for (const line of lines) {
    const row = Object.fromEntries(line.split(",").map((value, i) => [names[i], Number(value)]));
    rows.set(`${row.frame}:${row.id}`, row);
  }
  return rows;
}

async function waitsAt(page, frame) {
  await page.waitForFunction((f) => {
    const view = window.zotlings.timeline();
    return view && view.goneBack && view.shownFrame === f && window.zotlings.framesBegun() === f;
  }, { polling: 20, timeout: 30000 }, frame);
}

// The page's point at the middle of a world's pixel, as the frame shows the world whole.
async function pointOf(page, x, y) {
  return page.evaluate((px, py) => {
    const box = document.getElementById("frame").getBoundingClientRect();
    const screen = document.getElementById("screen");
    return { x: box.left + (px + 0.5) / screen.width * box.width, y: box.top + (py + 0.5) / screen.height * box.height };
  }, x, y);
}

// Whether the ring's layer has the ring's colour around this point of the page.
async function ringAround(page, point) {
  return page.evaluate(({ x, y }) => {
    const ring = document.getElementById("inspector-ring");
    const box = ring.getBoundingClientRect();
    const scale = ring.width / box.width;
    const g = ring.getContext("2d");
    const cx = (x - box.left) * scale;
    const cy = (y - box.top) * scale;
    const reach = Math.ceil(40 * scale);
    const pixels = g.getImageData(cx - reach, cy - reach, 2 * reach, 2 * reach).data;
    let ringPixels = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] < 60 && pixels[i + 1] > 200 && pixels[i + 2] > 150 && pixels[i + 3] > 200) ++ringPixels;
    }
    const centre = g.getImageData(cx - 1, cy - 1, 3, 3).data;  // the pixel itself stays clear
    return { ringPixels, centreClear: centre.every((value, i) => i % 4 !== 3 || value === 0) };
  }, point);
}

for (const { name, mobile } of [{ name: "a click", mobile: false }, { name: "a tap", mobile: true }]) {
  test(`${name} selects the Zotling under it, followed by its number with the values --zotlings writes`, async () => {
    const rows = zotlingRows();
    const page = await openAt(mobile ? 390 : 1280, mobile ? 844 : 800,
      { seed: SEED, keys: `1 wait:${WORLD_FRAMES} goto:${START}` }, mobile);
    await waitsAt(page, START);
    assert.equal(await page.evaluate(() => window.zotlings.selected()), null);
    const start = rows.get(`${START}:${FOLLOWED}`);
    const at = await pointOf(page, start.PosX, start.PosY);
    if (mobile) await page.touchscreen.tap(at.x, at.y);
    else await page.mouse.click(at.x, at.y);
    // The panel opens where it is seen, under the picture on a phone, without a scroll.
    await page.waitForFunction(() => !document.getElementById("inspector").hidden, { polling: 20 });
    const panel = await page.$eval("#inspector", (e) => {
      const box = e.getBoundingClientRect();
      return { top: box.top, bottom: box.bottom, height: window.innerHeight };
    });
    assert.ok(panel.top >= 0 && panel.bottom <= panel.height, `the panel in view: ${JSON.stringify(panel)}`);

    const frames = [0, 1, 2, 3, 4].map((k) => START + 30 * k);
    const slots = new Set();
    for (const frame of frames) {
      if (frame !== START) {
        await page.evaluate((f) => window.zotlings.goTo(f), frame);
        await waitsAt(page, frame);
      }
      await page.waitForFunction((f) => window.zotlings.selected()?.frame === f, { polling: 20, timeout: 30000 }, frame);
      const selected = await page.evaluate(() => window.zotlings.selected());
      const row = rows.get(`${frame}:${FOLLOWED}`);
      assert.equal(selected.number, FOLLOWED, `frame ${frame}`);
      assert.ok(selected.alive);
      for (const column of ["slot", "PosX", "PosY", "Age", "Satiety", "Sight", "FoodX", "FoodY", "FoodTargeted",
        "MateFound", "PreyFound", "BodyColour"]) {
        assert.equal(selected[column], row[column], `frame ${frame}: ${column}`);
      }
      assert.equal(selected.parent, 327);
      slots.add(selected.slot);
      // The panel says it, and the ring is around it.
      assert.equal(await page.$eval('#inspector [data-field="life-left"]', (e) => e.textContent), String(row.Age));
      const ring = await ringAround(page, await pointOf(page, row.PosX, row.PosY));
      assert.ok(ring.ringPixels > 20 && ring.centreClear, `frame ${frame}: ring ${JSON.stringify(ring)}`);
    }
    assert.ok(slots.size > 1, "others died before it in the table: its slot changed");
    // The world is the native run's: selecting never reached the program.
    const dump = path.join(profile, "native.json");
    native(["--keys", "1", "--frames", String(frames.at(-1)), "--dump", dump]);
    assert.equal(await page.evaluate(() => window.zotlings.dump()), fs.readFileSync(dump, "utf8"));

    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, `inspector-page-${mobile ? "phone" : "wide"}.png`) });
    }
    await page.close();
  });
}

test("inspect() selects a number that lived, answers one that never did, and the wheel zooms around the pointer", async () => {
  const page = await openAt(1280, 800, { seed: SEED, keys: `1 wait:${WORLD_FRAMES} goto:${START}` });
  await waitsAt(page, START);
  const never = await page.evaluate(() => window.zotlings.inspect(99999));
  assert.deepEqual(never, { selected: false, answer: "no Zotling 99999 has lived in this session" });
  assert.equal(await page.$eval("#message", (e) => e.textContent), "no Zotling 99999 has lived in this session");
  assert.equal((await page.evaluate(() => window.zotlings.inspect("bogus"))).selected, false);
  assert.equal(await page.evaluate(() => window.zotlings.selected()), null);

  assert.deepEqual(await page.evaluate((n) => window.zotlings.inspect(n), FOLLOWED), { selected: true, answer: "" });
  await page.waitForFunction((n) => window.zotlings.selected()?.number === n, { polling: 20 }, FOLLOWED);
  const { PosX, PosY } = await page.evaluate(() => window.zotlings.selected());
  const at = await pointOf(page, PosX, PosY);
  await page.mouse.move(at.x, at.y);
  for (let step = 0; step < 3; ++step) {
    await page.mouse.wheel({ deltaY: -100 });
    await page.waitForFunction((z) => window.zotlings.zoom().zoom === z, { polling: 20 }, step + 2);
  }
  // The world's pixel under the pointer stays under it, within one.
  const zoom = await page.evaluate(() => window.zotlings.zoom());
  const box = await (await page.$("#frame")).boundingBox();
  const under = {
    x: zoom.part.x + Math.floor((at.x - box.x) / box.width * zoom.part.w),
    y: zoom.part.y + Math.floor((at.y - box.y) / box.height * zoom.part.h),
  };
  assert.ok(Math.abs(under.x - PosX) <= 1 && Math.abs(under.y - PosY) <= 1, JSON.stringify({ under, PosX, PosY }));
  const ring = await ringAround(page, at);
  assert.ok(ring.ringPixels > 20, JSON.stringify(ring));
  if (shots) await page.screenshot({ path: path.join(shots, "inspector-page-zoomed.png") });
  // The screenshot button's picture is the world's pixels: the canvas is only scaled.
  const canvasSize = await page.$eval("#screen", (c) => [c.width, c.height]);
  assert.deepEqual(canvasSize, [320, 200]);
  await page.keyboard.down("Control");
  await page.keyboard.press("Home");
  await page.keyboard.up("Control");
  assert.equal((await page.evaluate(() => window.zotlings.zoom())).zoom, 1);
  await page.close();
});

// inspect() takes a whole number or a text of its decimal digits, as setRule does; any other
// value is a number no Zotling had, in its own text (JavaScript source here, evaluated in the
// page), and nothing is selected.
const NO_ZOTLING_NUMBERS = [
  ["'0x1'", "0x1"], ["'1e0'", "1e0"], ["' 1'", " 1"], ["'1.0'", "1.0"], ["'+1'", "+1"], ["''", ""],
  ["1.5", "1.5"], ["true", "true"], ["[1]", "[1]"], ["null", "null"], ["1n", "1n"], ["0", "0"], ["-1", "-1"],
  ["'1\\u00002'", "1\\x002"],
];
const inspectAnswer = (page, source) =>
  page.evaluate((code) => window.zotlings.inspect(new Function(`return ${code}`)()), source);

test("inspect() selects only by a whole number or its digits, and answers any other value in its own words", async () => {
  const page = await openAt(1280, 800, { seed: SEED, keys: "1", frames: 100000 });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 10, { polling: 20 });
  for (const [source, shown] of NO_ZOTLING_NUMBERS) {
    assert.deepEqual(await inspectAnswer(page, source),
      { selected: false, answer: `no Zotling ${shown} has lived in this session` }, source);
  }
  await new Promise((resolve) => setTimeout(resolve, 200));
  assert.equal(await page.evaluate(() => window.zotlings.selected()), null, "none of them selected one");
  for (const [source, number] of [["'01'", 1], ["'2'", 2], ["3", 3]]) {
    assert.deepEqual(await inspectAnswer(page, source), { selected: true, answer: "" }, source);
    await page.waitForFunction((n) => window.zotlings.selected()?.number === n, { polling: 20 }, number);
  }
  await page.close();

  const ended = await openAt(1280, 800, { seed: SEED, keys: "1", frames: 50 });
  await ended.waitForFunction(() => window.zotlings.ended, { polling: 20, timeout: 30000 });
  assert.deepEqual(await inspectAnswer(ended, "1"),
    { selected: false, answer: "the program has ended: no Zotling can be selected" });
  await ended.close();
});

test("the page's lineage is the native run's, through a new world and a going back", async () => {
  const keys = "1 wait:400 esc 2 wait:300 back:120 wait:200";
  const frames = 800;
  const file = path.join(profile, "lineage.csv");
  native(["--keys", keys, "--frames", String(frames), "--lineage", file]);
  const page = await openAt(1280, 800, { seed: SEED, keys, frames });
  await page.waitForFunction(() => window.zotlings.ended, { polling: 50, timeout: 60000 });
  const expected = fs.readFileSync(file, "utf8");
  assert.ok(expected.split("\n").length > 20, "the run had births and both worlds' first six");
  assert.equal(await page.evaluate(() => window.zotlings.lineage()), expected);
  await page.close();
});

// The Parent button on a Zotling whose parent died shows the parent's record from the book,
// marked as dead, with none of the child's values.
test("Parent on a Zotling whose parent died shows the dead parent's record", async () => {
  const file = path.join(profile, "lineage.csv");
  native(["--keys", "1", "--frames", String(WORLD_FRAMES), "--lineage", file]);
  const [header, ...lines] = fs.readFileSync(file, "utf8").trim().split("\n");
  const names = header.split(",");
  const lives = new Map(lines.map((line) => {
    const life = Object.fromEntries(line.split(",").map((value, i) => [names[i], value]));
    return [life.id, life];
  }));
  const aliveAt = (life, frame) => Number(life.born) <= frame && (life.died === "" || Number(life.died) > frame);
  const child = [...lives.values()].find((life) => aliveAt(life, START) && lives.has(life.parent) &&
    lives.get(life.parent).died !== "" && Number(lives.get(life.parent).died) < START);
  assert.ok(child, "a Zotling alive at the start whose parent died before it");
  const parent = lives.get(child.parent);

  const page = await openAt(1280, 800, { seed: SEED, keys: `1 wait:${WORLD_FRAMES} goto:${START}` });
  await waitsAt(page, START);
  await page.evaluate((n) => window.zotlings.inspect(n), Number(child.id));
  await page.waitForFunction((n) => window.zotlings.selected()?.number === n, { polling: 20 }, Number(child.id));
  await page.click("#inspect-parent");
  await page.waitForFunction((n) => window.zotlings.selected()?.number === n, { polling: 20 }, Number(parent.id));
  const panel = await page.$eval("#inspector", (e) => ({
    dead: e.classList.contains("dead"),
    lifeLeft: e.querySelector('[data-field="life-left"]').textContent,
    position: e.querySelector('[data-field="position"]').textContent,
    doing: e.querySelector('[data-field="doing"]').textContent,
    children: e.querySelector('[data-field="children"]').textContent,
  }));
  assert.deepEqual(panel, { dead: true, lifeLeft: "-", position: "-", doing: `died in frame ${parent.died} of ${parent.cause}`,
    children: parent.children });
  if (shots) await page.screenshot({ path: path.join(shots, "inspector-page-dead-parent.png") });
  await page.close();
});
