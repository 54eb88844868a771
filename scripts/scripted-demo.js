#!/usr/bin/env node
// The demonstration's scripted path, for a display nobody watches (Xvfb): it
// works the panel the way a user would, with the hot key, the keyboard and the
// mouse (xdotool), while a stand-in "After Effects" window is in front, and
// writes a screenshot of each stage through the helper's test channel, which
// the extension kit speaks.
//
// Usage: node scripted-demo.js --data DIR --out DIR
// The reference extension must already be running on DIR with --test and
// --fail rain-window. Exits 1 when a stage does not happen in time.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { execFileSync, spawn } = require("node:child_process");
const kit = require("../extension-kit");

const HOT_KEY = "alt+space"; // Option-Space, the helper's default
const POINTER = { x: 560, y: 250 }; // where the user "is" when pressing it
const AWAY = { x: 200, y: 760 }; // a place the panel never covers
const WAIT_MS = 8000; // the longest any single step may take

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}
options.out = path.resolve(options.out); // the helper writes the screenshots
const dataPath = (name) => path.join(options.data, name);

// ---- Waiting --------------------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Resolves with the first truthy value of `probe`; fails after WAIT_MS.
async function waitFor(what, probe) {
  const deadline = Date.now() + WAIT_MS;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

function readJson(file) {
  try {
    return JSON.parse(fs.readFileSync(file, "utf8"));
  } catch {
    return undefined;
  }
}

// ---- The helper's test channel ------------------------------------------------

const channel = kit.testChannel(options.data);

async function panelVisible(visible) {
  await waitFor(visible ? "the panel to open" : "the panel to close", async () => {
    return (await channel.state()).visible === visible;
  });
  await sleep(400); // the page settles its height and finishes painting
}

let stage = 0;

async function screenshot(name, caption) {
  const file = await channel.snap(path.join(options.out, `${++stage}-${name}.png`));
  console.log(`[demo] ${stage}. ${caption}: ${file}`);
}

// ---- X11: the stand-in for After Effects, keys and pointer -------------------------

function xdotool(...args) {
  return execFileSync("xdotool", args, { encoding: "utf8", timeout: WAIT_MS }).trim();
}

function xprop(...args) {
  execFileSync("xprop", args, { timeout: WAIT_MS });
}

// A window that the helper takes for After Effects: its WM_CLASS names the
// application's bundle id, the root window says it is in front, and it has
// the keyboard, as the application in front has on a desktop.
async function bringFakeAfterEffectsToFront() {
  const title = `After Effects (stand-in ${process.pid})`;
  const app = spawn("xmessage", ["-title", title, "-geometry", "+40+40", title], {
    stdio: "ignore",
  });
  const window = await waitFor("the stand-in window", () => {
    try {
      return xdotool("search", "--name", `^${title.replace(/[()]/g, "\\$&")}$`).split("\n")[0];
    } catch {
      return undefined; // not mapped yet
    }
  });
  xdotool("set_window", "--classname", "AfterEffects", "--class",
          "com.adobe.AfterEffects.application", window);
  xprop("-id", window, "-f", "_NET_WM_PID", "32c", "-set", "_NET_WM_PID", String(app.pid));
  xprop("-root", "-f", "_NET_ACTIVE_WINDOW", "32x", "-set", "_NET_ACTIVE_WINDOW", window);
  focus(window);
  return { app, window };
}

// Without a window manager nobody hands the keyboard back to After Effects
// when the panel closes, or gives it to After Effects in the first place.
function focus(window) {
  xdotool("windowfocus", window);
}

async function end(child) {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const ended = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  await ended;
}

// The centre of a page element, in X screen coordinates (y down). The panel's
// frame is given with y up from the bottom of the screen.
async function screenPointOf(selector) {
  const rect = JSON.parse(await channel.eval(
    `JSON.stringify(document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect())`));
  const { frame } = await channel.state();
  const screenHeight = Number(xdotool("getdisplaygeometry").split(" ")[1]);
  const top = screenHeight - (frame.y + frame.height);
  return {
    x: Math.round(frame.x + rect.x + rect.width / 2),
    y: Math.round(top + rect.y + rect.height / 2),
  };
}

// ---- The tour -------------------------------------------------------------------------

async function awaitPage() {
  await waitFor("the helper to start", () => fs.existsSync(dataPath("helper.json")));
  await waitFor("the page to load", async () => {
    return (await channel.eval("document.readyState + typeof Tallo")) === "completeobject";
  });
}

async function openWithHotKey() {
  xdotool("mousemove", String(POINTER.x), String(POINTER.y));
  xdotool("key", HOT_KEY);
  await panelVisible(true);
  await screenshot("open", "the hot key opened the panel at the pointer");
}

async function search(text) {
  xdotool("type", "--delay", "90", text);
  await waitFor(`search.json to ask for "${text}"`, () => {
    const request = readJson(dataPath("search.json"));
    return request && request.q === text;
  });
  await sleep(300);
  await screenshot("search", `typed "${text}": the list filters, the extension hears the search`);
}

async function markFavourite() {
  const star = await screenPointOf("#list .sound .star");
  xdotool("mousemove", String(star.x), String(star.y), "click", "1");
  const command = await awaitCommand("fav");
  await sleep(500); // long enough for the hover preview to start
  await screenshot("favourite", `clicked the star of "${command.id}"`);
}

async function awaitCommand(cmd) {
  return waitFor(`a "${cmd}" in cmd.json`, () => {
    const command = readJson(dataPath("cmd.json"));
    return command && command.cmd === cmd && command;
  });
}

async function awaitAnswer(command) {
  return waitFor(`the answer to "${command.cmd}"`, () => {
    const status = readJson(dataPath("status.json"));
    return status && status.seq === command.seq && status;
  });
}

// Shift+Enter replaces with the chosen sound; the extension does it and the
// panel stays closed.
async function replaceChosen(afterEffects) {
  xdotool("key", "shift+Return");
  const command = await awaitCommand("replace");
  await panelVisible(false);
  focus(afterEffects.window);
  const answer = await awaitAnswer(command);
  console.log(`[demo] replaced with "${command.id}": ${answer.ok ? "done" : answer.msg}`);
}

// Enter adds the next sound, which the extension fails: the panel comes back
// with the extension's words.
async function addFailingSound() {
  xdotool("key", HOT_KEY);
  await panelVisible(true);
  xdotool("key", "Down");
  // Off the panel, as on the way back to the composition. With no window
  // manager the focus goes to whatever is under the pointer once the panel
  // closes, and on Xvfb a panel reopening under the pointer has been seen to
  // lose its focus again at once, and so to close.
  xdotool("mousemove", String(AWAY.x), String(AWAY.y));
  xdotool("key", "Return");
  const command = await awaitCommand("add");
  const answer = await awaitAnswer(command);
  if (answer.ok) throw new Error(`the add of "${command.id}" should have failed`);
  const shown = await waitFor("the panel to show the error", async () => {
    return (await channel.state()).visible && (await channel.eval(errorBannerText));
  });
  await sleep(400);
  console.log(`[demo] the panel shows the error: ${shown}`);
  await screenshot("failure", `adding "${command.id}" failed and the panel reopened`);
}

const errorBannerText = `(() => {
  const banner = document.getElementById("error");
  return banner.hidden ? "" : document.getElementById("error-text").textContent;
})()`;

async function main() {
  fs.mkdirSync(options.out, { recursive: true });
  await awaitPage();
  const afterEffects = await bringFakeAfterEffectsToFront();
  try {
    await openWithHotKey();
    await search("rain");
    await markFavourite();
    await replaceChosen(afterEffects);
    await addFailingSound();
  } finally {
    await end(afterEffects.app);
  }
}

main().catch((error) => {
  console.error(`[demo] ${error.message}`);
  process.exit(1);
});
