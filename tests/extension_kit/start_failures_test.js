// Starts that fail, a helper that will not end, a lock left behind, and the
// pauses between restarts: with stand-in helper programs, no display needed.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const { restartPause } = require("../../extension-kit/lib/helper");
const {
  kit, HELPER, ANNOUNCE, scratchDir, isAlive, stubProgram, readJson, waitFor, nextEvent,
} = require("./support");

const TEST_TIMEOUT = { timeout: 60000 };

function startWith(program, data, extra) {
  return kit.start(Object.assign({ program, ext: data, data, onCommand() {} }, extra));
}

// Each case makes its program in `dir`, and names the reason start gives.
const FAILED_STARTS = [
  {
    what: "no program at the path",
    program: (dir) => path.join(dir, "missing", "tallo-helper"),
    reason: /^the helper program was not found: .*missing\/tallo-helper$/,
  },
  {
    what: "a program without execute permission",
    program: (dir) => {
      const program = stubProgram(dir, ANNOUNCE);
      fs.chmodSync(program, 0o644);
      return program;
    },
    reason: /^the helper program is not executable: /,
  },
  {
    what: "a launcher without the helper beside it",
    program: (dir) => {
      const program = stubProgram(dir, ANNOUNCE);
      fs.rmSync(path.join(dir, "libexec"), { recursive: true });
      return program;
    },
    reason: /^the helper beside the launcher was not found: .*libexec\/tallo-helper$/,
  },
  {
    what: "a launcher that cannot execute the helper beside it",
    program: (dir) => {
      fs.copyFileSync(HELPER, path.join(dir, "tallo-helper"));
      fs.mkdirSync(path.join(dir, "libexec"));
      // Executable, but not a program the system can run.
      fs.writeFileSync(path.join(dir, "libexec", "tallo-helper"), "no program", { mode: 0o755 });
      return path.join(dir, "tallo-helper");
    },
    reason: /ended before it was ready, with status 126: the launcher could not execute/,
  },
  {
    what: "a helper that ends before it is ready",
    program: (dir) => stubProgram(dir, "exit 3"),
    reason: /^the helper ended before it was ready, with status 3$/,
  },
  {
    what: "a helper that never announces itself",
    program: (dir) => stubProgram(dir, 'echo $$ >"$data/../stub.pid"; exec sleep 30'),
    reason: /^the helper wrote no helper.json within 0.5 s and was ended$/,
    ended: (dir) => !isAlive(Number(fs.readFileSync(path.join(dir, "stub.pid"), "utf8"))),
  },
  {
    what: "an announcement that names another process",
    program: (dir) => stubProgram(dir,
      'printf \'{"pid":1}\' >"$data/helper.json"; exec sleep 30'),
    reason: /^the helper wrote no helper.json within 0.5 s and was ended$/,
  },
];

for (const failed of FAILED_STARTS) {
  test(`start is refused with its reason: ${failed.what}`, TEST_TIMEOUT, async (t) => {
    const dir = scratchDir(t);
    const data = path.join(dir, "data");
    await assert.rejects(startWith(failed.program(dir), data, { startTimeoutMs: 500 }),
                         { message: failed.reason });
    if (failed.ended) assert.ok(failed.ended(dir), "the helper still runs");
    // The directory is free again: a working helper starts there.
    const helper = await startWith(stubProgram(scratchDir(t), `${ANNOUNCE}; exec sleep 30`), data);
    await helper.stop();
  });
}

test("stop kills a helper that ignores SIGTERM, and frees the data directory",
     TEST_TIMEOUT, async (t) => {
  const dir = scratchDir(t);
  const program = stubProgram(dir, `trap '' TERM; ${ANNOUNCE}; exec sleep 30`);
  const helper = await startWith(program, path.join(dir, "data"), { stopTimeoutMs: 500 });
  const pid = helper.info.pid;
  helper.on("exit", () => assert.fail("a stopped helper counts as ended unexpectedly"));

  const asked = Date.now();
  await helper.stop();
  assert.ok(Date.now() - asked >= 500, "killed before the stop timeout");
  assert.ok(!isAlive(pid));
  assert.ok(!fs.existsSync(path.join(helper.dataDir, "extension.lock")));
});

test("the data directory is created, and a lock whose process is gone is taken over",
     TEST_TIMEOUT, async (t) => {
  const dir = scratchDir(t);
  const data = path.join(dir, "new", "data");
  const program = stubProgram(dir, `${ANNOUNCE}; exec sleep 30`);
  const first = await startWith(program, data);
  await first.stop();
  // As an extension killed outright leaves it: a process long gone.
  const gone = { pid: 2 ** 22 + 1, helper: null }; // above Linux's largest pid
  fs.writeFileSync(path.join(data, "extension.lock"), JSON.stringify(gone));

  const second = await startWith(program, data);
  assert.deepStrictEqual(readJson(path.join(data, "extension.lock")),
                         { pid: process.pid, helper: second.info.pid });
  await second.stop();
});

test("a helper that cannot be started again is tried again after a longer pause", TEST_TIMEOUT,
     async (t) => {
  const dir = scratchDir(t);
  const broken = path.join(dir, "broken");
  // Runs a moment, then ends; while "broken" exists, ends before it is ready.
  const program = stubProgram(dir,
    `[ -e "${broken}" ] && exit 3\n${ANNOUNCE}\n: >"${broken}"\nsleep 0.3`);
  const helper = await startWith(program, path.join(dir, "data"));
  t.after(() => helper.stop());
  const events = [];
  for (const name of ["exit", "restartFailed", "restart"]) {
    helper.on(name, (value) => events.push([name, Date.now(), value]));
  }

  await waitFor("a failed restart", () => events.some(([name]) => name === "restartFailed"));
  fs.unlinkSync(broken);
  const [info] = await nextEvent(helper, "restart");

  // A busy machine may let a second try fail before "broken" is gone.
  const names = events.map(([name]) => name);
  assert.deepStrictEqual([names[0], names[1], names[names.length - 1]],
                         ["exit", "restartFailed", "restart"]);
  assert.match(events[1][2].message, /ended before it was ready, with status 3/);
  const at = events.map(([, time]) => time);
  assert.ok(at[1] - at[0] >= 500, `restarted ${at[1] - at[0]} ms after the end`);
  assert.ok(at[2] - at[1] >= 1000, `tried again ${at[2] - at[1]} ms after the failure`);
  assert.deepStrictEqual(helper.info, info);
});

test("restarts come after a pause that grows from half a second to half a minute", () => {
  const pauses = [1, 2, 3, 4, 5, 6, 7, 8, 20].map(restartPause);
  assert.deepStrictEqual(pauses, [500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000]);
});
