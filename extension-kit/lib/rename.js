// Putting a written file in place under its name. Windows refuses to replace
// a file that another process holds open without sharing its deletion (the
// helper's own reads share it; a virus scanner or an indexer may not), with
// EPERM, EBUSY or EACCES; such a holder lets go within moments, so there the
// rename is tried again for a short while. Elsewhere a rename replaces a file
// whoever holds it, and those errors are final.
"use strict";

const fs = require("fs");
const { LIMITS } = require("./names");

const REFUSED_WHILE_HELD = ["EPERM", "EBUSY", "EACCES"];
const PAUSE_MS = 20;

// `system`: the file system and platform, which tests replace.
const SYSTEM = { fs, platform: process.platform };

function mayBeHeld(error, system) {
  return system.platform === "win32" && REFUSED_WHILE_HELD.indexOf(error.code) >= 0;
}

function renameSync(from, to, system = SYSTEM) {
  const deadline = Date.now() + LIMITS.renameHeldMs;
  for (;;) {
    try {
      return system.fs.renameSync(from, to);
    } catch (error) {
      if (!mayBeHeld(error, system) || Date.now() >= deadline) throw error;
      // The write it belongs to is synchronous too: its caller waits anyway.
      Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, PAUSE_MS);
    }
  }
}

async function rename(from, to, system = SYSTEM) {
  const deadline = Date.now() + LIMITS.renameHeldMs;
  for (;;) {
    try {
      return await system.fs.promises.rename(from, to);
    } catch (error) {
      if (!mayBeHeld(error, system) || Date.now() >= deadline) throw error;
      await new Promise((resolve) => setTimeout(resolve, PAUSE_MS));
    }
  }
}

module.exports = { renameSync, rename };
