// Checking what a start needs, and starting and ending the helper's process,
// with a code for every start that fails.
"use strict";

const fs = require("fs");
const path = require("path");
const { spawn } = require("child_process");
const { kitError } = require("./errors");
const { readJson } = require("./files");
const { FILES, HELPER_BESIDE_LAUNCHER, PAGE_FILE } = require("./names");

const ANNOUNCEMENT_POLL_MS = 50;

// Throws when `file` is missing or cannot be executed; `what` names it.
function checkExecutable(file, what) {
  let info;
  try {
    info = fs.statSync(file);
  } catch (error) {
    throw kitError("PROGRAM_NOT_FOUND", `${what} was not found: ${file}`, { cause: error });
  }
  if (!info.isFile()) throw kitError("PROGRAM_NOT_EXECUTABLE", `${what} is not a program: ${file}`);
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch (error) {
    throw kitError("PROGRAM_NOT_EXECUTABLE", `${what} is not executable: ${file}`,
                   { cause: error });
  }
}

function checkProgram(program) {
  checkExecutable(program, "the helper program");
  if (process.platform !== "linux") return;
  checkExecutable(path.join(path.dirname(program), HELPER_BESIDE_LAUNCHER),
                  "the helper beside the launcher");
}

// A helper on a folder without its page starts, but its hot key then does
// nothing: the page must be there, and readable, before anything starts.
function checkPage(ext) {
  const page = path.join(ext, PAGE_FILE);
  try {
    if (!fs.statSync(page).isFile()) throw new Error(`${page} is not a file`);
    fs.accessSync(page, fs.constants.R_OK);
  } catch (error) {
    throw kitError("PAGE_NOT_FOUND", `no readable ${PAGE_FILE} in the page folder ${ext}`,
                   { cause: error });
  }
}

function helperArguments(options, dataDir) {
  const args = ["--ext", path.resolve(options.ext), "--data", dataDir];
  args.push("--parent", String(options.parent === undefined ? process.pid : options.parent));
  if (options.key !== undefined) args.push("--key", String(options.key));
  if (options.mods !== undefined) args.push("--mods", String(options.mods));
  if (options.preload !== false) args.push("--preload");
  if (options.anyApp) args.push("--any-app");
  if (options.test) args.push("--test");
  return args;
}

// The helper prints nothing, so it needs none of our output. In a process
// group of its own, a Ctrl+C in our terminal reaches us only, and we end it.
function spawnHelper(program, args) {
  return spawn(program, args, { stdio: "ignore", detached: true });
}

function hasEnded(child) {
  return child.exitCode !== null || child.signalCode !== null;
}

// The error of a helper that ended during start-up, saying what the
// launcher's statuses mean.
function endedBeforeReady(exitCode, signal) {
  const launcher = {
    126: `: the launcher could not execute ${HELPER_BESIDE_LAUNCHER}`,
    127: `: the launcher found no ${HELPER_BESIDE_LAUNCHER} beside it`,
  }[exitCode] || "";
  const how = signal ? `by ${signal}` : `with status ${exitCode}${launcher}`;
  return kitError("ENDED_BEFORE_READY", `the helper ended before it was ready, ${how}`,
                  { exitCode, signal });
}

// Resolves with the announcement in "helper.json" once it names the child's
// pid (an older file, or another helper's, never counts). Rejects when the
// child cannot be started, ends first, or says nothing within `timeoutMs`;
// a child still running then is ended.
function awaitReady(child, dataDir, timeoutMs, stopTimeoutMs) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    let timer = null;
    let finished = false;
    const finish = (error, info) => {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      child.removeListener("exit", onExit);
      child.removeListener("error", onError);
      if (!error) return resolve(info);
      endProcess(child, stopTimeoutMs).then(() => reject(error));
    };
    const onExit = (code, signal) => finish(endedBeforeReady(code, signal));
    const onError = (error) => finish(kitError(
      "SPAWN_FAILED", `the helper could not be started: ${error.message}`, { cause: error }));
    const look = () => {
      const announcement = readJson(dataDir, FILES.announcement);
      const info = announcement && announcement.value;
      if (info && info.pid === child.pid) return finish(null, info);
      if (Date.now() - started > timeoutMs) {
        return finish(kitError("START_TIMEOUT",
          `the helper wrote no ${FILES.announcement} within ${timeoutMs / 1000} s and was ended`));
      }
      timer = setTimeout(look, ANNOUNCEMENT_POLL_MS);
    };
    child.on("exit", onExit);
    child.on("error", onError);
    look();
  });
}

// Ends the process: SIGTERM, and SIGKILL when it has not ended after
// `timeoutMs`. Resolves once it has ended. Windows has no SIGTERM: there
// kill() ends it at once with TerminateProcess, which loses nothing, since
// the helper puts every file in place whole by a rename (its exit status is
// then 1, not the 0 of an end it chose).
function endProcess(child, timeoutMs, platform = process.platform) {
  if (hasEnded(child) || child.pid === undefined) return Promise.resolve();
  return new Promise((resolve) => {
    const windows = platform === "win32";
    const timer = windows ? null : setTimeout(() => child.kill("SIGKILL"), timeoutMs);
    child.once("exit", () => {
      clearTimeout(timer);
      resolve();
    });
    if (windows) child.kill();
    else child.kill("SIGTERM");
  });
}

module.exports = {
  checkProgram, checkPage, helperArguments, spawnHelper, awaitReady, endProcess, hasEnded,
};
