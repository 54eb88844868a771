// The extension kit against the real helper, on the display the tests use:
// what an extension relies on, from start to stop.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const {
  kit, HELPER, FIXTURE_PAGE, NOTHING_HAPPENS_MS, sleep, waitFor, nextEvent, scratchDir, readJson,
  isAlive, startRealHelper, pageCalls, pageLoaded, postFromPage, rejectsWithCode,
} = require("./support");

const TEST_TIMEOUT = { timeout: 90000 };

test("start resolves once helper.json names the started helper, its data already in place",
     TEST_TIMEOUT, async (t) => {
  const sounds = { sounds: [{ id: "rain", name: "Rain" }] };
  const online = { online: false };
  const helper = await startRealHelper(t, { sounds, online, key: 12, mods: 256 });

  assert.deepStrictEqual(readJson(path.join(helper.dataDir, "helper.json")), helper.info);
  assert.deepStrictEqual({ key: helper.info.key, mods: helper.info.mods }, { key: 12, mods: 256 });
  // The launcher became the helper: the pid is the helper program's own.
  assert.match(fs.readlinkSync(`/proc/${helper.info.pid}/exe`), /libexec\/tallo-helper$/);
  await pageLoaded(helper);
  const calls = await waitFor("the data in the page", async () => {
    const made = await pageCalls(helper);
    return made.length >= 2 && made;
  });
  assert.deepStrictEqual(calls.slice(0, 2), [
    { fn: "setData", arg: sounds },
    { fn: "setOnline", arg: online },
  ]);
});

test("anyApp and test reach the helper's command line as --any-app and --test, each alone",
     TEST_TIMEOUT, async (t) => {
  const flags = (helper) => fs.readFileSync(`/proc/${helper.info.pid}/cmdline`, "utf8")
    .split("\0").filter((arg) => arg === "--any-app" || arg === "--test");
  assert.deepStrictEqual(flags(await startRealHelper(t, { anyApp: true, test: false })),
                         ["--any-app"]);
  assert.deepStrictEqual(flags(await startRealHelper(t, { test: true })), ["--test"]);
});

test("an earlier run's files are cleared and its last command is never carried out",
     TEST_TIMEOUT, async (t) => {
  const data = scratchDir(t);
  const earlier = {
    "cmd.json": { seq: 4242, cmd: "add", id: "old" },
    "status.json": { seq: 4242, ok: false, msg: "old" },
    "helper.json": { pid: 1, key: 49, mods: 2048 },
    "search.json": { rid: 1, q: "old", srcs: ["local"] },
    "test.json": { id: "old", do: "show" },
    "test-out.json": { id: "old", visible: true },
    "sounds.json.tmp": "half",
  };
  for (const [name, value] of Object.entries(earlier)) {
    fs.writeFileSync(path.join(data, name), JSON.stringify(value));
  }
  const heard = [];
  const helper = await startRealHelper(t, { data, onCommand: (command) => heard.push(command) });
  helper.on("search", (search) => heard.push(search));
  await pageLoaded(helper);

  for (const name of ["cmd.json", "status.json", "search.json", "sounds.json.tmp"]) {
    assert.ok(!fs.existsSync(path.join(data, name)), `${name} is left`);
  }
  assert.strictEqual((await helper.test.state()).visible, false, "the old test command ran");
  // The helper numbers from the same clock: a first command that happened
  // to repeat the last seq of the earlier run would not be new.
  await postFromPage(helper, { type: "fav", id: "a", on: true });
  await waitFor("the fav", () => heard.length === 1);
  assert.notStrictEqual(heard[0].seq, 4242);
  assert.deepStrictEqual(heard.map((command) => command.id), ["a"]);
});

test("a command's success and failure reach the helper, and the failure's text the page",
     TEST_TIMEOUT, async (t) => {
  const helper = await startRealHelper(t, {
    onCommand(command) {
      if (command.id === "broken") throw new Error("Couldn't add “Broken”");
      return Promise.resolve();
    },
  });
  await pageLoaded(helper);
  const answers = [];
  helper.on("answered", (command, answer) => answers.push([command.cmd, command.id, answer]));

  await helper.test.show(400, 600);
  await postFromPage(helper, { type: "replace", id: "good" });
  await waitFor("the success", () => answers.length === 1);
  const success = readJson(path.join(helper.dataDir, "status.json"));
  assert.deepStrictEqual(answers[0], ["replace", "good", success]);
  assert.deepStrictEqual(Object.keys(success).sort(), ["ok", "seq"]);
  assert.strictEqual(success.ok, true);

  await helper.test.show(400, 600);
  await postFromPage(helper, { type: "add", id: "broken" });
  await waitFor("the failure", () => answers.length === 2);
  assert.deepStrictEqual(answers[1][2], {
    seq: readJson(path.join(helper.dataDir, "cmd.json")).seq,
    ok: false,
    msg: "Couldn't add “Broken”",
  });
  await waitFor("the panel to reopen with the text", async () => {
    const opens = (await pageCalls(helper)).filter((call) => call.fn === "open");
    return opens[opens.length - 1].arg === "Couldn't add “Broken”";
  });
  assert.strictEqual((await helper.test.state()).visible, true);
});

// "cmd.json" holds the last command only. Commands a tick apart, faster than
// any user, are each seen: the kit looks as soon as the directory changes.
// (Two written in the same instant leave only the second to be seen.)
test("a fav followed a tick later by an add are both carried out, and only the add is answered",
     TEST_TIMEOUT, async (t) => {
  const heard = [];
  const helper = await startRealHelper(t, { onCommand: (command) => heard.push(command) });
  await pageLoaded(helper);
  const answered = nextEvent(helper, "answered");

  await postFromPage(helper, { type: "fav", id: "star", on: true });
  await postFromPage(helper, { type: "add", id: "rain" });
  const [command] = await answered;
  assert.deepStrictEqual(heard.map((c) => [c.cmd, c.id, c.on]), [
    ["fav", "star", true],
    ["add", "rain", undefined],
  ]);
  assert.strictEqual(command.seq, heard[1].seq);
  assert.notStrictEqual(heard[0].seq, heard[1].seq);
});

test("a command caught half-written is read again, and each seq is handled once", TEST_TIMEOUT,
     async (t) => {
  const heard = [];
  const helper = await startRealHelper(t, { onCommand: (command) => heard.push(command) });
  const file = path.join(helper.dataDir, "cmd.json");
  const command = JSON.stringify({ seq: 9, cmd: "fav", id: "rain", on: false });

  fs.writeFileSync(file, command.slice(0, 20)); // as a writer that does not rename would
  await sleep(NOTHING_HAPPENS_MS);
  assert.deepStrictEqual(heard, []);
  fs.writeFileSync(file, command);
  await waitFor("the command", () => heard.length === 1);
  fs.writeFileSync(file, command); // the same command written again is not new
  await sleep(NOTHING_HAPPENS_MS);
  assert.deepStrictEqual(heard, [JSON.parse(command)]);
});

test("an answer for a command that a newer one replaced is reported, not written",
     TEST_TIMEOUT, async (t) => {
  let finishFirst;
  const helper = await startRealHelper(t, {
    onCommand(command) {
      if (command.id === "slow") return new Promise((resolve) => (finishFirst = resolve));
      return undefined;
    },
  });
  await pageLoaded(helper);
  const unanswered = nextEvent(helper, "unanswered");
  const answered = nextEvent(helper, "answered");

  await postFromPage(helper, { type: "add", id: "slow" });
  await waitFor("the slow add", () => finishFirst);
  await postFromPage(helper, { type: "replace", id: "quick" });
  const [quick, quickAnswer] = await answered;
  finishFirst();
  const [slow, , reason] = await unanswered;

  assert.deepStrictEqual([slow.id, reason], ["slow", "replaced"]);
  assert.strictEqual(quick.id, "quick");
  assert.deepStrictEqual(readJson(path.join(helper.dataDir, "status.json")), quickAnswer);
});

test("an answer later than 60 s after the command is reported, not written",
     TEST_TIMEOUT, async (t) => {
  const helper = await startRealHelper(t, { onCommand: () => sleep(800) });
  const unanswered = nextEvent(helper, "unanswered");

  // A command the helper wrote 59.5 s ago, as its file's time says: the
  // answer, 0.8 s in coming, is too late.
  const temporary = path.join(helper.dataDir, "cmd.json.tmp");
  fs.writeFileSync(temporary, JSON.stringify({ seq: 7, cmd: "add", id: "old" }));
  const written = (Date.now() - 59500) / 1000;
  fs.utimesSync(temporary, written, written);
  fs.renameSync(temporary, path.join(helper.dataDir, "cmd.json"));

  const [command, answer, reason] = await unanswered;
  assert.deepStrictEqual([command.seq, answer, reason], [7, { seq: 7, ok: true }, "late"]);
  assert.ok(!fs.existsSync(path.join(helper.dataDir, "status.json")));
});

// online.json is the live channel: unlike the library, which waits for the
// panel to close, its value reaches the open page at the next tick.
test("a value written with setOnline reaches the open page while the library waits",
     TEST_TIMEOUT, async (t) => {
  const helper = await startRealHelper(t, { sounds: { sounds: [] } });
  await pageLoaded(helper);
  assert.strictEqual((await helper.test.show()).visible, true);

  const results = { online: true, results: { rid: 3, sounds: [{ id: "rain", name: "Rain" }] } };
  await helper.setSounds({ sounds: [{ id: "new" }] });
  await helper.setOnline(results);
  await waitFor("the results in the page", async () => {
    const calls = await pageCalls(helper);
    return calls.some((call) => call.fn === "setOnline" && call.arg.results);
  });
  const calls = await pageCalls(helper);
  assert.deepStrictEqual(calls.filter((call) => call.fn === "setOnline").pop().arg, results);
  assert.ok(!calls.some((call) => call.fn === "setData" && call.arg.sounds.length),
            "the library reached the open page");
  assert.strictEqual((await helper.test.state()).visible, true);
});

// What an author's page throws, in its own scripts or in the helper's calls,
// comes back through the driver with where it happened. The page's own two
// come in either order: WebKit reports a rejection in a task of its own.
test("the page's uncaught errors, rejections and a throwing Tallo.open come back through the driver",
     TEST_TIMEOUT, async (t) => {
  const ext = scratchDir(t);
  fs.writeFileSync(path.join(ext, "tallo.html"), '<script src="page.js"></script>');
  fs.writeFileSync(path.join(ext, "page.js"), [
    "window.Tallo = { closed() {}, setData() {},",
    '  open() { throw new TypeError("open cannot cope"); } };',
    "setTimeout(function () { notDefinedAnywhere(); }, 0);",
    'Promise.reject(new Error("nobody listens"));',
    "",
  ].join("\n"));
  const helper = await startRealHelper(t, { ext });
  const pageScript = `file://${path.join(ext, "page.js")}`;

  await waitFor("the page's own errors", async () => (await helper.test.errors()).errors.length >= 2);
  await helper.test.show();
  const { errors, dropped } = await waitFor("the error of Tallo.open", async () => {
    const kept = await helper.test.errors();
    return kept.errors.length >= 3 && kept;
  });

  assert.strictEqual(dropped, 0);
  const pageOwn = errors.slice(0, 2).sort((a, b) => a.line - b.line);
  const inOpen = errors[2];
  assert.deepStrictEqual(pageOwn.concat(inOpen).map((e) => [e.kind, e.source, e.line]), [
    ["error", pageScript, 3],
    ["rejection", pageScript, 4],
    ["error", pageScript, 2],
  ]);
  assert.match(pageOwn[0].message, /notDefinedAnywhere/);
  assert.strictEqual(pageOwn[1].message, "Error: nobody listens");
  assert.match(inOpen.message, /TypeError: open cannot cope/);
});

test("a second start on the same data directory is refused while the first runs",
     TEST_TIMEOUT, async (t) => {
  const first = await startRealHelper(t, {});
  await rejectsWithCode(
    kit.start({ program: HELPER, ext: FIXTURE_PAGE, data: first.dataDir, onCommand() {} }),
    "DATA_DIR_IN_USE");
  assert.deepStrictEqual(readJson(path.join(first.dataDir, "helper.json")), first.info);
  assert.ok(isAlive(first.info.pid));
});

test("a helper that ends unexpectedly is started again, and stop ends it and frees the directory",
     TEST_TIMEOUT, async (t) => {
  const helper = await startRealHelper(t, { sounds: { sounds: [] } });
  const killed = helper.info.pid;
  const exited = nextEvent(helper, "exit");
  const restarted = nextEvent(helper, "restart", 30000);

  process.kill(killed, "SIGKILL");
  const [status] = await exited;
  assert.deepStrictEqual(status, { code: null, signal: "SIGKILL" });
  const [info] = await restarted;
  assert.notStrictEqual(info.pid, killed);
  assert.deepStrictEqual(helper.info, info);
  assert.deepStrictEqual(readJson(path.join(helper.dataDir, "helper.json")), info);
  await pageLoaded(helper);
  assert.deepStrictEqual((await pageCalls(helper))[0], { fn: "setData", arg: { sounds: [] } });

  await helper.stop();
  assert.ok(!isAlive(info.pid), "the helper still runs");
  assert.strictEqual(helper.info, null);
  const again = await startRealHelper(t, { data: helper.dataDir });
  assert.ok(isAlive(again.info.pid));
});
