// Rules changed while the page's world runs, in Debian's Chromium, headless: the address's
// rule:NAME=VALUE token and window.zotlings.setRule give the native program's world with the
// same token, to the byte.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { address, browser, profile, binary, usePage } from "./support/page_harness.mjs";


usePage();

async function open(query) {
  const page = await browser.newPage();
  await page.goto(address + "?" + new URLSearchParams(query));
  await page.waitForFunction(() => window.zotlings && window.Module && Module.calledRun, { polling: 50 });
  return page;
}

async function ended(page) {
  await page.waitForFunction(() => window.zotlings.ended, { timeout: 60000, polling: 50 });
  return page.evaluate(() => ({ code: window.zotlings.exitCode, dump: window.zotlings.dump() }));
}

function nativeDump(seed, keys, frames) {
  const dump = path.join(profile, `native-${seed}.json`);
  execFileSync(binary, ["--headless", "--seed", String(seed), "--keys", keys, "--frames", String(frames),
    "--dump", dump]);
  return fs.readFileSync(dump, "utf8");
}

const rule = (page, name) => page.evaluate((n) => window.zotlings.rules().find((r) => r.name === n), name);

test("the address's rule:NAME=VALUE token plays as natively", async () => {
  const keys = "1 wait:300 rule:MealSatiety=60 wait:100 rule:FoodProbes=80";
  const page = await open({ seed: 12, keys, frames: 700 });
  const run = await ended(page);
  assert.equal(run.code, 0);
  assert.equal(run.dump, nativeDump(12, keys, 700));
  assert.deepEqual(await rule(page, "MealSatiety"), { name: "MealSatiety", value: 60, original: 35, low: 0, high: 32767 });
  assert.match(await page.title(), /^Zotlings - MealSatiety=60 FoodProbes=80 - /);
  await page.close();
});

test("setRule at a frame gone to changes the rule at once, and playing on is the native run", async () => {
  const page = await open({ seed: 12, keys: "1 wait:300 goto:300", frames: 800 });
  await page.waitForFunction(() => window.zotlings.timeline()?.goneBack, { timeout: 60000, polling: 50 });
  assert.equal((await rule(page, "MealSatiety")).value, 35);
  await page.evaluate(() => window.zotlings.setRule("MealSatiety", 60));
  await page.waitForFunction(() => window.zotlings.rules().find((r) => r.name === "MealSatiety").value === 60,
    { polling: 50 });
  await page.click("#play-on");
  const run = await ended(page);
  assert.equal(run.code, 0);
  assert.equal(run.dump, nativeDump(12, "1 wait:300 rule:MealSatiety=60", 800));
  await page.close();
});

test("setRule in a running world is a change at the next frame, as the native token there", async () => {
  const page = await open({ seed: 21, keys: "1", frames: 20000 });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 200, { timeout: 60000, polling: 20 });
  await page.evaluate(() => window.zotlings.setRule("FoodColumns", 200));
  const run = await ended(page);
  assert.equal(run.code, 0);
  const replay = await page.evaluate(() => Module.UTF8ToString(Module._zotlings_replay()));
  const change = replay.match(/^(\d+)\.\d+ rule FoodColumns=200$/m);
  assert.ok(change, replay);
  assert.ok(Number(change[1]) > 200);
  assert.equal(run.dump, nativeDump(21, `1 wait:${change[1]} rule:FoodColumns=200`, 20000));
  await page.close();
});

test("setRule refuses an unknown rule and a value out of its range with the program's words", async () => {
  const page = await open({ seed: 3, keys: "1", frames: 100000 });
  const fault = (name, value) => page.evaluate((n, v) => {
    try {
      window.zotlings.setRule(n, v);
      return "";
    } catch (error) {
      return error.message;
    }
  }, name, value);
  assert.equal(await fault("Bogus", 3), "no rule is called 'Bogus'");
  assert.equal(await fault("MaxZotlings", 501), "MaxZotlings is 1 to 500, not 501");
  assert.equal(await fault("MealSatiety", 2.5), "MealSatiety is not a whole number");
  assert.equal((await rule(page, "MaxZotlings")).value, 500);
  await page.close();
});
