// Where the example extension's sounds come from: a folder of audio files, or
// the sample list, whose tones are generated here as short WAV files so that
// the demonstration needs no downloads.
//
// Each sound is an entry of "sounds.json" as the example page reads it:
//   {"id": "rain", "name": "Rain on a tin roof", "file": "/abs/rain.wav",
//    "tags": ["weather"], "dur": 1.5, "fav": false}
"use strict";

const fs = require("node:fs");
const path = require("node:path");

const AUDIO_EXTENSIONS = new Set([
  ".wav", ".mp3", ".ogg", ".oga", ".opus", ".flac", ".m4a", ".aac", ".aif", ".aiff",
]);
const RATE = 22050; // plenty for previews, and keeps the generated files small

// ---- A folder of audio files ---------------------------------------------------

// Every audio file below `dir`; the folders it sits in become its tags.
function soundsFromFolder(dir) {
  const root = path.resolve(dir);
  return fs
    .readdirSync(root, { recursive: true })
    .filter((relative) => AUDIO_EXTENSIONS.has(path.extname(relative).toLowerCase()))
    .sort()
    .map((relative) => soundFromFile(root, relative));
}

function soundFromFile(root, relative) {
  const file = path.join(root, relative);
  const extension = path.extname(relative);
  return {
    id: relative.split(path.sep).join("/"),
    name: path.basename(relative, extension).replace(/[_-]+/g, " ").trim(),
    file,
    tags: path.dirname(relative).split(path.sep).filter((part) => part !== "."),
    dur: extension.toLowerCase() === ".wav" ? wavDuration(file) : undefined,
    fav: false,
  };
}

// The length of a WAV file from its header, or undefined when it has none
// that says so. Only the start of the file is read.
function wavDuration(file) {
  const head = Buffer.alloc(65536);
  const fd = fs.openSync(file, "r");
  const length = fs.readSync(fd, head, 0, head.length, 0);
  fs.closeSync(fd);
  if (head.toString("latin1", 0, 4) !== "RIFF" || head.toString("latin1", 8, 12) !== "WAVE") {
    return undefined;
  }
  let bytesPerSecond = 0;
  for (let at = 12; at + 8 <= length; ) {
    const chunk = head.toString("latin1", at, at + 4);
    const size = head.readUInt32LE(at + 4);
    if (chunk === "fmt " && at + 20 <= length) bytesPerSecond = head.readUInt32LE(at + 16);
    if (chunk === "data") return bytesPerSecond ? roundTenths(size / bytesPerSecond) : undefined;
    at += 8 + size + (size % 2);
  }
  return undefined;
}

// ---- The sample list ------------------------------------------------------------

// Generates each sample's tone as "<id>.wav" in `intoDir` and lists them:
// the library, and the online catalogue, which only a search finds.
function soundsFromSampleList(listFile, intoDir) {
  const list = JSON.parse(fs.readFileSync(listFile, "utf8"));
  fs.mkdirSync(intoDir, { recursive: true });
  const generate = (entries) => entries.map((sample) => {
    const file = path.join(path.resolve(intoDir), `${sample.id}.wav`);
    const samples = synthesize(sample.tone);
    fs.writeFileSync(file, wavFile(samples));
    return {
      id: sample.id,
      name: sample.name,
      file,
      tags: sample.tags || [],
      dur: roundTenths(samples.length / RATE),
      fav: false,
    };
  });
  return {
    library: generate(list.sounds.filter((sample) => sample.online !== true)),
    catalogue: generate(list.sounds.filter((sample) => sample.online === true)),
  };
}

// A tone: a sine, a square or filtered noise, swept from one frequency to
// another and struck `beats` times, each strike fading away at `decay`.
function synthesize({ wave = "sine", from = 440, to = from, dur = 1, beats = 1, decay = 4 }) {
  const count = Math.round(dur * RATE);
  const beatLength = count / beats;
  const random = seededRandom(count);
  const values = new Float32Array(count);
  let phase = 0;
  let noise = 0;
  for (let i = 0; i < count; i++) {
    const frequency = from + ((to - from) * i) / count;
    phase += frequency / RATE;
    if (wave === "noise") {
      const smoothing = 1 - Math.exp((-2 * Math.PI * frequency) / RATE);
      noise += smoothing * (random() * 2 - 1 - noise);
    }
    const oscillator = { sine: Math.sin(2 * Math.PI * phase), square: phase % 1 < 0.5 ? 1 : -1 };
    const sinceStrike = (i % beatLength) / RATE;
    const strike = Math.min(1, sinceStrike * 400) * Math.exp(-decay * sinceStrike);
    const fadeOut = Math.min(1, (count - i) / (0.01 * RATE)); // no click at the end
    values[i] = (wave === "noise" ? noise : oscillator[wave]) * strike * fadeOut;
  }
  return normalized(values);
}

// The same noise on every run, so the generated files never change.
function seededRandom(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// 16-bit samples peaking at 80 % of full scale.
function normalized(values) {
  const peak = values.reduce((most, value) => Math.max(most, Math.abs(value)), 1e-9);
  return Int16Array.from(values, (value) => Math.round((value / peak) * 0.8 * 32767));
}

// A mono 16-bit PCM WAV file.
function wavFile(samples) {
  const header = Buffer.alloc(44);
  header.write("RIFF", 0, "latin1");
  header.writeUInt32LE(36 + samples.byteLength, 4);
  header.write("WAVEfmt ", 8, "latin1");
  header.writeUInt32LE(16, 16); // size of the format chunk
  header.writeUInt16LE(1, 20); // PCM
  header.writeUInt16LE(1, 22); // one channel
  header.writeUInt32LE(RATE, 24);
  header.writeUInt32LE(RATE * 2, 28); // bytes per second
  header.writeUInt16LE(2, 32); // bytes per frame
  header.writeUInt16LE(16, 34); // bits per sample
  header.write("data", 36, "latin1");
  header.writeUInt32LE(samples.byteLength, 40);
  return Buffer.concat([header, Buffer.from(samples.buffer)]);
}

function roundTenths(seconds) {
  return Math.round(seconds * 10) / 10;
}

module.exports = { soundsFromFolder, soundsFromSampleList };
