// Two builds of the page side by side: frames a second at speed 0 over the same seeded
// frames, opened in turn in one browser (A B, then B A, ...) so that a slow spell of a
// shared machine falls on both; prints each build's rates, their medians and the median of
// B over A pair by pair, which says more than the medians when the machine is busy.
//
//   node bench/web_compare.mjs SITE_A SITE_B [PAIRS]   (default 12 pairs)
//
// puppeteer-core comes from tests/web (npm ci there); the browser is chromium on PATH or
// ZOTLINGS_CHROMIUM (web_bench_browser.mjs).
import { launchBrowser, serveSite } from "./web_bench_browser.mjs";

const FRAMES = 12000;

if (process.argv.length < 4) {
  console.error("usage: node bench/web_compare.mjs SITE_A SITE_B [PAIRS]");
  process.exit(2);
}
const pairs = Number(process.argv[4] || 12);

const sites = [await serveSite(process.argv[2]), await serveSite(process.argv[3])];

const { browser, close } = await launchBrowser();

const rates = [[], []];
for (let pair = 0; pair < pairs; ++pair) {
  for (const which of pair % 2 ? [1, 0] : [0, 1]) {
    const page = await browser.newPage();
    const opened = performance.now();
    await page.goto(sites[which].address + "?" + new URLSearchParams({ seed: 21, keys: "1", frames: FRAMES }));
    await page.waitForFunction(() => window.zotlings && window.zotlings.ended, { timeout: 300000, polling: 20 });
    rates[which].push(FRAMES / ((performance.now() - opened) / 1000));
    await page.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ratios = rates[0].map((rate, pair) => rates[1][pair] / rate);
console.log(`frames a second at speed 0 (seed 21, ${FRAMES} frames, from opening the page), ${pairs} pairs:`);
for (const [name, values] of [["A", rates[0]], ["B", rates[1]]]) {
  console.log(`  ${name}: ${values.map((rate) => rate.toFixed(0)).join(" ")}; median ${median(values).toFixed(0)}`);
}
console.log(`  B over A, pair by pair: ${ratios.map((ratio) => ratio.toFixed(2)).join(" ")}; median ${median(ratios).toFixed(3)}`);

await close();
for (const { server } of sites) server.close();
