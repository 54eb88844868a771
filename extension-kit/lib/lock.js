// One helper per data directory: two would both carry out every test command,
// fight over "helper.json", and the second could not have the hot key.
"use strict";

const fs = require("fs");
const path = require("path");
const { readJson, removeQuietly, writeJson } = require("./files");

const LOCK_FILE = "extension.lock";
// An extension that died leaves its helper behind for up to the watchdog's
// two seconds; give it that long to go.
const EARLIER_HELPER_END_MS = 3000;

function isAlive(pid) {
  if (!Number.isInteger(pid) || pid <= 0) return false;
  try {
    process.kill(pid, 0);
    return true;
  } catch (error) {
    return error.code === "EPERM"; // alive, and someone else's
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Takes the data directory's lock: "extension.lock" holds {"pid": ours,
// "helper": the helper's pid or null}. A lock whose process is gone is taken
// over, once the helper it names has ended too. Rejects with a reason when
// the directory is in use.
async function lockDataDir(dir) {
  const file = path.join(dir, LOCK_FILE);
  if (tryCreate(dir, file)) return new DataDirLock(dir, file);
  const holder = readJson(dir, LOCK_FILE);
  const holderPid = holder && holder.value && holder.value.pid;
  if (isAlive(holderPid)) {
    throw new Error(
      `the data directory ${dir} is in use by process ${holderPid} (${LOCK_FILE}): ` +
        "only one helper may run on a data directory");
  }
  await awaitEarlierHelper(dir, holder && holder.value && holder.value.helper);
  removeQuietly(file);
  if (tryCreate(dir, file)) return new DataDirLock(dir, file);
  throw new Error(`the data directory ${dir} was taken by another process at the same moment`);
}

async function awaitEarlierHelper(dir, helperPid) {
  const deadline = Date.now() + EARLIER_HELPER_END_MS;
  while (isAlive(helperPid)) {
    if (Date.now() > deadline) {
      throw new Error(`a helper of an earlier run (pid ${helperPid}) still runs on ${dir}`);
    }
    await sleep(100);
  }
}

// Creates the lock whole or not at all: its content is written under a name
// of its own, then linked to the lock's name, which fails when it exists.
function tryCreate(dir, file) {
  const content = path.join(dir, `.${LOCK_FILE}.${process.pid}.tmp`);
  try {
    fs.writeFileSync(content, JSON.stringify({ pid: process.pid, helper: null }));
  } catch (error) {
    throw new Error(`cannot write in the data directory ${dir}: ${error.message}`);
  }
  try {
    fs.linkSync(content, file);
    return true;
  } catch (error) {
    if (error.code === "EEXIST") return false;
    throw error;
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
    writeJson(this.dir, LOCK_FILE, { pid: process.pid, helper: pid });
  }

  release() {
    removeQuietly(this.file);
  }
}

module.exports = { lockDataDir, isAlive, LOCK_FILE };
