// What the kit does differently on Windows, run here with the platform
// given: renames retried while another process holds the file, the helper
// ended with TerminateProcess, and a missing WebView2 runtime reported
// without stopping the helper. Nothing here needs a display or Windows.
"use strict";

const assert = require("assert");
const EventEmitter = require("events");
const path = require("path");
const test = require("node:test");
const { kit, FIXTURE_PAGE, ANNOUNCE, scratchDir, stubProgram, nextEvent } = require("./support");
const { rename, renameSync } = require("../../extension-kit/lib/rename");
const { endProcess } = require("../../extension-kit/lib/launch");
const webview2 = require("../../extension-kit/lib/webview2");

// A file system whose renames fail with `codes`, one per call, then succeed.
function refusingFs(codes) {
  const calls = [];
  const renameOnce = (from, to) => {
    calls.push([from, to]);
    const code = codes[calls.length - 1];
    if (code) throw Object.assign(new Error(`${code}: rename`), { code });
  };
  return {
    calls,
    renameSync: renameOnce,
    promises: { rename: async (from, to) => renameOnce(from, to) },
  };
}

const RENAMES = [ // [platform, the refusals, whether the rename ends in place]
  ["win32", ["EPERM", "EBUSY", "EACCES"], true],
  ["win32", ["ENOENT"], false],
  ["linux", ["EPERM"], false],
  ["darwin", ["EBUSY"], false],
];

for (const [platform, codes, succeeds] of RENAMES) {
  for (const [how, renameWith] of [["sync", renameSync], ["async", rename]]) {
    test(`a ${how} rename refused with ${codes} on ${platform} is ${succeeds ? "tried again" : "final"}`,
         async () => {
      const fakeFs = refusingFs(codes);
      const renaming = (async () => renameWith("a.tmp", "a", { fs: fakeFs, platform }))();
      if (succeeds) {
        await renaming;
        assert.strictEqual(fakeFs.calls.length, codes.length + 1);
      } else {
        await assert.rejects(renaming, { code: codes[0] });
        assert.strictEqual(fakeFs.calls.length, 1);
      }
      assert.deepStrictEqual(fakeFs.calls[0], ["a.tmp", "a"]);
    });
  }
}

test("a rename refused on Windows for longer than a moment fails with the system's error",
     async () => {
  const always = Array(1000).fill("EBUSY");
  assert.throws(() => renameSync("a.tmp", "a", { fs: refusingFs(always), platform: "win32" }),
                { code: "EBUSY" });
  await assert.rejects(rename("a.tmp", "a", { fs: refusingFs(always), platform: "win32" }),
                       { code: "EBUSY" });
});

// A child process as endProcess sees it, which ends when told to.
function fakeChild() {
  const child = new EventEmitter();
  Object.assign(child, { pid: 4242, exitCode: null, signalCode: null, signals: [] });
  child.kill = (...args) => {
    child.signals.push(args);
    return true;
  };
  return child;
}

test("on Windows the helper is ended with kill() alone, TerminateProcess, never a signal after it",
     async () => {
  const child = fakeChild();
  const ended = endProcess(child, 20, "win32");
  assert.deepStrictEqual(child.signals, [[]]);
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.deepStrictEqual(child.signals, [[]], "nothing sent after the stop timeout");
  child.emit("exit", 1, null);
  await ended;
});

test("elsewhere the helper gets SIGTERM, and SIGKILL once the stop timeout has passed", async () => {
  const child = fakeChild();
  const ended = endProcess(child, 20, "linux");
  assert.deepStrictEqual(child.signals, [["SIGTERM"]]);
  await new Promise((resolve) => setTimeout(resolve, 100));
  assert.deepStrictEqual(child.signals, [["SIGTERM"], ["SIGKILL"]]);
  child.emit("exit", null, "SIGKILL");
  await ended;
});

// What `reg query KEY /v pv` prints on Windows for an installed runtime.
const REG_OUTPUT = "\r\nHKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\" +
  "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}\r\n    pv    REG_SZ    131.0.2903.70\r\n\r\n";

function registry(values) { // key's place in KEYS -> pv's value; others are missing
  const queried = [];
  const query = (key) => {
    queried.push(key);
    const value = values[webview2.KEYS.indexOf(key)];
    if (value === undefined) throw Object.assign(new Error("reg: not found"), { status: 1 });
    return REG_OUTPUT.replace("131.0.2903.70", value);
  };
  return { query, queried };
}

const RUNTIMES = [ // [what, pv per key, the version found]
  ["installed for the machine", ["131.0.2903.70"], "131.0.2903.70"],
  ["installed for the user only", [undefined, "130.0.1.2"], "130.0.1.2"],
  ["not installed", [], null],
  ["left as 0.0.0.0 by an uninstall", ["0.0.0.0", "0.0.0.0"], null],
  ["an empty value", ["", undefined], null],
];

for (const [what, values, version] of RUNTIMES) {
  test(`the WebView2 runtime, ${what}: ${version || "none"}`, () => {
    assert.strictEqual(webview2.installedRuntimeVersion(registry(values).query), version);
    const missing = webview2.missingRuntime("win32", registry(values).query);
    if (version) assert.strictEqual(missing, null);
    else assert.strictEqual(missing.code, "WEBVIEW2_RUNTIME_MISSING");
  });
}

test("the registry's per-machine key is Microsoft's, and pv is read from reg's own output", () => {
  assert.strictEqual(webview2.pvValue(REG_OUTPUT), "131.0.2903.70");
  assert.strictEqual(webview2.pvValue("\r\nERROR: nothing\r\n"), "");
  const { query, queried } = registry([]);
  webview2.installedRuntimeVersion(query);
  assert.deepStrictEqual(queried, webview2.KEYS);
  assert.ok(webview2.KEYS[0].startsWith("HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\"));
});

test("only Windows looks for a WebView2 runtime", () => {
  for (const platform of ["linux", "darwin"]) {
    const { query, queried } = registry([]);
    assert.strictEqual(webview2.missingRuntime(platform, query), null);
    assert.deepStrictEqual(queried, []);
  }
});

test("a missing WebView2 runtime is reported as a warning once started, and the helper runs on",
     { timeout: 60000 }, async (t) => {
  const missingRuntime = webview2.missingRuntime;
  webview2.missingRuntime = () => missingRuntime("win32", registry([]).query);
  t.after(() => {
    webview2.missingRuntime = missingRuntime;
  });
  const dir = scratchDir(t);
  const helper = await kit.start({
    program: stubProgram(dir, `${ANNOUNCE}; exec sleep 30`),
    ext: FIXTURE_PAGE,
    data: path.join(dir, "data"),
    onCommand() {},
  });
  t.after(() => helper.stop());
  const [warning] = await nextEvent(helper, "warning");
  assert.strictEqual(warning.code, "WEBVIEW2_RUNTIME_MISSING");
  assert.ok(helper.info && helper.info.pid > 0, "the helper is still up");
});
