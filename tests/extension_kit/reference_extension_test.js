// The reference extension (examples/extension) with the example page and the
// real helper, as the demonstration runs them: a search typed into the open
// panel brings the extension's online results into it, through the live
// channel.
"use strict";

const assert = require("assert");
const path = require("path");
const test = require("node:test");
const { spawn } = require("child_process");
const { kit, HELPER, START_TIMEOUT_MS, scratchDir, readJson, waitFor, nextEvent } =
  require("./support");

const EXTENSION = path.join(__dirname, "..", "..", "examples", "extension", "extension.js");

test("a search in the open panel shows the extension's online results", { timeout: 90000 },
     async (t) => {
  const data = scratchDir(t);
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
