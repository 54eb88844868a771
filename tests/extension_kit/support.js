// What the tests of the extension kit share: scratch directories, stand-in
// helper programs, and waiting with a timeout.
"use strict";

const assert = require("assert");
const fs = require("fs");
const os = require("os");
const path = require("path");

const kit = require("../../extension-kit");

// Set by CTest: the built launcher, and the page that records every call
// the helper makes into it.
const HELPER = process.env.TALLO_HELPER;
const FIXTURE_PAGE = process.env.TALLO_FIXTURE_PAGE;

// From start to "helper.json": about a second on an idle two-core machine,
// several when it is busy.
const START_TIMEOUT_MS = 20000;
// How long a test waits for what must happen: a tick or two when all is well.
const REACTION_MS = 10000;
// How long a test lets pass before it trusts that something did not happen.
const NOTHING_HAPPENS_MS = 1000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves with the first truthy value of `probe`; rejects after `timeoutMs`.
async function waitFor(what, probe, timeoutMs = REACTION_MS) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    }
    await sleep(25);
  }
}

// An event's arguments, once it is emitted; rejects after `timeoutMs`.
function nextEvent(emitter, name, timeoutMs = REACTION_MS) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      emitter.removeListener(name, listener);
      reject(new Error(`no "${name}" event within ${timeoutMs} ms`));
    }, timeoutMs);
    const listener = (...args) => {
      clearTimeout(timer);
      resolve(args);
    };
    emitter.once(name, listener);
  });
}

// Awaits the rejection of `promise` with the kit's `code`; `details` are
// further properties the error must have, `causeCode` the code of its cause.
async function rejectsWithCode(promise, code, details) {
  const expected = Object.assign({}, details);
  const causeCode = expected.causeCode;
  delete expected.causeCode;
  await assert.rejects(promise, (error) => {
    assert.strictEqual(error.code, code, `${error.code}: ${error.message}`);
    for (const [name, value] of Object.entries(expected)) {
      assert.strictEqual(error[name], value, `${name} of ${code}`);
    }
    if (causeCode) assert.strictEqual(error.cause && error.cause.code, causeCode, "its cause");
    return true;
  });
}

function scratchDir(t) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tallo-kit-"));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, "utf8"));
  } catch (error) {
    return undefined;
  }
}

function isAlive(pid) {
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return false;
  }
}

// A stand-in for tallo-helper in `dir`: a shell script with `body`, and on
// Linux the libexec/tallo-helper the kit looks for beside a launcher.
// "$data" in the body is the value of --data.
function stubProgram(dir, body) {
  const program = path.join(dir, "tallo-helper");
  const script = [
    "#!/bin/sh",
    'while [ $# -gt 0 ]; do [ "$1" = --data ] && data="$2"; shift; done',
    body,
    "",
  ].join("\n");
  fs.writeFileSync(program, script, { mode: 0o755 });
  fs.mkdirSync(path.join(dir, "libexec"));
  fs.writeFileSync(path.join(dir, "libexec", "tallo-helper"), "#!/bin/sh\n", { mode: 0o755 });
  return program;
}

// A stub's line that announces it as the helper does, under its own pid.
const ANNOUNCE =
  'printf \'{"pid":%d,"key":49,"mods":2048}\' $$ >"$data/helper.json.tmp" && ' +
  'mv "$data/helper.json.tmp" "$data/helper.json"';

// Starts the real helper in test mode on the fixture page; stopped when the
// test ends.
async function startRealHelper(t, options) {
  const helper = await kit.start(Object.assign({
    program: HELPER,
    ext: FIXTURE_PAGE,
    data: scratchDir(t),
    test: true,
    onCommand() {},
    startTimeoutMs: START_TIMEOUT_MS,
  }, options));
  t.after(() => helper.stop());
  return helper;
}

// The calls the helper made into the fixture page, in order.
async function pageCalls(helper) {
  return JSON.parse(await helper.test.eval("JSON.stringify(calls)"));
}

async function pageLoaded(helper) {
  await waitFor("the page to load", async () =>
    (await helper.test.eval("document.readyState + typeof Tallo")) === "completeobject");
}

// Sends a message from the page, as its script would.
function postFromPage(helper, ...bodies) {
  return helper.test.eval(bodies.map((body) => `post(${JSON.stringify(body)});`).join(""));
}

module.exports = {
  kit, HELPER, FIXTURE_PAGE, START_TIMEOUT_MS, REACTION_MS, NOTHING_HAPPENS_MS, ANNOUNCE,
  sleep, waitFor, nextEvent, rejectsWithCode, scratchDir, readJson, isAlive, stubProgram, startRealHelper,
  pageCalls, pageLoaded, postFromPage,
};
