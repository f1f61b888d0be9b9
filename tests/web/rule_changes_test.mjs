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
  // Under the pointer, each change says the value it replaced and the frame it played from.
  const changes = await page.evaluate(() => window.zotlings.ruleChanges());
  const first = changes.find((change) => change.text === "MealSatiety=60");
  const box = await (await page.$("#timeline")).boundingBox();
  const lastFrame = await page.evaluate(() => window.zotlings.timeline().lastFrame);
  await page.mouse.move(box.x + 1 + (box.width - 2) * first.frame / lastFrame, box.y + box.height / 2);
  await page.waitForFunction(() => !document.getElementById("rule-tip").hidden, { polling: 20, timeout: 5000 });
  assert.match(await page.$eval("#rule-tip", (e) => e.textContent), new RegExp(`^MealSatiety 35 to 60 from frame ${first.frame + 1}`));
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

// setRule's answer to a value, given as JavaScript source: the rule's value from the next
// frame on when it takes it, or the message it throws, in the words of a --rule's. It takes a
// whole number or a text of decimal digits (leading zeros as --rule reads them), nothing else.
const SET_RULE_VALUES = [
  ["62", 62],
  ["'61'", 61],
  ["'-0'", 0],
  ["'010'", 10],
  ["-0", 0],
  ["''", "MealSatiety: '' is not a whole number"],
  ["null", "MealSatiety: 'null' is not a whole number"],
  ["undefined", "MealSatiety: 'undefined' is not a whole number"],
  ["[]", "MealSatiety: '[]' is not a whole number"],
  ["[61]", "MealSatiety: '[61]' is not a whole number"],
  ["true", "MealSatiety: 'true' is not a whole number"],
  ["({})", "MealSatiety: '{}' is not a whole number"],
  ["'0x10'", "MealSatiety: '0x10' is not a whole number"],
  ["' 62 '", "MealSatiety: ' 62 ' is not a whole number"],
  ["'1e1'", "MealSatiety: '1e1' is not a whole number"],
  ["'+5'", "MealSatiety: '+5' is not a whole number"],
  ["'6\\u00002'", "MealSatiety: '6\\x002' is not a whole number"],
  ["2.5", "MealSatiety: '2.5' is not a whole number"],
  ["NaN", "MealSatiety: 'NaN' is not a whole number"],
  ["Infinity", "MealSatiety: 'Infinity' is not a whole number"],
  ["10n", "MealSatiety: '10n' is not a whole number"],
  ["1e300", "MealSatiety is 0 to 32767, not 1e+300"],
  ["2 ** 53", "MealSatiety is 0 to 32767, not 9007199254740992"],
  ["'99999999999999999999'", "MealSatiety is 0 to 32767, not 99999999999999999999"],
  ["-5", "MealSatiety is 0 to 32767, not -5"],
  ["'32768'", "MealSatiety is 0 to 32767, not 32768"],
];

// What setRule says of a value, and the rule's value from the next frame on right after.
const setRuleAnswer = (page, name, source) => page.evaluate((n, code) => {
  let fault = "";
  try {
    window.zotlings.setRule(n, new Function(`return ${code}`)());
  } catch (error) {
    fault = error.message;
  }
  return { fault, value: window.zotlings.rules().find((r) => r.name === n)?.value };
}, name, source);

test("setRule takes a whole number or its digits, and refuses anything else with the value's own text", async () => {
  const page = await open({ seed: 3, keys: "1", frames: 100000 });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 10, { polling: 20 });
  let value = 35;
  for (const [source, answer] of SET_RULE_VALUES) {
    const got = await setRuleAnswer(page, "MealSatiety", source);
    if (typeof answer === "number") value = answer;
    assert.deepEqual(got, { fault: typeof answer === "number" ? "" : answer, value }, source);
  }
  assert.equal((await setRuleAnswer(page, "Bogus", "3")).fault, "no rule is called 'Bogus'");
  assert.equal((await setRuleAnswer(page, "MaxZotlings", "501")).fault, "MaxZotlings is 1 to 500, not 501");
  assert.equal((await rule(page, "MaxZotlings")).value, 500);
  await page.close();
});

// A replay's rules are its own, and an ended program's stay: setRule says so.
test("setRule while a replay plays and after the program ended throws why", async () => {
  const replay = path.join(profile, "long.replay");
  fs.writeFileSync(replay, "zotlings replay 1\nseed 3\n0.1 1\nend 1000000.3\n");
  const player = await open({});
  await (await player.$("#play-replay")).uploadFile(replay);
  await player.waitForNavigation();
  await player.waitForFunction(() => window.zotlings.framesBegun() > 10, { polling: 20 });
  assert.deepEqual(await setRuleAnswer(player, "MealSatiety", "60"),
    { fault: "the rules cannot change while a replay plays", value: 35 });
  await player.close();

  const page = await open({ seed: 3, keys: "1", frames: 50 });
  await ended(page);
  assert.deepEqual(await setRuleAnswer(page, "MealSatiety", "60"),
    { fault: "the rules cannot change: the program has ended", value: 35 });
  await page.close();
});
