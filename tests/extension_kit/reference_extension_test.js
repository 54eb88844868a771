// The reference extension (examples/extension) with the example page and the
// real helper, as the demonstration runs them: a search typed into the open
// panel brings the extension's online results into it, through the live
// channel; a sound chosen for a preview is played from its file.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const { pathToFileURL } = require("url");
const { spawn } = require("child_process");
const { kit, HELPER, START_TIMEOUT_MS, scratchDir, readJson, waitFor, nextEvent } =
  require("./support");

const EXTENSION = path.join(__dirname, "..", "..", "examples", "extension", "extension.js");

// The extension with the helper in test mode, on data in `data`, until the
// test ends; resolves with the test channel once the page has loaded.
async function startExtension(t, data) {
  const extension = spawn(process.execPath, [EXTENSION, "--helper", HELPER, "--data", data,
                                             "--test"], { stdio: "ignore" });
  const ended = nextEvent(extension, "exit", 60000);
  t.after(async () => {
    extension.kill("SIGTERM");
    await ended;
  });
  await waitFor("the helper", () => readJson(path.join(data, "helper.json")), START_TIMEOUT_MS);
  const channel = kit.testChannel(data);
  await waitFor("the page", async () =>
    (await channel.eval("document.readyState + typeof Tallo")) === "completeobject");
  return channel;
}

test("a search in the open panel shows the extension's online results", { timeout: 90000 },
     async (t) => {
  const channel = await startExtension(t, scratchDir(t));

  assert.strictEqual((await channel.show()).visible, true);
  await channel.eval(`{ const query = document.getElementById("query");
                        query.value = "heavy rain";
                        query.dispatchEvent(new Event("input")); }`);
  const online = await waitFor("the online results", async () =>
    channel.eval(`Array.from(document.querySelectorAll("#list .sound.online .name"),
                             (name) => name.textContent).join("|")`));

  assert.strictEqual(online, "Heavy rain on a car roof");
  assert.strictEqual((await channel.state()).visible, true);
  assert.deepStrictEqual((await channel.errors()).errors, []);
});

// The sounds are generated into the data folder, whose name here needs
// encoding in a URL.
test("a sound chosen with the arrows and Space is played from its file", { timeout: 90000 },
     async (t) => {
  const data = path.join(scratchDir(t), "My sounds #1");
  fs.mkdirSync(data);
  const channel = await startExtension(t, data);
  await waitFor("the library in the page", async () =>
    (await channel.eval(`document.querySelectorAll("#list .sound").length`)) > 1);

  assert.strictEqual((await channel.show()).visible, true);
  const played = await channel.eval(`(() => {
    for (const key of ["ArrowDown", " "]) document.dispatchEvent(new KeyboardEvent("keydown", { key }));
    const url = document.getElementById("preview").src;
    const request = new XMLHttpRequest();
    request.open("GET", url, false);
    request.overrideMimeType("text/plain; charset=x-user-defined");
    request.send();
    return JSON.stringify({ url, bytes: request.responseText.length });
  })()`);

  const second = readJson(path.join(data, "sounds.json")).sounds[1];
  assert.deepStrictEqual(JSON.parse(played),
                         { url: pathToFileURL(second.file).href, bytes: fs.statSync(second.file).size });
  assert.deepStrictEqual((await channel.errors()).errors, []);
});
