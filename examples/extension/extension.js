#!/usr/bin/env node
// A reference extension for tallo-helper, in plain Node.js.
//
// A real extension lives inside After Effects; this one plays its part from a
// terminal, so that the helper, the example page and the exchange files can be
// seen working together. The extension kit (extension-kit/) speaks the
// helper's protocol; what is left here is what only an extension knows:
//
//   1. its sound library, written as "sounds.json" before the helper starts,
//      and again when a favourite changes (the page gets it when it opens);
//   2. the live channel, "online.json", which reaches the page within a tick
//      even while it is open: its online state, and the results of each
//      search, found here in an online catalogue of sounds the library lacks;
//   3. what "fav", "add" and "replace" do: returning from the command handler
//      is success, throwing an Error is failure, and its message is what the
//      panel shows;
//   4. ending the helper when it ends. A helper that ends on its own is
//      started again by the kit, after a pause that grows while it keeps
//      ending.
//
// "sounds.json" holds {"sounds": [...]}, one entry per sound:
//   {"id": "rain", "name": "Rain on a tin roof", "file": "/abs/rain.wav",
//    "tags": ["weather"], "dur": 1.5, "fav": false}
// "online.json" holds {"online": true, "results": {"rid": 7, "sounds": [...]}}:
// the sounds of the catalogue that match the search numbered "rid".
//
// Usage: node extension.js --helper PATH [--ext DIR] [--data DIR]
//          [--library DIR | --samples FILE] [--key CODE] [--mods MASK]
//          [--fail ID]... [--any-app] [--test]
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const kit = require("../../extension-kit");
const { soundsFromFolder, soundsFromSampleList } = require("./library.js");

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
  --any-app        start the helper with its hot key registered whatever
                   application is in front (there is no After Effects here)
  --test           start the helper with its test channel (and --any-app)`;

function parseOptions(argv) {
  const options = {
    ext: path.join(__dirname, "..", "page"),
    samples: path.join(__dirname, "samples.json"),
    key: "49",
    mods: "2048",
    fail: new Set(),
    anyApp: false,
    test: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const name = argv[i].replace(/^--/, "");
    if (name === "test") options.test = true;
    else if (name === "any-app") options.anyApp = true;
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

// ---- The sound library --------------------------------------------------------

// The library, and the catalogue that only a search finds (empty for a
// folder of audio files).
function loadSounds(options, dataDir) {
  if (options.library) return { library: soundsFromFolder(options.library), catalogue: [] };
  return soundsFromSampleList(options.samples, path.join(dataDir, "samples"));
}

// The catalogue's sounds whose name or tags hold every word searched for. A
// real extension would ask its online service here.
function searchCatalogue(catalogue, q) {
  const words = q.toLowerCase().split(/\s+/).filter(Boolean);
  if (!words.length) return [];
  return catalogue.filter((sound) => {
    const text = [sound.name, ...sound.tags].join(" ").toLowerCase();
    return words.every((word) => text.includes(word));
  });
}

// Answers a search through the live channel: the page, open meanwhile, gets
// the results within a tick.
function answerSearch(helper, search, catalogue) {
  const found = searchCatalogue(catalogue, search.q);
  log(`search #${search.rid} “${search.q}” in ${search.srcs.join(", ")}: ${found.length} online`);
  helper.setOnline({ online: true, results: { rid: search.rid, sounds: found } })
    .catch((error) => log(`cannot write the results: ${error.message}`));
}

// ---- The helper -----------------------------------------------------------------

function describeHotKey({ key, mods }) {
  const names = [[4096, "Control"], [2048, "Option/Alt"], [512, "Shift"], [256, "Cmd/Super"]];
  const held = names.filter(([bit]) => mods & bit).map(([, name]) => name);
  const keyName = key === 49 ? "Space" : `key ${key}`;
  return [...held, keyName].join("+");
}

// ---- Commands -------------------------------------------------------------------

// Carries out a command from the page. Adding only logs what After Effects
// would be asked to import; a failure's message is what the panel shows.
function carryOut(command, helper, sounds, options) {
  const sound = sounds.library.concat(sounds.catalogue).find((s) => s.id === command.id);
  if (command.cmd === "fav") {
    if (sound) sound.fav = command.on === true;
    log(`fav ${command.id} ${command.on ? "on" : "off"}`);
    return helper.setSounds({ sounds: sounds.library });
  }
  const failure = failureOf(command, sound, options);
  if (failure) {
    log(`${command.cmd} ${command.id}: failed: ${failure}`);
    throw new Error(failure);
  }
  log(`${command.cmd} ${command.id}: done (${sound.file})`);
}

function failureOf(command, sound, options) {
  if (!sound) return `No sound “${command.id}” in the library or the catalogue.`;
  if (!options.fail.has(sound.id)) return null;
  return `Couldn't ${command.cmd} “${sound.name}”: it fails on purpose.`;
}

function logHelperEvents(helper) {
  helper.on("unanswered", (command, answer, reason) =>
    log(`${command.cmd} ${command.id}: the answer was not given (${reason})`));
  helper.on("commandFailed", (command, error) =>
    log(`${command.cmd} ${command.id}: ${error.message}`));
  helper.on("exit", ({ code, signal }) =>
    log(`the helper ended unexpectedly (${signal || `status ${code}`}); starting it again`));
  helper.on("restart", (info) => log(`helper ${info.pid} running again`));
  helper.on("restartFailed", (error) => log(`the helper did not start again: ${error.message}`));
}

// ---- Start and end ------------------------------------------------------------------

function makeDataDir(options) {
  if (options.data) return { dir: path.resolve(options.data), ours: false };
  return { dir: fs.mkdtempSync(path.join(os.tmpdir(), "tallo-data-")), ours: true };
}

// Ctrl+C or SIGTERM: the helper ends with us.
function endWithUs(helper, data) {
  const end = () => {
    helper.stop().then(() => {
      if (data.ours) fs.rmSync(data.dir, { recursive: true, force: true });
      process.exit(0);
    });
  };
  process.on("SIGINT", end);
  process.on("SIGTERM", end);
}

async function main() {
  const options = parseOptions(process.argv.slice(2));
  const data = makeDataDir(options);
  const sounds = loadSounds(options, data.dir);
  log(`${sounds.library.length} sounds in ${data.dir}, ${sounds.catalogue.length} online`);

  let helper;
  try {
    helper = await kit.start({
      program: options.helper,
      ext: options.ext,
      data: data.dir,
      key: Number(options.key),
      mods: Number(options.mods),
      anyApp: options.anyApp,
      test: options.test,
      sounds: { sounds: sounds.library },
      // The catalogue here is always at hand; an extension with a real
      // online service would write false whenever it cannot reach it.
      online: { online: true },
      onCommand: (command, running) => carryOut(command, running, sounds, options),
    });
  } catch (error) {
    log(`cannot start the helper (${error.code}): ${error.message}`);
    if (data.ours) fs.rmSync(data.dir, { recursive: true, force: true });
    process.exit(1);
  }
  endWithUs(helper, data);
  helper.on("search", (search) => answerSearch(helper, search, sounds.catalogue));
  logHelperEvents(helper);
  log(`helper ${helper.info.pid} running; hot key ${describeHotKey(helper.info)}`);
}

main().catch((error) => {
  log(error.message);
  process.exit(1);
});
