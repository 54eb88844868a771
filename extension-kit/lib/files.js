// The data directory as the extension sees it: files written whole, read
// tolerantly, and the files of an earlier run cleared.
"use strict";

const fs = require("fs");
const path = require("path");
const { kitError } = require("./errors");
const { EXCHANGE_FILES, FILES } = require("./names");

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
    fs.renameSync(temporary, path.join(dir, name));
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
    await fs.promises.rename(temporary, path.join(dir, name));
  } catch (error) {
    removeQuietly(temporary);
    throw kitError("WRITE_FAILED", `cannot write ${name} in ${dir}: ${error.message}`,
                   { cause: error });
  }
}

// The JSON text of `value`, for the file `name`. JSON.stringify would quietly
// write NaN and Infinity as null, turn an undefined array element into null
// and leave a function out; each is refused instead. A property whose value
// is undefined is left out, as JSON.stringify does.
function jsonText(name, value) {
  let text;
  let whole = true;
  try {
    text = JSON.stringify(value, function refuseWhatJsonCannotHold(key, member) {
      const problem = notJson(member, whole || Array.isArray(this));
      whole = false;
      if (problem) throw notJsonError(name, key, problem);
      return member;
    });
  } catch (error) {
    if (error.code === "NOT_JSON") throw error;
    throw kitError("NOT_JSON", `${name}: ${error.message}`, { cause: error }, TypeError);
  }
  return text;
}

// What makes `member` no JSON value, or null. `undefined` counts only where
// JSON.stringify would not simply leave it out: the whole value, an element.
function notJson(member, isElementOrWhole) {
  if (typeof member === "number" && !isFinite(member)) return String(member);
  if (typeof member === "function" || typeof member === "symbol") return `a ${typeof member}`;
  if (member === undefined && isElementOrWhole) return "undefined";
  return null;
}

function notJsonError(name, key, problem) {
  const where = key === "" ? "the value" : `the value at "${key}"`;
  return kitError("NOT_JSON", `${name}: ${where} is ${problem}, which JSON cannot hold`,
                  undefined, TypeError);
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
