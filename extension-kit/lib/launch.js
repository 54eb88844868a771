// Starting and ending the helper's process, with a reason a person
// understands for every start that fails.
"use strict";

const fs = require("fs");
const path = require("path");
const { spawn } = require("child_process");
const { readJson } = require("./files");

const ANNOUNCEMENT_POLL_MS = 50;

// Throws when `file` is missing or cannot be executed; `what` names it.
function checkExecutable(file, what) {
  let info;
  try {
    info = fs.statSync(file);
  } catch (error) {
    throw new Error(`${what} was not found: ${file}`);
  }
  if (!info.isFile()) throw new Error(`${what} is not a program: ${file}`);
  try {
    fs.accessSync(file, fs.constants.X_OK);
  } catch (error) {
    throw new Error(`${what} is not executable: ${file}`);
  }
}

// On Linux the program an extension starts is a launcher that becomes
// libexec/tallo-helper beside it.
function checkProgram(program) {
  checkExecutable(program, "the helper program");
  if (process.platform !== "linux") return;
  checkExecutable(path.join(path.dirname(program), "libexec", "tallo-helper"),
                  "the helper beside the launcher");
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

// What an exit status during start-up says, beyond its number.
function endedBeforeReady(code, signal) {
  if (signal) return `the helper ended before it was ready, by ${signal}`;
  const why = {
    126: ": the launcher could not execute libexec/tallo-helper",
    127: ": the launcher found no libexec/tallo-helper beside it",
  }[code] || "";
  return `the helper ended before it was ready, with status ${code}${why}`;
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
    const onExit = (code, signal) => finish(new Error(endedBeforeReady(code, signal)));
    const onError = (error) =>
      finish(new Error(`the helper could not be started: ${error.message}`));
    const look = () => {
      const announcement = readJson(dataDir, "helper.json");
      const info = announcement && announcement.value;
      if (info && info.pid === child.pid) return finish(null, info);
      if (Date.now() - started > timeoutMs) {
        return finish(new Error(
          `the helper wrote no helper.json within ${timeoutMs / 1000} s and was ended`));
      }
      timer = setTimeout(look, ANNOUNCEMENT_POLL_MS);
    };
    child.on("exit", onExit);
    child.on("error", onError);
    look();
  });
}

// Ends the process: SIGTERM, and SIGKILL when it has not ended after
// `timeoutMs`. Resolves once it has ended.
function endProcess(child, timeoutMs) {
  if (hasEnded(child) || child.pid === undefined) return Promise.resolve();
  return new Promise((resolve) => {
    const timer = setTimeout(() => child.kill("SIGKILL"), timeoutMs);
    child.once("exit", () => {
      clearTimeout(timer);
      resolve();
    });
    child.kill("SIGTERM");
  });
}

module.exports = { checkProgram, helperArguments, spawnHelper, awaitReady, endProcess, hasEnded };
