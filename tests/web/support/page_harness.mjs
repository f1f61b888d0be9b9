// What the page's Chromium tests share: the built site served on a loopback address, and
// Debian's Chromium, headless, with a profile of its own, driven by puppeteer-core.
//
//   usePage();  // at the top of a test file: the server and browser around its tests
import { after, before } from "node:test";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const root = path.resolve(import.meta.dirname, "../../..");
export const site = path.resolve(process.env.ZOTLINGS_SITE || path.join(root, "build-web/site"));
export const binary = path.resolve(process.env.ZOTLINGS_BINARY || path.join(root, "build/zotlings"));
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm" };

let server;
// Set by usePage's before hook: the site's address, the browser, and its profile folder,
// in which the tests also keep their own files.
export let address;
export let browser;
export let profile;

// The browser on PATH, or the one ZOTLINGS_CHROMIUM names.
function chromium() {
  if (process.env.ZOTLINGS_CHROMIUM) return process.env.ZOTLINGS_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(folder, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error("no chromium on PATH (set ZOTLINGS_CHROMIUM)");
}

// Starts the server and the browser before the file's tests, and stops them after.
export function usePage() {
  before(async () => {
    server = http.createServer((request, response) => {
      const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
      const file = path.join(site, name === "/" ? "index.html" : name);
      if (!file.startsWith(site) || !fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
      response.end(fs.readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    address = `http://127.0.0.1:${server.address().port}/`;
    profile = fs.mkdtempSync(path.join(os.tmpdir(), "zotlings-chromium-"));
    const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"];
    if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium will not start as root without
    browser = await puppeteer.launch({ executablePath: chromium(), headless: true, userDataDir: profile, args });
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (profile) fs.rmSync(profile, { recursive: true, force: true });
  });
}

// A new tab at the page's address with the query, its viewport width x height (a phone's,
// with touch, when mobile).
export async function openAt(width, height, query, mobile = false) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, isMobile: mobile, hasTouch: mobile });
  await page.goto(address + "?" + new URLSearchParams(query));
  return page;
}
