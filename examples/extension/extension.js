#!/usr/bin/env node
// A reference extension for tallo-helper, in plain Node.js.
//
// A real extension lives inside After Effects; this one plays its part from a
// terminal, so that the helper, the example page and the exchange files can be
// seen working together. Everything it does with the helper is what an
// extension must do:
//
//   1. start the helper with --ext, --data, --parent (our pid), the hot key
//      and --preload;
//   2. read "helper.json" to learn the helper's pid and hot key;
//   3. keep "sounds.json" and "online.json" current;
//   4. watch "cmd.json": do "fav", and do and answer "add" and "replace" in
//      "status.json" with the command's seq;
//   5. watch "search.json";
//   6. end the helper with SIGTERM when we end.
//
// Every file we write is written whole: first under a temporary name, then
// renamed into place, so the helper never reads half of one.
//
// "sounds.json" holds {"sounds": [...]}, one entry per sound:
//   {"id": "rain", "name": "Rain on a tin roof", "file": "/abs/rain.wav",
//    "tags": ["weather"], "dur": 1.5, "fav": false}
// "online.json" holds {"online": true}.
//
// Usage: node extension.js --helper PATH [--ext DIR] [--data DIR]
//          [--library DIR | --samples FILE] [--key CODE] [--mods MASK]
//          [--fail ID]... [--test]
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { soundsFromFolder, soundsFromSampleList } = require("./library.js");

const POLL_MS = 250; // a fallback for file systems where fs.watch stays silent
const HELPER_START_MS = 10000;
const HELPER_END_MS = 2000;

// ---- Options ------------------------------------------------------------------

const USAGE = `Usage: node extension.js --helper PATH [options]
  --helper PATH    the tallo-helper program (required)
  --ext DIR        the folder holding tallo.html (default: the example page)
  --data DIR       the exchange folder (default: a new temporary folder)
  --library DIR    list the audio files found in DIR
  --samples FILE   generate the sounds of a sample list as WAV files in the
                   exchange folder (default: samples.json beside this script)
  --key CODE       the hot key, a macOS key code (default 49, Space)
  --mods MASK      its modifiers: cmd 256, shift 512, option 2048 (Alt on
                   Linux), control 4096 (default 2048)
  --fail ID        answer every add or replace of sound ID with a failure, to
                   see how the panel shows it (may be repeated)
  --test           start the helper with its test channel`;

function parseOptions(argv) {
  const options = {
    ext: path.join(__dirname, "..", "page"),
    samples: path.join(__dirname, "samples.json"),
    key: "49",
    mods: "2048",
    fail: new Set(),
    test: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, "");
    if (name === "test") options.test = true;
    else if (name === "fail") options.fail.add(argv[++i]);
    else if (["helper", "ext", "data", "library", "samples", "key", "mods"].includes(name)) {
      options[name] = argv[++i];
    } else usage(`unknown option ${argv[i]}`);
  }
  if (!options.helper) usage("--helper is required");
  return options;
}

function usage(problem) {
  console.error(`extension: ${problem}\n${USAGE}`);
  process.exit(2);
}

function log(text) {
  console.log(`[extension] ${text}`);
}

// ---- Exchange files -------------------------------------------------------------

function exchangeFiles(dataDir) {
  const at = (name) => path.join(dataDir, name);
  return {
    // The parsed content, or undefined while the file is missing or unreadable.
    read(name) {
      try {
        return JSON.parse(fs.readFileSync(at(name), "utf8"));
      } catch {
        return undefined;
      }
    },
    // Whole or not at all: the helper must never see half a file.
    write(name, value) {
      fs.writeFileSync(at(`${name}.tmp`), JSON.stringify(value));
      fs.renameSync(at(`${name}.tmp`), at(name));
    },
    remove(name) {
      fs.rmSync(at(name), { force: true });
    },
  };
}

// ---- The sound library --------------------------------------------------------

function loadSounds(options, dataDir) {
  if (options.library) return soundsFromFolder(options.library);
  return soundsFromSampleList(options.samples, path.join(dataDir, "samples"));
}

// ---- The helper -----------------------------------------------------------------

function startHelper(options, dataDir) {
  const args = ["--ext", path.resolve(options.ext), "--data", dataDir];
  args.push("--parent", String(process.pid), "--key", options.key, "--mods", options.mods);
  // We rewrite "sounds.json" on every star: with --preload the helper hands
  // the page each new edition while the panel is hidden, so the next press
  // of the hot key opens the panel at once, whatever the library's size.
  args.push("--preload");
  if (options.test) args.push("--test");
  // The helper prints nothing, so it needs no output of ours. In a group of
  // its own, Ctrl+C in our terminal reaches us only: we end the helper.
  return spawn(options.helper, args, { stdio: "ignore", detached: true });
}

function isRunning(child) {
  return child.exitCode === null && child.signalCode === null;
}

// Resolves with the helper's announcement once it has written "helper.json".
function awaitAnnouncement(files, helper) {
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const timer = setInterval(() => {
      const announcement = files.read("helper.json");
      const failed = Date.now() - started > HELPER_START_MS || !isRunning(helper);
      if (announcement || failed) clearInterval(timer);
      if (announcement) resolve(announcement);
      else if (failed) reject(new Error("the helper did not start"));
    }, 50);
  });
}

function describeHotKey({ key, mods }) {
  const names = [[4096, "Control"], [2048, "Option/Alt"], [512, "Shift"], [256, "Cmd/Super"]];
  const held = names.filter(([bit]) => mods & bit).map(([, name]) => name);
  const keyName = key === 49 ? "Space" : `key ${key}`;
  return [...held, keyName].join("+");
}

// ---- Commands and searches ---------------------------------------------------------

// Carries out a command from "cmd.json"; an "add" or "replace" gets its answer
// in "status.json". Here adding only logs what After Effects would be asked to do.
function carryOut(command, sounds, options, files) {
  const sound = sounds.find((candidate) => candidate.id === command.id);
  if (command.cmd === "fav") {
    if (sound) sound.fav = command.on === true;
    log(`fav ${command.id} ${command.on ? "on" : "off"}`);
    files.write("sounds.json", { sounds }); // the page shows it when it next opens
    return;
  }
  if (command.cmd !== "add" && command.cmd !== "replace") return;
  const failure = failureOf(command, sound, options);
  const answer = { seq: command.seq, ok: !failure };
  if (failure) answer.msg = failure; // the words the panel shows the user
  files.write("status.json", answer);
  log(`${command.cmd} ${command.id}: ${failure ? `failed: ${failure}` : `done (${sound.file})`}`);
}

function failureOf(command, sound, options) {
  if (!sound) return `No sound “${command.id}” in the library.`;
  if (!options.fail.has(sound.id)) return null;
  return `Couldn't ${command.cmd} “${sound.name}”: it fails on purpose.`;
}

// Watches the two files the helper writes. Each holds only the latest command
// or search, told apart from the one before by its seq or by its text.
function watchRequests(dataDir, files, onCommand, onSearch) {
  let lastSeq = (files.read("cmd.json") || {}).seq; // an old command is not ours to do
  let lastSearch = JSON.stringify(files.read("search.json"));
  const check = () => {
    const command = files.read("cmd.json");
    if (command && command.seq !== lastSeq) {
      lastSeq = command.seq;
      onCommand(command);
    }
    const search = files.read("search.json");
    if (search && JSON.stringify(search) !== lastSearch) {
      lastSearch = JSON.stringify(search);
      onSearch(search);
    }
  };
  fs.watch(dataDir, check); // the helper renames its files into place: we hear at once
  setInterval(check, POLL_MS);
}

// ---- Start and end ------------------------------------------------------------------

function makeDataDir(options) {
  if (options.data) return { dir: path.resolve(options.data), ours: false };
  return { dir: fs.mkdtempSync(path.join(os.tmpdir(), "tallo-data-")), ours: true };
}

// The helper ends with us: SIGTERM on Ctrl+C, on SIGTERM and on any exit.
// It never ends on its own while we live, so if it does, something is wrong.
function endHelperWithUs(helper, data) {
  let ending = false;
  const finish = (status) => {
    if (data.ours) fs.rmSync(data.dir, { recursive: true, force: true });
    process.exit(status);
  };
  const end = () => {
    ending = true;
    if (!isRunning(helper)) finish(0);
    helper.once("exit", () => finish(0));
    helper.kill("SIGTERM");
    setTimeout(() => finish(0), HELPER_END_MS);
  };
  process.on("SIGINT", end);
  process.on("SIGTERM", end);
  process.on("exit", () => isRunning(helper) && helper.kill("SIGTERM"));
  helper.on("error", (error) => {
    log(`cannot start the helper: ${error.message}`);
    finish(1);
  });
  helper.on("exit", () => {
    if (ending) return;
    log("the helper has ended unexpectedly");
    finish(1);
  });
}

async function main() {
  const options = parseOptions(process.argv.slice(2));
  const data = makeDataDir(options);
  const files = exchangeFiles(data.dir);

  const sounds = loadSounds(options, data.dir);
  files.write("sounds.json", { sounds });
  // Only the local library exists here; an extension with an online catalogue
  // would write false whenever it cannot reach it.
  files.write("online.json", { online: true });
  log(`${sounds.length} sounds in ${data.dir}`);

  files.remove("helper.json"); // a stale one would announce a helper long gone
  const helper = startHelper(options, data.dir);
  endHelperWithUs(helper, data);
  const announcement = await awaitAnnouncement(files, helper);
  log(`helper ${announcement.pid} running; hot key ${describeHotKey(announcement)}`);

  watchRequests(
    data.dir,
    files,
    (command) => carryOut(command, sounds, options, files),
    (search) => log(`search #${search.rid} “${search.q}” in ${search.srcs.join(", ")}`),
  );
}

main().catch((error) => {
  log(error.message);
  process.exit(1);
});
