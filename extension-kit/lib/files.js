// The data directory as the extension sees it: files written whole, read
// tolerantly, and the files of an earlier run cleared.
"use strict";

const fs = require("fs");
const path = require("path");
const { kitError } = require("./errors");
const { EXCHANGE_FILES, FILES } = require("./names");
const { rename, renameSync } = require("./rename");

let writes = 0;

// A name in the file's directory unique to this write: two writers never
// share one, and the rename never crosses file systems.
function temporaryFor(dir, name) {
  writes += 1;
  return path.join(dir, `.${name}.${process.pid}.${writes}.tmp`);
}

// Replaces the file with `text` in one step: a reader sees the old content or
// the new, never a part. For the small files only; large ones go through
// writeWholeLater.
function writeWhole(dir, name, text) {
  const temporary = temporaryFor(dir, name);
  try {
    const fd = fs.openSync(temporary, "wx");
    try {
      fs.writeFileSync(fd, text);
      fs.fsyncSync(fd);
    } finally {
      fs.closeSync(fd);
    }
    renameSync(temporary, path.join(dir, name));
  } catch (error) {
    removeQuietly(temporary);
    throw kitError("WRITE_FAILED", `cannot write ${name} in ${dir}: ${error.message}`,
                   { cause: error });
  }
}

// The same without blocking the event loop: the host's extension runtime
// goes on while the file is written, flushed and renamed.
async function writeWholeLater(dir, name, text) {
  const temporary = temporaryFor(dir, name);
  try {
    const handle = await fs.promises.open(temporary, "wx");
    try {
      await handle.writeFile(text);
      await handle.sync();
    } finally {
      await handle.close();
    }
    await rename(temporary, path.join(dir, name));
  } catch (error) {
    removeQuietly(temporary);
    throw kitError("WRITE_FAILED", `cannot write ${name} in ${dir}: ${error.message}`,
                   { cause: error });
  }
}

// The JSON text of `value`, for the file `name`. JSON.stringify would quietly
// write NaN and Infinity as null, turn an undefined array element into null
// and leave a function out; each is refused instead. A property whose value
// is undefined is left out, as JSON.stringify does. JSON.stringify itself
// refuses cycles and BigInts; the walk after it, which it spares a cycle,
// costs about half as much again, where a replacer function would double it.
function jsonText(name, value) {
  let text;
  try {
    text = JSON.stringify(value);
  } catch (error) {
    throw kitError("NOT_JSON", `${name}: ${error.message}`, { cause: error }, TypeError);
  }
  const found = firstNotJson(value);
  if (found) {
    const where = found.key === undefined ? "the value" : `the value at "${found.key}"`;
    throw kitError("NOT_JSON", `${name}: ${where} is ${found.what}, which JSON cannot hold`,
                   undefined, TypeError);
  }
  return text;
}

// The first member that JSON cannot hold, with its key, or null. What an
// object's toJSON gives is taken as it is. Plain values are looked at where
// they are found; only objects wait on the stack, the walk's hot path.
function firstNotJson(value) {
  const whole = notJson(value, true);
  if (whole) return { key: undefined, what: whole };
  const objects = [value];
  while (objects.length) {
    const object = objects.pop();
    if (object === null || typeof object !== "object" || typeof object.toJSON === "function") {
      continue;
    }
    const isArray = Array.isArray(object);
    const keys = isArray ? null : Object.keys(object);
    const count = isArray ? object.length : keys.length;
    for (let i = 0; i < count; i++) {
      const key = isArray ? i : keys[i];
      const member = object[key];
      if (typeof member === "string" || typeof member === "boolean") continue;
      const what = notJson(member, isArray);
      if (what) return { key, what };
      if (typeof member === "object") objects.push(member);
    }
  }
  return null;
}

// What makes `member` no JSON value, or null. `undefined` counts only where
// JSON.stringify would not simply leave it out: the whole value, an element.
function notJson(member, isElementOrWhole) {
  if (typeof member === "number" && !isFinite(member)) return String(member);
  if (typeof member === "function" || typeof member === "symbol") return `a ${typeof member}`;
  if (member === undefined && isElementOrWhole) return "undefined";
  return null;
}

function writeJson(dir, name, value) {
  writeWhole(dir, name, jsonText(name, value));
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
  const earlier = readJson(dir, FILES.command);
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

module.exports = {
  writeWhole, writeWholeLater, jsonText, writeJson, readJson, removeQuietly, clearEarlierRun,
};
