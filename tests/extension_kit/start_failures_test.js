// Starts that fail, a helper that will not end, a lock left behind, an
// earlier helper not yet reaped, and the pauses between restarts: with
// stand-in helper programs, no display needed.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const { spawn } = require("child_process");
const { restartPause } = require("../../extension-kit/lib/helper");
const {
  kit, HELPER, FIXTURE_PAGE, ANNOUNCE, scratchDir, isAlive, stubProgram, readJson, waitFor,
  nextEvent, rejectsWithCode,
} = require("./support");

const TEST_TIMEOUT = { timeout: 60000 };

function startWith(program, data, extra) {
  return kit.start(Object.assign({ program, ext: FIXTURE_PAGE, data, onCommand() {} }, extra));
}

const RUNS = `${ANNOUNCE}; exec sleep 30`;

// Each case makes what it needs in `dir` (its program, and its page folder
// or data directory when they are the problem), and names the code start
// rejects with; `details` are further properties of the error.
const FAILED_STARTS = [
  {
    what: "no program at the path",
    program: (dir) => path.join(dir, "missing", "tallo-helper"),
    code: "PROGRAM_NOT_FOUND",
    details: { causeCode: "ENOENT" },
  },
  {
    what: "a program without execute permission",
    program: (dir) => {
      const program = stubProgram(dir, RUNS);
      fs.chmodSync(program, 0o644);
      return program;
    },
    code: "PROGRAM_NOT_EXECUTABLE",
  },
  {
    what: "a launcher without the helper beside it",
    program: (dir) => {
      const program = stubProgram(dir, RUNS);
      fs.rmSync(path.join(dir, "libexec"), { recursive: true });
      return program;
    },
    code: "PROGRAM_NOT_FOUND",
  },
  {
    what: "a page folder that does not exist",
    program: (dir) => stubProgram(dir, RUNS),
    ext: (dir) => path.join(dir, "no-such-page"),
    code: "PAGE_NOT_FOUND",
    details: { causeCode: "ENOENT" },
  },
  {
    what: "a page folder without tallo.html",
    program: (dir) => stubProgram(dir, RUNS),
    ext: (dir) => fs.mkdtempSync(path.join(dir, "page-")),
    code: "PAGE_NOT_FOUND",
  },
  {
    what: "a tallo.html that is a folder",
    program: (dir) => stubProgram(dir, RUNS),
    ext: (dir) => {
      fs.mkdirSync(path.join(dir, "page", "tallo.html"), { recursive: true });
      return path.join(dir, "page");
    },
    code: "PAGE_NOT_FOUND",
  },
  {
    what: "a data directory below a file",
    program: (dir) => stubProgram(dir, RUNS),
    data: (dir) => {
      fs.writeFileSync(path.join(dir, "file"), "");
      return path.join(dir, "file", "data");
    },
    code: "DATA_DIR_NOT_CREATABLE",
    details: { causeCode: "ENOTDIR" },
  },
  {
    what: "a data directory that is a file",
    program: (dir) => stubProgram(dir, RUNS),
    data: (dir) => {
      fs.writeFileSync(path.join(dir, "file"), "");
      return path.join(dir, "file");
    },
    code: "DATA_DIR_NOT_CREATABLE",
  },
  {
    // Root may write anywhere a permission would forbid; /proc refuses all.
    what: "a data directory nobody may write in",
    program: (dir) => stubProgram(dir, RUNS),
    data: () => "/proc",
    code: "DATA_DIR_NOT_WRITABLE",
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
    code: "ENDED_BEFORE_READY",
    details: { exitCode: 126, signal: null },
  },
  {
    what: "a helper that ends before it is ready",
    program: (dir) => stubProgram(dir, "exit 3"),
    code: "ENDED_BEFORE_READY",
    details: { exitCode: 3, signal: null },
  },
  {
    what: "a helper that a signal ends before it is ready",
    program: (dir) => stubProgram(dir, "kill -KILL $$"),
    code: "ENDED_BEFORE_READY",
    details: { exitCode: null, signal: "SIGKILL" },
  },
  {
    what: "a helper that never announces itself",
    program: (dir) => stubProgram(dir, 'echo $$ >"$data/../stub.pid"; exec sleep 30'),
    code: "START_TIMEOUT",
    ended: (dir) => !isAlive(Number(fs.readFileSync(path.join(dir, "stub.pid"), "utf8"))),
  },
  {
    what: "an announcement that names another process",
    program: (dir) => stubProgram(dir,
      'printf \'{"pid":1}\' >"$data/helper.json"; exec sleep 30'),
    code: "START_TIMEOUT",
  },
];

for (const failed of FAILED_STARTS) {
  test(`start is refused with its code: ${failed.what}`, TEST_TIMEOUT, async (t) => {
    const dir = scratchDir(t);
    const data = failed.data ? failed.data(dir) : path.join(dir, "data");
    const options = { startTimeoutMs: 500 };
    if (failed.ext) options.ext = failed.ext(dir);
    await rejectsWithCode(startWith(failed.program(dir), data, options), failed.code,
                          failed.details);
    if (failed.ended) assert.ok(failed.ended(dir), "the helper still runs");
    if (failed.data) return;
    // The directory is free again: a working helper starts there.
    const helper = await startWith(stubProgram(scratchDir(t), RUNS), data);
    await helper.stop();
  });
}

test("options of the wrong type are refused with a TypeError and its code", async () => {
  const valid = { program: "p", ext: "e", data: "d", onCommand() {} };
  const wrong = [undefined, Object.assign({}, valid, { program: 1 }),
                 Object.assign({}, valid, { ext: "" }), Object.assign({}, valid, { onCommand: 1 })];
  for (const options of wrong) {
    await rejectsWithCode(kit.start(options), "INVALID_OPTION", { name: "TypeError" });
  }
});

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
  const program = stubProgram(dir, RUNS);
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
  assert.deepStrictEqual([events[1][2].code, events[1][2].exitCode], ["ENDED_BEFORE_READY", 3]);
  const at = events.map(([, time]) => time);
  assert.ok(at[1] - at[0] >= 500, `restarted ${at[1] - at[0]} ms after the end`);
  assert.ok(at[2] - at[1] >= 1000, `tried again ${at[2] - at[1]} ms after the failure`);
  assert.deepStrictEqual(helper.info, info);
});

// A helper whose extension was killed is a zombie until its new parent reaps
// it: it has ended, and must not hold up the next start for the whole wait.
test("an earlier run's helper that has ended but is not reaped yet does not hold a start up",
     TEST_TIMEOUT, async (t) => {
  const dir = scratchDir(t);
  const data = path.join(dir, "data");
  fs.mkdirSync(data);
  // A parent that never reaps: its child ends at once and stays a zombie.
  const parent = spawn("/bin/sh", ["-c", "sleep 0 & echo $!; exec sleep 30"]);
  t.after(() => parent.kill("SIGKILL"));
  const zombie = Number(await firstLine(parent.stdout));
  await waitFor("the zombie", () => processState(zombie) === "Z");
  const gone = 2 ** 22 + 1; // above Linux's largest pid
  fs.writeFileSync(path.join(data, "extension.lock"), JSON.stringify({ pid: gone, helper: zombie }));

  const helper = await startWith(stubProgram(dir, RUNS), data);
  await helper.stop();
});

test("restarts come after a pause that grows from half a second to half a minute", () => {
  const pauses = [1, 2, 3, 4, 5, 6, 7, 8, 20].map(restartPause);
  assert.deepStrictEqual(pauses, [500, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000]);
});

function firstLine(stream) {
  return new Promise((resolve) => {
    let text = "";
    stream.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.split("\n")[0]);
    });
  });
}

function processState(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  return stat.slice(stat.lastIndexOf(")") + 2).charAt(0);
}
