// Whether a process still runs. One that has ended but that its parent has
// not reaped yet (a zombie) has ended: a helper whose extension was killed
// is one until its new parent reaps it. Windows has no zombies: there
// process.kill(pid, 0) fails for a process that has ended, whoever still
// holds a handle to it.
"use strict";

const fs = require("fs");
const { execFileSync } = require("child_process");

function isRunning(pid) {
  if (!Number.isInteger(pid) || pid <= 0) return false;
  try {
    process.kill(pid, 0);
  } catch (error) {
    if (error.code !== "EPERM") return false; // EPERM: alive, and someone else's
  }
  return process.platform === "win32" || !isZombie(pid);
}

// Linux: the state letter of /proc/PID/stat, after the command's name in
// parentheses (which may itself hold spaces and parentheses). macOS: ps's
// state, whose first letter is Z for a zombie. A state that cannot be read
// counts as running.
function isZombie(pid) {
  const state = process.platform === "linux" ? linuxState(pid) : psState(pid);
  return state === "Z" || state === "X";
}

function linuxState(pid) {
  try {
    const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2).charAt(0);
  } catch (error) {
    return "";
  }
}

function psState(pid) {
  try {
    return execFileSync("ps", ["-o", "stat=", "-p", String(pid)], {
      encoding: "utf8",
      stdio: ["ignore", "pipe", "ignore"],
    }).trim().charAt(0);
  } catch (error) {
    return "";
  }
}

module.exports = { isRunning };
