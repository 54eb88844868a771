#!/usr/bin/env node
// Runs the demonstration's scripted path (scripts/demo.sh without a
// display) against a built helper, and checks what it leaves behind: a real
// screenshot of every stage, the requests that crossed the data directory,
// the favourite, the failure shown in the panel, and nothing left running.
//
// Usage: node demo_test.js --helper PATH --repo DIR
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { spawn } = require("node:child_process");

const DEMO_TIMEOUT_MS = 60000;
const STAGES = ["open", "search", "favourite", "failure"];
const PANEL_WIDTH = 460;
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}

// The demonstration on a private Xvfb of its own (DISPLAY unset): it moves
// the pointer, types and sets root window properties, which must disturb
// neither other tests nor a desktop.
function runDemo(out) {
  const env = { ...process.env, TALLO_HELPER: options.helper, TALLO_HEADLESS: "1", TALLO_OUT: out };
  delete env.DISPLAY;
  const scripts = path.join(options.repo, "scripts");
  const demo = spawn(path.join(scripts, "with-display.sh"), [path.join(scripts, "demo.sh")], {
    env,
    detached: true, // its own process group, so a timeout ends all of it
  });
  let output = "";
  demo.stdout.on("data", (chunk) => (output += chunk));
  demo.stderr.on("data", (chunk) => (output += chunk));
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      output += `\n(the demonstration took longer than ${DEMO_TIMEOUT_MS} ms)`;
      process.kill(-demo.pid, "SIGKILL");
    }, DEMO_TIMEOUT_MS);
    demo.on("close", (code) => {
      clearTimeout(timer);
      resolve({ code, output });
    });
  });
}

// ---- PNG ------------------------------------------------------------------------------

// The image's size when `file` is a whole PNG whose pixels decompress to
// exactly what its header promises; throws otherwise.
function pngSize(file) {
  const bytes = fs.readFileSync(file);
  if (!bytes.subarray(0, 8).equals(PNG_SIGNATURE)) throw new Error("no PNG signature");
  const chunks = pngChunks(bytes);
  const header = chunks[0];
  if (header.type !== "IHDR") throw new Error("does not start with IHDR");
  if (chunks[chunks.length - 1].type !== "IEND") throw new Error("does not end with IEND");
  const width = header.data.readUInt32BE(0);
  const height = header.data.readUInt32BE(4);
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[header.data[9]];
  const bitDepth = header.data[8];
  const idat = Buffer.concat(chunks.filter((c) => c.type === "IDAT").map((c) => c.data));
  const pixels = zlib.inflateSync(idat);
  const rowBytes = 1 + Math.ceil((width * channels * bitDepth) / 8);
  if (pixels.length !== height * rowBytes) throw new Error("pixel data of the wrong length");
  return { width, height, distinctBytes: new Set(pixels).size };
}

function pngChunks(bytes) {
  const chunks = [];
  for (let at = 8; at < bytes.length; ) {
    if (at + 12 > bytes.length) throw new Error("truncated chunk");
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    if (at + 12 + length > bytes.length) throw new Error(`truncated ${type} chunk`);
    chunks.push({ type, data: bytes.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return chunks;
}

// ---- Checks --------------------------------------------------------------------------------

const failures = [];

function check(what, test) {
  try {
    const problem = test();
    if (problem) failures.push(`${what}: ${problem}`);
  } catch (error) {
    failures.push(`${what}: ${error.message}`);
  }
}

function readJson(file) {
  return JSON.parse(fs.readFileSync(file, "utf8"));
}

function checkScreenshots(out) {
  STAGES.forEach((stage, i) => {
    const file = path.join(out, `${i + 1}-${stage}.png`);
    check(`screenshot ${path.basename(file)}`, () => {
      const { width, height, distinctBytes } = pngSize(file);
      if (width !== PANEL_WIDTH || height < 60 || height > 560) return `${width}x${height}`;
      if (fs.statSync(file).size < 5000 || distinctBytes < 32) return "nearly empty";
      return null;
    });
  });
}

function checkExchange(out) {
  const exchange = path.join(out, "exchange");
  check("cmd.json holds the add", () => {
    const command = readJson(path.join(exchange, "cmd.json"));
    const ok = command.cmd === "add" && command.id === "rain-window";
    return ok && Number.isInteger(command.seq) ? null : JSON.stringify(command);
  });
  check("search.json holds the query", () => {
    const search = readJson(path.join(exchange, "search.json"));
    const ok = search.q === "rain" && typeof search.rid === "number" && search.srcs[0] === "local";
    return ok ? null : JSON.stringify(search);
  });
  check("status.json answers the add with a failure", () => {
    const status = readJson(path.join(exchange, "status.json"));
    const command = readJson(path.join(exchange, "cmd.json"));
    return status.seq === command.seq && status.ok === false ? null : JSON.stringify(status);
  });
}

function checkOutput(output) {
  const expected = [
    "[extension] search #",
    "[extension] fav rain-tin-roof on",
    "[extension] replace rain-tin-roof: done",
    "[extension] add rain-window: failed",
    "[demo] the panel shows the error: Couldn't add “Light rain on a window”",
  ];
  for (const line of expected) {
    check(`output has "${line}"`, () => (output.includes(line) ? null : "missing"));
  }
}

// The helper ends with the extension that started it.
async function checkHelperEnded(out) {
  let pid;
  check("helper.json names the helper", () => {
    pid = readJson(path.join(out, "exchange", "helper.json")).pid;
    return Number.isInteger(pid) ? null : "no pid";
  });
  if (!Number.isInteger(pid)) return;
  const deadline = Date.now() + 3000;
  while (isAlive(pid) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 100));
  check("the helper has ended", () => (isAlive(pid) ? `pid ${pid} still runs` : null));
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function main() {
  const out = fs.mkdtempSync(path.join(os.tmpdir(), "tallo-demo-"));
  const started = Date.now();
  const { code, output } = await runDemo(out);
  check("the demonstration ends with status 0", () => (code === 0 ? null : `status ${code}`));
  checkScreenshots(out);
  checkExchange(out);
  checkOutput(output);
  await checkHelperEnded(out);
  if (failures.length) {
    console.log(output);
    console.log(`FAILED (output kept in ${out}):\n  ${failures.join("\n  ")}`);
    process.exit(1);
  }
  fs.rmSync(out, { recursive: true, force: true });
  console.log(`demonstration passed in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

main();
