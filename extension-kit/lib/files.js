// The data directory as the extension sees it: files written whole, read
// tolerantly, and the files of an earlier run cleared.
"use strict";

const fs = require("fs");
const path = require("path");

// Every file of the exchange, whoever writes it. The helper writes its own
// through NAME.tmp; this module through a name of its own for each write.
const EXCHANGE_FILES = [
  "helper.json", "cmd.json", "search.json", "status.json", "sounds.json", "online.json",
  "test.json", "test-out.json", "snap.png",
];

let writes = 0;

// Replaces the file with `text` in one step: a reader sees the old content or
// the new, never a part. The temporary name is unique to this write, so two
// writers never share one, and it lives in the same directory, so the rename
// never crosses file systems.
function writeWhole(dir, name, text) {
  writes += 1;
  const temporary = path.join(dir, `.${name}.${process.pid}.${writes}.tmp`);
  try {
    const fd = fs.openSync(temporary, "wx");
    try {
      fs.writeFileSync(fd, text);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    fs.renameSync(temporary, path.join(dir, name));
  } catch (error) {
    removeQuietly(temporary);
    throw error;
  }
}

function writeJson(dir, name, value) {
  const text = JSON.stringify(value);
  if (text === undefined) throw new TypeError(`${name}: ${typeof value} is not a JSON value`);
  writeWhole(dir, name, text);
}

// The file's value and modification time, or undefined while it is missing,
// caught half-written or not JSON: the caller reads it again later.
function readJson(dir, name) {
  const file = path.join(dir, name);
  try {
    const stamp = fs.statSync(file).mtimeMs;
    return { value: JSON.parse(fs.readFileSync(file, "utf8")), stamp };
  } catch (error) {
    return undefined;
  }
}

function removeQuietly(file) {
  try {
    fs.unlinkSync(file);
  } catch (error) {
    // already gone
  }
}

// Clears what an earlier run left: a stale "helper.json" would announce a
// helper long gone, a "test.json" would be carried out again, an old answer
// or library would pass for a new one. Gives the seq of the last command the
// earlier run saw, so that a helper numbering from the same clock is never
// taken for having repeated it.
function clearEarlierRun(dir) {
  const earlier = readJson(dir, "cmd.json");
  const lastSeq = earlier && earlier.value && earlier.value.seq;
  for (const entry of fs.readdirSync(dir)) {
    if (EXCHANGE_FILES.indexOf(entry) >= 0 || isTemporaryOfExchange(entry)) {
      removeQuietly(path.join(dir, entry));
    }
  }
  return typeof lastSeq === "number" ? lastSeq : undefined;
}

function isTemporaryOfExchange(entry) {
  if (!entry.endsWith(".tmp")) return false;
  return EXCHANGE_FILES.some((name) => entry.startsWith(name) || entry.startsWith(`.${name}.`));
}

module.exports = { writeWhole, writeJson, readJson, removeQuietly, clearEarlierRun };
