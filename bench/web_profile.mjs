// Where the page's time goes at speed 0: the CPU profile of Chromium's main thread over a few
// seconds of the world of seed 21, as the share of each function's own time, largest first.
// The program's functions have their names only in a build that keeps them:
//
//   cmake --preset web -B build-web-names -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
//   cmake --build build-web-names --target zotlings_web
//   node bench/web_profile.mjs build-web-names/site [SECONDS] [ROWS]
//
// Chromium inlines small WebAssembly functions into their callers, which then hold their time;
// ZOTLINGS_JS_FLAGS=--no-wasm-inlining keeps each apart (and costs some speed). The frames a
// second it prints are read from the page at its hand-backs, so only roughly.
//
// puppeteer-core comes from tests/web (npm ci there); the browser is chromium on PATH or
// ZOTLINGS_CHROMIUM (web_bench_browser.mjs).
import path from "node:path";

import { launchBrowser, serveSite } from "./web_bench_browser.mjs";

if (process.argv.length < 3) {
  console.error("usage: node bench/web_profile.mjs SITE [SECONDS] [ROWS]");
  process.exit(2);
}
const site = path.resolve(process.argv[2]);
const seconds = Number(process.argv[3] || 5);
const rows = Number(process.argv[4] || 25);

const { server, address } = await serveSite(site);
const jsFlags = process.env.ZOTLINGS_JS_FLAGS ? [`--js-flags=${process.env.ZOTLINGS_JS_FLAGS}`] : [];
const { browser, close } = await launchBrowser(jsFlags);

const page = await browser.newPage();
await page.goto(`${address}?seed=21&keys=1&frames=100000000`);
// Past the title and the first frames, where the compiler has made the loop's final code.
await page.waitForFunction(() => window.zotlings && window.zotlings.framesBegun() > 2000, { polling: 20 });
const session = await page.createCDPSession();
await session.send("Profiler.enable");
await session.send("Profiler.setSamplingInterval", { interval: 100 });
const framesBefore = await page.evaluate(() => window.zotlings.framesBegun());
await session.send("Profiler.start");
await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
const { profile } = await session.send("Profiler.stop");
const framesAfter = await page.evaluate(() => window.zotlings.framesBegun());

const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
const own = new Map();
let total = 0;
profile.samples.forEach((id, i) => {
  const frame = nodes.get(id).callFrame;
  const name = frame.functionName || `(${frame.url.split("/").pop() || "anonymous"})`;
  const time = profile.timeDeltas[i] || 0;
  own.set(name, (own.get(name) || 0) + time);
  total += time;
});
console.log(`${seconds} s of seed 21 at speed 0, about ${((framesAfter - framesBefore) / seconds).toFixed(0)} ` +
  "frames a second while profiled; own time of each function:");
for (const [name, time] of [...own].sort((a, b) => b[1] - a[1]).slice(0, rows)) {
  console.log(`${(100 * time / total).toFixed(2).padStart(6)}%  ${name.length > 100 ? name.slice(0, 97) + "..." : name}`);
}

await close();
server.close();
