// The web page's figures beside the native program's, in one run: frames a second at
// speed 0 against the native headless program over the same seeded frames, a pass at
// speed 5 over about 100 Zotlings (the rules ask for 500 ms), the page's processor time
// in a pause, the time from opening the page to the title, and the site's size.
//
//   node bench/web_figures.mjs [SITE] [BINARY]   (defaults build-web/site, build/zotlings)
//
// puppeteer-core comes from tests/web (npm ci there); the browser is chromium on PATH or
// ZOTLINGS_CHROMIUM (web_bench_browser.mjs).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, serveSite } from "./web_bench_browser.mjs";

const root = path.resolve(import.meta.dirname, "..");
const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
const binary = path.resolve(process.argv[3] || path.join(root, "build/zotlings"));

const { server, address } = await serveSite(site);
const { browser, close } = await launchBrowser();
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function pageRun(query, until) {
  const page = await browser.newPage();
  const opened = performance.now();
  await page.goto(address + "?" + new URLSearchParams(query), { waitUntil: "domcontentloaded" });
  const result = await until(page, opened);
  await page.close();
  return result;
}

// Frames a second at speed 0: the same seeded frames in the page and natively, in turn.
// Long enough that opening the page (about 0.1 s, timed with the page's frames) stays a
// small part of the run: the native program runs 3,000 frames of this world in 0.15 s.
const FRAMES = 12000;
const pageRates = [];
const nativeRates = [];
for (let round = 0; round < 5; ++round) {
  pageRates.push(await pageRun({ seed: 21, keys: "1", frames: FRAMES }, async (page, opened) => {
    await page.waitForFunction(() => window.zotlings && window.zotlings.ended, { timeout: 120000, polling: 20 });
    return FRAMES / ((performance.now() - opened) / 1000);
  }));
  const started = performance.now();
  execFileSync(binary, ["--headless", "--seed", "21", "--keys", "1", "--frames", String(FRAMES)]);
  nativeRates.push(FRAMES / ((performance.now() - started) / 1000));
}

// A pass at speed 5: the world of seed 21 at frame 400 holds about 100 Zotlings.
const pass = await pageRun({ seed: 21, keys: "1 wait:400 5" }, async (page) => {
  const sample = () => page.evaluate(() => {
    const dump = window.zotlings.dump();
    return { frames: window.zotlings.framesBegun(), count: Number(dump.match(/"ZotlingCount": (\d+)/)[1]),
             at: performance.now() };
  });
  await page.waitForFunction(() => window.zotlings.framesBegun() > 402, { timeout: 60000, polling: 20 });
  const passes = [];
  let last = await sample();
  while (passes.length < 5) {
    await sleep(20);
    const now = await sample();
    if (now.frames > last.frames) {
      passes.push({ ms: (now.at - last.at) / (now.frames - last.frames), count: last.count });
      last = now;
    }
  }
  return passes;
});

// The processor in a pause, and the time to the title.
const pause = await pageRun({ seed: 3, keys: "1 wait:50 space" }, async (page, opened) => {
  await page.waitForFunction(() => window.zotlings.framesBegun() >= 51, { timeout: 60000, polling: 20 });
  await sleep(500);
  const session = await page.createCDPSession();
  await session.send("Performance.enable");
  const metric = async () => (await session.send("Performance.getMetrics")).metrics
    .find((m) => m.name === "TaskDuration").value;
  const before = await metric();
  await sleep(3000);
  const cpuShare = (await metric() - before) / 3;
  await session.detach();
  return { cpuShare };
});
const toTitle = [];
for (let round = 0; round < 5; ++round) {
  toTitle.push(await pageRun({ seed: 1 }, async (page, opened) => {
    await page.waitForFunction(() => {
      const canvas = document.getElementById("screen");
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === 85 && data[i + 1] === 85 && data[i + 2] === 255) return true;  // the title's light blue
      }
      return false;
    }, { timeout: 30000, polling: 10 });
    return performance.now() - opened;
  }));
}

let raw = 0;
let compressed = 0;
for (const name of fs.readdirSync(site)) {
  const bytes = fs.readFileSync(path.join(site, name));
  raw += bytes.length;
  compressed += zlib.gzipSync(bytes, { level: 9 }).length;
}

const page = median(pageRates);
const native = median(nativeRates);
console.log(`frames a second at speed 0 (seed 21, 320x200, ${FRAMES} frames, medians of 5):`);
console.log(`  page ${page.toFixed(0)}, native ${native.toFixed(0)}: the page runs at ${(100 * page / native).toFixed(0)}% of native`);
console.log("a pass at speed 5 (ms, and what the rules ask: 5 ms a Zotling):");
for (const { ms, count } of pass) console.log(`  ${ms.toFixed(1)} ms over ${count} Zotlings, asked ${5 * count} ms: ${(100 * ms / (5 * count)).toFixed(1)}%`);
console.log(`processor time in a pause: ${(100 * pause.cpuShare).toFixed(2)}% of one core`);
console.log(`opening the page to the title: ${median(toTitle).toFixed(0)} ms (median of 5)`);
console.log(`the site: ${(raw / 1024).toFixed(0)} KiB, ${(compressed / 1024).toFixed(0)} KiB compressed with gzip`);

await close();
server.close();
