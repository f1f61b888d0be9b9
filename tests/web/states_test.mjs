// Load state in the page against the table of damaged and oversized states that the native
// program's test answers too (tests/e2e/damaged_states.py): the same words for each file, and
// the run goes on as it was.
//
//   ZOTLINGS_SITE=build-web/site ZOTLINGS_BINARY=build/zotlings node --test tests/web
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";

import { binary, openAt, profile, root, usePage } from "./support/page_harness.mjs";

usePage();

function damagedStates() {
  const folder = fs.mkdtempSync(path.join(profile, "states-"));
  const good = path.join(folder, "good.state.png");
  execFileSync(binary, ["--headless", "--seed", "4", "--keys", "2", "--frames", "50", "--save-state", good]);
  const table = execFileSync("python3", [path.join(root, "tests/e2e/damaged_states.py"), good, folder],
    { encoding: "utf8", maxBuffer: 1 << 20 });
  return JSON.parse(table);
}

test("the page answers the table of damaged and oversized states as the program does", async (t) => {
  const page = await openAt(1280, 800, { seed: 3, keys: "1" });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 20, { polling: 20 });
  // The longest the page's main thread went without running a timer, while it read a file.
  await page.evaluate(() => {
    window.longestStall = 0;
    let last = performance.now();
    setInterval(() => {
      const now = performance.now();
      window.longestStall = Math.max(window.longestStall, now - last);
      last = now;
    }, 10);
  });
  for (const { name, file, reason } of damagedStates()) {
    const shown = path.basename(file);
    await page.evaluate(() => { window.longestStall = 0; });
    await (await page.$("#load-state")).uploadFile(file);
    await page.waitForFunction((part) => document.getElementById("message").textContent.includes(part),
      { polling: 20, timeout: 30000 }, shown);
    const said = await page.evaluate(() => document.getElementById("message").textContent);
    assert.equal(said, `${shown}: ${reason}`, name);
    const frames = await page.evaluate(() => window.zotlings.framesBegun());
    await page.waitForFunction((f) => window.zotlings.framesBegun() > f + 5, { polling: 20 }, frames);
    t.diagnostic(`${name}: the longest stall ${Math.round(await page.evaluate(() => window.longestStall))} ms`);
  }
  assert.equal(await page.evaluate(() => window.zotlings.ended), false);
  await page.close();
});
