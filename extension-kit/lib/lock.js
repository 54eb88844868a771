// One helper per data directory: two would both carry out every test command,
// fight over "helper.json", and the second could not have the hot key.
"use strict";

const fs = require("fs");
const path = require("path");
const { kitError } = require("./errors");
const { readJson, removeQuietly, writeJson } = require("./files");
const { FILES, LIMITS } = require("./names");
const { isRunning } = require("./processes");

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Takes the data directory's lock: "extension.lock" holds {"pid": ours,
// "helper": the helper's pid or null}. A lock whose process is gone is taken
// over, once the helper it names has ended too. Rejects with DATA_DIR_IN_USE
// when the directory is in use.
async function lockDataDir(dir) {
  const file = path.join(dir, FILES.lock);
  if (tryCreate(dir, file)) return new DataDirLock(dir, file);
  const holder = readJson(dir, FILES.lock);
  const holderPid = holder && holder.value && holder.value.pid;
  if (isRunning(holderPid)) {
    throw kitError("DATA_DIR_IN_USE",
                   `the data directory ${dir} is in use by process ${holderPid} (${FILES.lock}): ` +
                     "only one helper may run on a data directory");
  }
  await awaitEarlierHelper(dir, holder && holder.value && holder.value.helper);
  removeQuietly(file);
  if (tryCreate(dir, file)) return new DataDirLock(dir, file);
  throw kitError("DATA_DIR_IN_USE",
                 `the data directory ${dir} was taken by another process at the same moment`);
}

async function awaitEarlierHelper(dir, helperPid) {
  const deadline = Date.now() + LIMITS.earlierHelperEndMs;
  while (isRunning(helperPid)) {
    if (Date.now() > deadline) {
      throw kitError("DATA_DIR_IN_USE",
                     `a helper of an earlier run (pid ${helperPid}) still runs on ${dir}`);
    }
    await sleep(100);
  }
}

// Creates the lock whole or not at all: its content is written under a name
// of its own, then linked to the lock's name, which fails when it exists.
function tryCreate(dir, file) {
  const content = path.join(dir, `.${FILES.lock}.${process.pid}.tmp`);
  try {
    fs.writeFileSync(content, JSON.stringify({ pid: process.pid, helper: null }));
  } catch (error) {
    throw kitError("DATA_DIR_NOT_WRITABLE",
                   `cannot write in the data directory ${dir}: ${error.message}`, { cause: error });
  }
  try {
    fs.linkSync(content, file);
    return true;
  } catch (error) {
    if (error.code === "EEXIST") return false;
    throw kitError("DATA_DIR_NOT_WRITABLE",
                   `cannot lock the data directory ${dir}: ${error.message}`, { cause: error });
  } finally {
    removeQuietly(content);
  }
}

class DataDirLock {
  constructor(dir, file) {
    this.dir = dir;
    this.file = file;
  }

  // Names the helper, so that whoever takes over a lock left behind waits
  // for that helper to end.
  setHelper(pid) {
    writeJson(this.dir, FILES.lock, { pid: process.pid, helper: pid });
  }

  release() {
    removeQuietly(this.file);
  }
}

module.exports = { lockDataDir };
