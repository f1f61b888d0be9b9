// What the page's benchmarks share: a site's folder served on loopback, and Debian's Chromium
// headless with a profile of its own, started as the project's browser tests start it.
// puppeteer-core comes from tests/web (npm ci there); the browser is chromium on PATH or
// ZOTLINGS_CHROMIUM.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const root = path.resolve(import.meta.dirname, "..");
const require = createRequire(path.join(root, "tests/web/package.json"));
const puppeteer = require("puppeteer-core");
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

// The folder's files at http://127.0.0.1:PORT/, index.html for the root.
export async function serveSite(folder) {
  const site = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname;
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!file.startsWith(site) || !fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream" });
    response.end(fs.readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { server, address: `http://127.0.0.1:${server.address().port}/` };
}

// The browser, and close(), which ends it and removes its profile; extra flags after the usual.
export async function launchBrowser(extraArgs = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zotlings-bench-"));
  const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", ...extraArgs];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const onPath = (process.env.PATH || "").split(path.delimiter).map((folder) => path.join(folder, "chromium"))
    .find((candidate) => fs.existsSync(candidate));
  const browser = await puppeteer.launch({
    executablePath: process.env.ZOTLINGS_CHROMIUM || onPath, headless: true, userDataDir: profile, args });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}
