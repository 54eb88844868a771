#!/usr/bin/env node
// Figures the README gives for extensions, measured through the extension
// kit against the built helper, on a display:
//   - the push of a new library edition with --preload (panel hidden), from
//     setSounds resolved (the file in place) to the page having it, for 10
//     and 30 MB, with and without --test;
//   - how long setSounds holds the event loop (the value turned into text);
//   - the test driver's show: the helper's reply, its "key", and when the
//     panel has the keyboard;
//   - what outlives stop(): the helper's WebKit processes (Linux).
// Usage: node bench/kit/kit_timings.js --helper build/tallo-helper [--rounds N]
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const kit = require("../../extension-kit");

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(`--${name}`);
  return at >= 0 ? args[at + 1] : fallback;
};
const HELPER = path.resolve(option("helper", "build/tallo-helper"));
const ROUNDS = Number(option("rounds", "3"));
const PAGE = __dirname;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function library(megabytes, edition) {
  const sounds = [];
  for (let i = 0; sounds.length * 330 < megabytes * 1e6; i++) {
    sounds.push({ id: `s${i}`, name: `Sound ${i} ${"x".repeat(220)}`, tags: ["a", "b"],
                  dur: 1.5, fav: false, file: `/sounds/s${i}.wav` });
  }
  return { edition, sounds };
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function range(values) {
  const fixed = values.map((v) => v.toFixed(v < 10 ? 1 : 0));
  return `median ${median(values).toFixed(1)}, ${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)} (${fixed.join(", ")})`;
}

async function start(test, data) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tallo-timing-"));
  const helper = await kit.start({ program: HELPER, ext: PAGE, data: dir, test, sounds: data,
                                   onCommand() {} });
  return { helper, dir };
}

function nextEdition(helper, edition, timeoutMs) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`edition ${edition} never arrived`)),
                             timeoutMs);
    const listener = (search) => {
      if (search.rid !== edition) return;
      clearTimeout(timer);
      helper.removeListener("search", listener);
      resolve(Date.now());
    };
    helper.on("search", listener);
  });
}

async function pushes(megabytes, test) {
  const { helper, dir } = await start(test, library(0.01, 0));
  const times = { stringify: [], call: [], written: [], arrived: [] };
  try {
    await nextEdition(helper, 0, 60000);
    for (let edition = 1; edition <= ROUNDS; edition++) {
      const data = library(megabytes, edition);
      const arrived = nextEdition(helper, edition, 300000);
      const stringified = Date.now();
      JSON.stringify(data);
      times.stringify.push(Date.now() - stringified);
      const called = Date.now();
      const written = helper.setSounds(data);
      times.call.push(Date.now() - called);
      await written;
      const inPlace = Date.now();
      times.written.push(inPlace - called);
      times.arrived.push((await arrived) - inPlace);
      await sleep(4000); // the helper gives a large push's buffers back after 3 s
    }
  } finally {
    await helper.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  const mode = test ? "with --test" : "without --test";
  console.log(`${megabytes} MB ${mode}: JSON.stringify took ${range(times.stringify)} ms; ` +
              `setSounds returned after ${range(times.call)} ms; ` +
              `file in place after ${range(times.written)} ms; page had it ${range(times.arrived)} ms later`);
}

async function shows() {
  const { helper, dir } = await start(true, library(0.01, 0));
  const replies = [];
  const keyed = [];
  const resolved = [];
  let keyInReply = 0;
  try {
    await nextEdition(helper, 0, 60000);
    for (let round = 0; round < 10; round++) {
      await helper.test.hide();
      await sleep(300);
      let asked = Date.now();
      const reply = await helper.test.send({ do: "show", x: 400, y: 600 });
      replies.push(Date.now() - asked);
      if (reply.key) keyInReply += 1;
      while (!(await helper.test.state()).key) await sleep(5);
      keyed.push(Date.now() - asked);
      await helper.test.hide();
      await sleep(300);
      asked = Date.now();
      await helper.test.show();
      resolved.push(Date.now() - asked);
    }
  } finally {
    await helper.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`show: reply after ${range(replies)} ms, key true in ${keyInReply} of 10 replies; ` +
              `key true in state after ${range(keyed)} ms; driver's show() resolved after ${range(resolved)} ms`);
}

function childrenOf(pid) {
  return fs.readdirSync("/proc").filter((entry) => /^\d+$/.test(entry)).filter((entry) => {
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]) === pid;
    } catch (error) {
      return false;
    }
  }).map(Number);
}

const exists = (pid) => fs.existsSync(`/proc/${pid}`);

async function stops() {
  const outlived = [];
  for (let round = 0; round < ROUNDS; round++) {
    const { helper, dir } = await start(false, library(0.01, 0));
    await nextEdition(helper, 0, 60000);
    const web = childrenOf(helper.info.pid);
    await helper.stop();
    const stopped = Date.now();
    while (web.some(exists)) await sleep(10);
    outlived.push(Date.now() - stopped);
    fs.rmSync(dir, { recursive: true, force: true });
  }
  console.log(`stop: the helper's WebKit processes ended ${range(outlived)} ms after stop() resolved`);
}

(async () => {
  console.log(`${new Date().toISOString()}, ${os.cpus().length} x ${os.cpus()[0].model}, ` +
              `load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")}`);
  await shows();
  await stops();
  for (const megabytes of [10, 30]) {
    for (const test of [false, true]) await pushes(megabytes, test);
  }
  console.log(`load average at the end ${os.loadavg().map((l) => l.toFixed(1)).join(" ")}`);
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
