// The kit runs inside hosts whose Node.js may be as old as 12, and its
// declarations must describe it: syntax newer than ES2019 (such as ?. and ??)
// and facilities newer than Node 12 fail here, and so do declarations that
// an author's TypeScript cannot compile against.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const { execFileSync } = require("child_process");

const KIT = path.join(__dirname, "..", "..", "extension-kit");
const acorn = require(process.env.TALLO_ACORN || "acorn");

function kitSources(dir = KIT) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) return kitSources(file);
    return entry.name.endsWith(".js") ? [file] : [];
  });
}

// Facilities that came after Node 12, each with the version that brought it.
const NEWER_THAN_NODE_12 = [
  [/require\(["']node:/, "the node: prefix (14.18)"],
  [/fs\/promises|timers\/promises/, "the promises modules (14, 15)"],
  [/\.rmSync\(|\bfs\.rm\(/, "fs.rm (14.14)"],
  [/\bAbortController\b|\bAbortSignal\b/, "AbortController (15)"],
  [/\.replaceAll\(/, "String.replaceAll (15)"],
  [/\bPromise\.any\(/, "Promise.any (15)"],
  [/\.at\(-?\d/, "Array.at (16.6)"],
  [/\bObject\.hasOwn\(/, "Object.hasOwn (16.9)"],
  [/\bstructuredClone\(/, "structuredClone (17)"],
  [/\.findLast(Index)?\(/, "findLast (18)"],
];

test("the kit's sources are ES2019, as Node 12 reads it", () => {
  for (const file of kitSources()) {
    const source = fs.readFileSync(file, "utf8");
    assert.doesNotThrow(() => acorn.parse(source, { ecmaVersion: 2019, sourceType: "script" }),
                        path.relative(KIT, file));
  }
});

test("the kit uses no facility newer than Node 12", () => {
  for (const file of kitSources()) {
    const source = fs.readFileSync(file, "utf8");
    for (const [pattern, facility] of NEWER_THAN_NODE_12) {
      assert.ok(!pattern.test(source), `${path.relative(KIT, file)} uses ${facility}`);
    }
  }
});

test("the declarations compile with an extension written against them", { timeout: 120000 }, () => {
  const tsc = process.env.TALLO_TSC || "tsc";
  const args = ["--noEmit", "--strict", "--lib", "es2019", "--module", "commonjs",
                "--moduleResolution", "node", path.join(__dirname, "types_usage.ts"),
                path.join(__dirname, "node_events.d.ts")];
  try {
    execFileSync(tsc, args, { encoding: "utf8", timeout: 110000 });
  } catch (error) {
    assert.fail(`tsc: ${error.stdout || error.message}`);
  }
});

// One list of codes, told three times: the kit's, its declarations' and the
// README's table, which an author reads.
test("the error codes are the same in the kit, its declarations and the README", () => {
  const { CODES } = require(KIT);
  const declarations = fs.readFileSync(path.join(KIT, "index.d.ts"), "utf8");
  const union = declarations.slice(declarations.indexOf("export type ErrorCode"));
  const declared = union.slice(0, union.indexOf(";")).match(/"[A-Z0-9_]+"/g)
    .map((quoted) => quoted.slice(1, -1));
  const readme = fs.readFileSync(path.join(KIT, "..", "README.md"), "utf8");
  const table = readme.slice(readme.indexOf("| `code` | From | Meaning |"));
  const documented = table.slice(0, table.indexOf("\n\n")).split("\n").slice(2)
    .map((row) => row.match(/^\| `([A-Z0-9_]+)`/)[1]);
  assert.deepStrictEqual(declared, CODES);
  assert.deepStrictEqual(documented, CODES);
});
