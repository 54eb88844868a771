// The helper's test channel (a helper started with --test): one command at a
// time into "test.json", its reply, carrying the command's "id", from
// "test-out.json". The helper looks for a command once a tick (0.15 s), so
// each one takes up to a tick before it is carried out.
"use strict";

const fs = require("fs");
const path = require("path");
const { kitError } = require("./errors");
const { readJson, removeQuietly, writeJson } = require("./files");
const { FILES } = require("./names");

const REPLY_POLL_MS = 20;
// The window system gives the shown panel the keyboard a moment after the
// helper asked for it: show() looks again this often, this many times.
const FOCUS_POLL_MS = 50;
const FOCUS_POLLS = 40;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class TestDriver {
  constructor(dir, replyTimeoutMs) {
    this.dir = dir;
    this.replyTimeoutMs = replyTimeoutMs;
    this.lastId = 0;
    this.queue = Promise.resolve();
  }

  // Shows the panel for the point (x, y): screen coordinates, y pointing up
  // from the bottom of the main screen, as the pointer's when the hot key is
  // pressed. Resolves once a visible panel has the keyboard, or, after two
  // seconds without it, with `key` false.
  async show(x = 400, y = 600) {
    const reply = await this.send({ do: "show", x, y });
    let shown = { visible: reply.visible, key: reply.key };
    for (let polls = 0; shown.visible && !shown.key && polls < FOCUS_POLLS; polls++) {
      await sleep(FOCUS_POLL_MS);
      const state = await this.state();
      shown = { visible: state.visible, key: state.key };
    }
    return shown;
  }

  hide() {
    return this.send({ do: "hide" }).then((reply) => ({ visible: reply.visible }));
  }

  state() {
    return this.send({ do: "state" }).then((reply) => ({
      visible: reply.visible,
      key: reply.key,
      hotkey: reply.hotkey,
      frame: parseFrame(reply.frame),
    }));
  }

  // The script's value as text (null when it has none); rejects with
  // TEST_SCRIPT_FAILED and the page's error text when the script throws.
  eval(js) {
    return this.send({ do: "eval", js }).then((reply) => {
      if (reply.error !== null && reply.error !== undefined) {
        throw kitError("TEST_SCRIPT_FAILED", reply.error);
      }
      return reply.result;
    });
  }

  // The page's uncaught errors (its Tallo functions throwing when the helper
  // calls them included) and unhandled rejections, oldest first: the latest
  // 100, and how many older ones the helper dropped.
  errors() {
    return this.send({ do: "errors" }).then((reply) => ({
      errors: reply.errors,
      dropped: reply.dropped,
    }));
  }

  // Writes a PNG of the page to `file` and resolves with its absolute path.
  // The helper replies "done" whatever happened: the file tells.
  snap(file) {
    const absolute = path.resolve(file);
    removeQuietly(absolute);
    return this.send({ do: "snap", path: absolute }).then(() => {
      if (!fs.existsSync(absolute)) {
        throw kitError("TEST_NO_SNAPSHOT", `the helper wrote no snapshot at ${absolute}`);
      }
      return absolute;
    });
  }

  // The channel holds one command and one reply at a time: commands wait for
  // the reply to the one before.
  send(command) {
    const sent = this.queue.then(() => this.exchange(command));
    this.queue = sent.catch(() => undefined);
    return sent;
  }

  // The id is unique to this process too: a reply to another driver's
  // command never passes for the one awaited.
  exchange(command) {
    this.lastId += 1;
    const id = `${process.pid}:${this.lastId}`;
    writeJson(this.dir, FILES.testCommand, Object.assign({ id }, command));
    return new Promise((resolve, reject) => {
      const deadline = Date.now() + this.replyTimeoutMs;
      const look = () => {
        const reply = readJson(this.dir, FILES.testReply);
        if (reply && reply.value && reply.value.id === id) return resolve(reply.value);
        if (Date.now() > deadline) {
          return reject(kitError("TEST_NO_REPLY",
            `no reply to "${command.do}" within ${this.replyTimeoutMs / 1000} s`));
        }
        setTimeout(look, REPLY_POLL_MS);
      };
      look();
    });
  }
}

// The panel's frame from its text, "{{x, y}, {width, height}}": origin at the
// bottom-left corner, y pointing up.
function parseFrame(text) {
  const numbers = String(text).match(/-?\d+(\.\d+)?(e[-+]?\d+)?/gi) || [];
  const [x, y, width, height] = numbers.map(Number);
  return { x, y, width, height };
}

module.exports = { TestDriver };
