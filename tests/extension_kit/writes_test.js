// The library and the live channel written as an extension writes them:
// without blocking the host's event loop, the later of two writes left in
// place, and nothing written for a value that JSON cannot hold. With a
// stand-in helper program, no display needed.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const {
  kit, FIXTURE_PAGE, ANNOUNCE, scratchDir, stubProgram, rejectsWithCode,
} = require("./support");

const TEST_TIMEOUT = { timeout: 60000 };

async function startStub(t) {
  const dir = scratchDir(t);
  const helper = await kit.start({
    program: stubProgram(dir, `${ANNOUNCE}; exec sleep 30`),
    ext: FIXTURE_PAGE,
    data: path.join(dir, "data"),
    onCommand() {},
  });
  t.after(() => helper.stop());
  return helper;
}

// About 30 MB of sounds.json, as a large library gives.
function largeLibrary() {
  const sounds = [];
  for (let i = 0; sounds.length * 300 < 30e6; i++) {
    sounds.push({ id: `sound-${i}`, name: `Sound ${i} ${"x".repeat(200)}`, tags: ["a", "b"] });
  }
  return { sounds };
}

function readText(helper, name) {
  try {
    return fs.readFileSync(path.join(helper.dataDir, name), "utf8");
  } catch (error) {
    return undefined;
  }
}

test("setSounds returns before a large library is written, and the host's loop runs on meanwhile",
     TEST_TIMEOUT, async (t) => {
  const helper = await startStub(t);
  const library = largeLibrary();
  const order = [];

  const written = helper.setSounds(library).then(() => order.push("written"));
  assert.strictEqual(readText(helper, "sounds.json"), undefined, "written before returning");
  setImmediate(() => order.push("the next callback"));
  await written;

  assert.deepStrictEqual(order, ["the next callback", "written"]);
  assert.strictEqual(readText(helper, "sounds.json"), JSON.stringify(library));
});

test("of two writes in a row the later value stays, whichever finishes writing first",
     TEST_TIMEOUT, async (t) => {
  const helper = await startStub(t);
  const later = { sounds: [] };
  await Promise.all([helper.setSounds(largeLibrary()), helper.setSounds(later)]);
  assert.strictEqual(readText(helper, "sounds.json"), JSON.stringify(later));
  await Promise.all([helper.setOnline({ online: false }), helper.setOnline({ online: true })]);
  assert.strictEqual(readText(helper, "online.json"), '{"online":true}');
  const left = fs.readdirSync(helper.dataDir).filter((name) => name.endsWith(".tmp"));
  assert.deepStrictEqual(left, []);
});

const circular = {};
circular.self = circular;

// JSON.stringify would write the first ones as null or leave them out.
const NOT_JSON = [
  ["NaN", NaN],
  ["Infinity", { dur: Infinity }],
  ["-Infinity", [-Infinity]],
  ["undefined", undefined],
  ["an undefined element", [1, undefined]],
  ["a function", { open() {} }],
  ["a symbol", [Symbol("s")]],
  ["a cycle", circular],
  ["a BigInt", { size: BigInt(1) }],
];

for (const [what, value] of NOT_JSON) {
  test(`a value JSON cannot hold is refused, and nothing written: ${what}`, TEST_TIMEOUT,
       async (t) => {
    const helper = await startStub(t);
    await helper.setSounds({ sounds: [] });
    await rejectsWithCode(helper.setSounds(value), "NOT_JSON", { name: "TypeError" });
    await rejectsWithCode(helper.setOnline(value), "NOT_JSON", { name: "TypeError" });
    assert.strictEqual(readText(helper, "sounds.json"), '{"sounds":[]}');
    assert.strictEqual(readText(helper, "online.json"), undefined);
  });
}

test("a property whose value is undefined is left out, as JSON.stringify leaves it",
     TEST_TIMEOUT, async (t) => {
  const helper = await startStub(t);
  await helper.setOnline({ online: true, results: undefined });
  assert.strictEqual(readText(helper, "online.json"), '{"online":true}');
});

test("a write that fails rejects with its code and the system's error", TEST_TIMEOUT,
     async (t) => {
  const helper = await startStub(t);
  fs.mkdirSync(path.join(helper.dataDir, "sounds.json")); // a folder cannot be replaced
  await rejectsWithCode(helper.setSounds({ sounds: [] }), "WRITE_FAILED",
                        { causeCode: "EISDIR" });
});

test("a start whose library JSON cannot hold is refused before the directory is touched",
     TEST_TIMEOUT, async (t) => {
  const dir = scratchDir(t);
  const data = path.join(dir, "data");
  await rejectsWithCode(kit.start({
    program: stubProgram(dir, `${ANNOUNCE}; exec sleep 30`),
    ext: FIXTURE_PAGE,
    data,
    sounds: { sounds: [{ dur: NaN }] },
    onCommand() {},
  }), "NOT_JSON", { name: "TypeError" });
  assert.ok(!fs.existsSync(data), "the data directory was created");
});
