// The page's status line and help in Debian's Chromium, headless: the line says paused, gone
// back and died out as the program says them, and the help (F1 or its button) shows over
// the screen without its keys reaching the program.
//
//   ZOTLINGS_SITE=build-web/site node --test tests/web/notices_test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";

import { openAt, usePage } from "./support/page_harness.mjs";

const shots = process.env.ZOTLINGS_SHOTS;  // a folder for the screenshots, to look at them

usePage();

async function statusIncludes(page, text) {
  await page.waitForFunction((text) => window.zotlings.status().includes(text), { polling: 20, timeout: 30000 },
    text);
  return page.evaluate(() => window.zotlings.status());
}

// Whether the element is shown within the viewport.
async function inView(page, id) {
  return page.evaluate((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return box.height > 0 && box.top >= 0 && box.bottom <= window.innerHeight;
  }, id);
}

async function shoot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
}

test("a pause shows on the line, and F1's help over the screen takes its closing key", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1 wait:50 space" });
  assert.equal(await statusIncludes(page, "paused"), "paused: the next key goes on");
  assert.ok(await inView(page, "status"));
  const paused = await page.evaluate(() => window.zotlings.dump());
  await page.keyboard.press("F1");
  await page.waitForFunction(() => window.zotlings.helpShown(), { polling: 20 });
  assert.ok(await inView(page, "help"));
  const help = await page.evaluate(() => document.getElementById("help").innerText);
  for (const line of ["the speed of the game, 0 the fastest", "Play on", "this help", "The inspector", "Eldest child",
    "Whole picture", "wheel or pinch"]) {
    assert.ok(help.includes(line), line);
  }
  await shoot(page, "page-1280-help.png");
  await page.keyboard.press("x");  // closes the help, and does not end the pause
  await page.waitForFunction(() => !window.zotlings.helpShown(), { polling: 20 });
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.zotlings.dump()), paused, "neither key reached the program");
  assert.equal(await page.evaluate(() => window.zotlings.status()), "paused: the next key goes on");
  // The Help button opens it too, and a click closes it; a button's key then types again.
  await page.click("#help-button");
  assert.ok(await page.evaluate(() => window.zotlings.helpShown()));
  await page.click('#buttons button[data-key="space"]');
  assert.ok(!(await page.evaluate(() => window.zotlings.helpShown())));
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(await page.evaluate(() => window.zotlings.dump()), paused, "the click typed nothing");
  await page.keyboard.press("z");
  await page.waitForFunction(() => !window.zotlings.status().includes("paused"), { polling: 20 });
  await page.close();
});

test("going back shows the frame and how to play on, and Play on clears it", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1 wait:400 5" });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 402, { polling: 20, timeout: 30000 });
  await page.evaluate(() => window.zotlings.goTo(300));
  const said = await statusIncludes(page, "gone back");
  assert.match(said, /^gone back to frame 300 of \d+: Play on goes on, a key starts anew here; speed 0 as at frame 300 \(it was 5\)$/);
  await shoot(page, "page-1280-gone-back.png");
  await page.click("#play-on");
  await page.waitForFunction(() => !window.zotlings.status().includes("gone back"), { polling: 20 });
  await page.close();
});

test("a world that died out says at which frame and of what, on a phone too", async () => {
  const page = await openAt(390, 844, { seed: 1, keys: "2" }, true);
  assert.equal(await statusIncludes(page, "died out"),
    "the world died out at frame 240: the last Zotling died of age");
  assert.ok(await inView(page, "status"));
  await shoot(page, "page-390-died-out.png");
  await page.click("#help-button");
  await shoot(page, "page-390-help.png");
  await page.close();
});

test("the line names the rules in force as a change sets them and going back before it unsets them", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1 wait:100 rule:MealSatiety=60 wait:50 space" });
  assert.equal(await statusIncludes(page, "paused"), "paused: the next key goes on; rules: MealSatiety=60");
  await page.evaluate(() => window.zotlings.goTo(60));
  await statusIncludes(page, "gone back to frame 60");
  assert.ok(!(await page.evaluate(() => window.zotlings.status())).includes("rules:"),
    "frame 60 plays by the original rules");
  await page.close();
});

// The help holds the world while it is open, at speed 0 and at speed 5, and the world goes on
// when it closes; the key that closes it never reaches the program.
test("the world holds while the help is open and goes on when it closes", async () => {
  for (const speed of ["0", "5"]) {
    const page = await openAt(1280, 800, { seed: 21, keys: `1 wait:20 ${speed}` });
    await page.waitForFunction(() => window.zotlings.framesBegun() > 25, { polling: 20, timeout: 30000 });
    await page.keyboard.press("F1");
    await page.waitForFunction(() => window.zotlings.helpShown(), { polling: 20 });
    // The frame under way ends; then none begins.
    await new Promise((resolve) => setTimeout(resolve, speed === "0" ? 300 : 1500));
    const held = await page.evaluate(() => window.zotlings.framesBegun());
    await new Promise((resolve) => setTimeout(resolve, 700));
    assert.equal(await page.evaluate(() => window.zotlings.framesBegun()), held, `held at speed ${speed}`);
    await page.keyboard.press("x");
    await page.waitForFunction((f) => window.zotlings.framesBegun() > f, { polling: 20, timeout: 10000 }, held);
    await page.close();
  }
});
