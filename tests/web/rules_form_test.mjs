// The page's rules form in Debian's Chromium, headless: a rule changed in the form is the
// key script's rule: token of the native program, to the byte; the form and its slider keep
// to the table's ranges; and the form stands beside the timeline on a laptop's screen and in
// a folded section on a phone's.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { profile, binary, openAt as openPageAt, usePage } from "./support/page_harness.mjs";


usePage();

async function openAt(width, height, query, mobile = false) {
  const page = await openPageAt(width, height, query, mobile);
  await page.waitForFunction(() => document.querySelectorAll("#rules-form .rule").length === 16, { polling: 50 });
  return page;
}

const ruleOf = (page, name) => page.evaluate((n) => window.zotlings.rules().find((r) => r.name === n), name);

test("a rule changed in the form plays as the key script's rule: token, to the byte", async () => {
  // Paused in frame 201: the change waits for the next frame's start.
  const page = await openAt(1280, 800, { seed: 21, keys: "1 wait:200 space", frames: 4000 });
  await page.waitForFunction(() => window.zotlings.framesBegun() === 201, { polling: 20 });
  const field = await page.$("#rule-MealSatiety");
  await field.click({ clickCount: 3 });
  await field.type("44");
  await field.press("Enter");
  await page.waitForFunction(() => window.zotlings.rules()[8].value === 44, { polling: 20 });
  assert.deepEqual(await ruleOf(page, "MealSatiety"), { name: "MealSatiety", value: 44, original: 35, low: 0, high: 32767 });
  await page.waitForFunction(() => document.querySelector("#rules-form .rule:nth-child(9)").classList.contains("changed"),
    { polling: 20, timeout: 5000 });
  await page.evaluate(() => window.zotlings.typeKey(false, "x".charCodeAt(0)));  // ends the pause
  await page.waitForFunction(() => window.zotlings.ended, { polling: 50, timeout: 60000 });
  const { code, dump, changes } = await page.evaluate(() => ({ code: window.zotlings.exitCode,
    dump: window.zotlings.dump(), changes: window.zotlings.ruleChanges() }));
  assert.equal(code, 0);
  assert.deepEqual(changes, [{ frame: 201, text: "MealSatiety=44" }], "the timeline marks the change");
  const native = path.join(profile, "native.json");
  execFileSync(binary, ["--headless", "--seed", "21", "--keys", "1 wait:200 space wait:1000000 rule:MealSatiety=44 x",
    "--frames", "4000", "--dump", native]);
  assert.ok(dump === fs.readFileSync(native, "utf8"), "the page's dump is the native run's");
  await page.close();
});

test("the slider keeps to the rule's range, and a value outside it gets the program's line", async () => {
  const page = await openAt(1280, 800, { seed: 21, keys: "1" });
  const slider = await page.$("#rules-form .rule:nth-child(16) input[type=range]");  // FoodColumns
  assert.deepEqual(await slider.evaluate((s) => [s.min, s.max]), ["1", "32767"]);
  await slider.focus();
  await page.keyboard.press("End");
  await page.waitForFunction(() => window.zotlings.rules()[15].value === 32767, { polling: 20 });
  const field = await page.$("#rule-MealSatiety");
  await field.click({ clickCount: 3 });
  await field.type("-5");
  await field.press("Enter");
  await page.waitForFunction(() => document.getElementById("rules-fault").textContent !== "", { polling: 20 });
  assert.equal(await page.$eval("#rules-fault", (p) => p.textContent), "MealSatiety is 0 to 32767, not -5");
  assert.equal((await ruleOf(page, "MealSatiety")).value, 35);
  // The form's keys are its own: the speed stays as it was.
  assert.match(await page.title(), /speed 0/);
  await page.click("#rules-form .rule:nth-child(16) .original");
  await page.waitForFunction(() => window.zotlings.rules()[15].value === 460, { polling: 20 });
  await page.close();
});

// The form does not cover the screen, the timeline or the program's buttons: beside them on a
// laptop's screen, open; folded under them on a phone's, and within its width when opened.
test("the form beside the timeline at 1280 x 800 and folded on a phone", async () => {
  const boxes = (page) => page.evaluate(() => Object.fromEntries(["frame", "timeline", "buttons", "rules-section"]
    .map((id) => { const b = document.getElementById(id).getBoundingClientRect();
      return [id, { left: b.left, top: b.top, right: b.right, bottom: b.bottom }]; })));
  const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  for (const [width, height, mobile] of [[1280, 800, false], [390, 844, true]]) {
    const page = await openAt(width, height, { seed: 5, keys: "1" }, mobile);
    assert.equal(await page.$eval("#rules-section", (d) => d.open), !mobile);
    if (mobile) await page.click("#rules-section summary");
    const box = await boxes(page);
    for (const id of ["frame", "timeline", "buttons"]) {
      assert.ok(!overlaps(box[id], box["rules-section"]), `${width}: the form covers #${id}`);
    }
    const inView = (b) => b.top >= 0 && b.left >= 0 && b.bottom <= height && b.right <= width;
    if (!mobile) {
      for (const id of ["frame", "timeline", "buttons"]) assert.ok(inView(box[id]), `#${id} in view`);
      // The side column scrolls to the form by itself; the screen stays where it is.
      await page.$eval("#rules-section", (d) => d.scrollIntoView());
      assert.deepEqual((await boxes(page)).frame, box.frame);
    }
    const widest = await page.$$eval("#rules-form .rule", (rows) => Math.max(...rows.map((r) => r.getBoundingClientRect().right)));
    assert.ok(widest <= width, `${width}: rows end at ${widest}`);
    await page.close();
  }
});

// On a phone the rules start folded far down the page: the Rules button opens them in view.
test("on a phone the Rules button opens the rules in view in one tap", async () => {
  const page = await openAt(390, 844, { seed: 21, keys: "1" }, true);
  assert.equal(await page.$eval("#rules-section", (e) => e.open), false);
  const button = await page.$("#rules-button");
  const box = await button.boundingBox();
  assert.ok(box.y + box.height <= 844, "the button in view at the start");
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => {
    const section = document.getElementById("rules-section");
    const first = section.querySelector("#rules-form .rule");
    if (!section.open || !first) return false;
    const shown = first.getBoundingClientRect();
    return shown.top >= 0 && shown.bottom <= window.innerHeight;
  }, { polling: 50, timeout: 5000 });
  await page.close();
});
