// One helper on one data directory, as an extension keeps it: started once
// its page and data are in place, its commands answered, restarted when it
// ends unexpectedly, and ended on request.
"use strict";

const EventEmitter = require("events");
const fs = require("fs");
const path = require("path");
const { kitError } = require("./errors");
const { clearEarlierRun, jsonText, removeQuietly, writeJson, writeWholeLater } = require("./files");
const { lockDataDir } = require("./lock");
const launch = require("./launch");
const { FILES, LIMITS } = require("./names");
const { RequestWatch } = require("./requests");
const { TestDriver } = require("./test-driver");
const webview2 = require("./webview2");

// A helper that ran this long before it ended is restarted after the first,
// shortest pause again.
const STEADY_RUN_MS = 60000;

// The pause before the restart that follows `endsInARow` helpers which ended
// before running steadily: 0.5 s, then doubling, at most 30 s.
function restartPause(endsInARow) {
  return Math.min(500 * Math.pow(2, Math.max(0, endsInARow - 1)), 30000);
}

class Helper extends EventEmitter {
  constructor(options) {
    super();
    this.options = checkOptions(options);
    this.dataDir = path.resolve(options.data);
    this.info = null;
    this.test = options.test ? new TestDriver(this.dataDir, LIMITS.testReplyMs) : null;
    this.child = null;
    this.lock = null;
    this.requests = null;
    this.awaited = null;
    this.endsInARow = 0;
    this.startedAt = 0;
    this.restartTimer = null;
    this.stopping = null;
    this.writes = {}; // per file name: the last write, which the next one follows
  }

  // Everything that can be checked is checked before the directory is
  // touched: the program, the page, the values to write. A missing WebView2
  // runtime stops nothing: the "warning" event tells of it right after the
  // start has resolved, when the extension's listeners are on.
  async start() {
    launch.checkProgram(this.options.program);
    launch.checkPage(this.options.ext);
    const warning = webview2.missingRuntime();
    const firstFiles = [[FILES.sounds, this.options.sounds], [FILES.online, this.options.online]]
      .filter(([, value]) => value !== undefined)
      .map(([name, value]) => [name, jsonText(name, value)]);
    prepareDataDir(this.dataDir);
    this.lock = await lockDataDir(this.dataDir);
    try {
      const lastSeq = clearEarlierRun(this.dataDir);
      for (const [name, text] of firstFiles) await writeWholeLater(this.dataDir, name, text);
      this.requests = new RequestWatch(this.dataDir, lastSeq,
                                       (command, stamp) => this.handle(command, stamp),
                                       (search) => this.emit("search", search));
      await this.launch();
    } catch (error) {
      this.lock.release();
      throw error;
    }
    this.requests.start();
    if (warning) setImmediate(() => this.emit("warning", warning));
    return this;
  }

  // The library: what the page's Tallo.setData gets.
  setSounds(value) {
    return this.writeLater(FILES.sounds, value);
  }

  // The live channel: any JSON value, which an open page gets within a tick
  // through its Tallo.setOnline.
  setOnline(value) {
    return this.writeLater(FILES.online, value);
  }

  // The value's text is taken now; the file is written without blocking,
  // after the write of the same file before, so that the later value stays.
  writeLater(name, value) {
    let text;
    try {
      text = jsonText(name, value);
    } catch (error) {
      return Promise.reject(error);
    }
    const previous = this.writes[name] || Promise.resolve();
    const written = previous.then(() => writeWholeLater(this.dataDir, name, text));
    this.writes[name] = written.catch(() => undefined);
    return written;
  }

  // Ends the helper (SIGTERM, then SIGKILL after the stop timeout; on
  // Windows TerminateProcess) and releases the data directory. Resolves once
  // the helper has ended.
  stop() {
    if (this.stopping) return this.stopping;
    clearTimeout(this.restartTimer);
    if (this.requests) this.requests.close();
    this.cancelAwaited("stopped");
    const child = this.child;
    const ended = child ? launch.endProcess(child, this.options.stopTimeoutMs) : Promise.resolve();
    this.stopping = ended.then(() => {
      this.info = null;
      if (this.lock) this.lock.release();
    });
    return this.stopping;
  }

  async launch() {
    removeQuietly(path.join(this.dataDir, FILES.announcement));
    const child = launch.spawnHelper(this.options.program,
                                     launch.helperArguments(this.options, this.dataDir));
    this.child = child;
    const info = await launch.awaitReady(child, this.dataDir, this.options.startTimeoutMs,
                                         this.options.stopTimeoutMs);
    child.once("exit", (code, signal) => this.ended(code, signal));
    if (this.stopping) return; // the lock is being released: leave it so
    this.info = info;
    this.startedAt = Date.now();
    this.lock.setHelper(info.pid);
  }

  ended(code, signal) {
    if (this.stopping) return;
    this.info = null;
    this.cancelAwaited("ended");
    const ranSteadily = Date.now() - this.startedAt >= STEADY_RUN_MS;
    this.endsInARow = ranSteadily ? 1 : this.endsInARow + 1;
    this.emit("exit", { code, signal });
    this.scheduleRestart();
  }

  scheduleRestart() {
    const delayMs = restartPause(this.endsInARow);
    this.restartTimer = setTimeout(() => this.restart(), delayMs);
  }

  async restart() {
    try {
      await this.launch();
    } catch (error) {
      if (this.stopping) return;
      this.endsInARow += 1;
      this.emit("restartFailed", error);
      this.scheduleRestart();
      return;
    }
    if (!this.stopping) this.emit("restart", this.info);
  }

  // ---- Commands ----------------------------------------------------------

  // `stamp`: when the helper wrote the command, from which it waits for the
  // answer to an "add" or "replace" for LIMITS.answerMs.
  handle(command, stamp) {
    const answered = command.cmd === "add" || command.cmd === "replace";
    let wait = null;
    if (answered) {
      this.cancelAwaited("replaced");
      wait = { command, deadline: stamp + LIMITS.answerMs, cancelled: null };
      this.awaited = wait;
    }
    const outcome = new Promise((resolve) => resolve(this.options.onCommand(command, this)));
    outcome
      .then(
        () => {
          if (wait) this.answer(wait, { seq: command.seq, ok: true });
        },
        (error) => {
          if (!wait) {
            throw kitError("HANDLER_FAILED", `the handler of "${command.cmd}" failed`,
                           { cause: error });
          }
          this.answer(wait, failureAnswer(command.seq, error));
        })
      .catch((error) => this.emit("commandFailed", command, error));
  }

  // Writes the answer while the helper still awaits it; otherwise says why
  // it was not written.
  answer(wait, answer) {
    if (this.awaited === wait) this.awaited = null;
    let reason = wait.cancelled;
    if (!reason && Date.now() > wait.deadline) reason = "late";
    if (reason) return this.emit("unanswered", wait.command, answer, reason);
    writeJson(this.dataDir, FILES.answer, answer);
    this.emit("answered", wait.command, answer);
  }

  cancelAwaited(reason) {
    if (this.awaited) this.awaited.cancelled = reason;
    this.awaited = null;
  }
}

// The failure's message is the text the panel shows; without one the helper
// shows its own default text.
function failureAnswer(seq, error) {
  const answer = { seq, ok: false };
  if (error instanceof Error && error.message) answer.msg = error.message;
  return answer;
}

// A directory the kit creates is its user's alone: others who could write
// there could leave an answer or a library of their own.
function prepareDataDir(dir) {
  try {
    fs.mkdirSync(dir, { recursive: true, mode: 0o700 });
    if (!fs.statSync(dir).isDirectory()) throw new Error("it is not a directory");
  } catch (error) {
    throw kitError("DATA_DIR_NOT_CREATABLE",
                   `cannot create the data directory ${dir}: ${error.message}`, { cause: error });
  }
}

function invalidOption(message) {
  return kitError("INVALID_OPTION", `start(): ${message}`, undefined, TypeError);
}

function checkOptions(options) {
  if (!options || typeof options !== "object") throw invalidOption("options are needed");
  for (const name of ["program", "ext", "data"]) {
    if (typeof options[name] !== "string" || !options[name]) {
      throw invalidOption(`options.${name} must be a path`);
    }
  }
  if (typeof options.onCommand !== "function") {
    throw invalidOption("options.onCommand must be a function");
  }
  return Object.assign({ startTimeoutMs: LIMITS.startMs, stopTimeoutMs: LIMITS.stopMs }, options);
}

module.exports = { Helper, restartPause };
