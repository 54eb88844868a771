// Noticing what the helper writes for the extension: the commands in
// "cmd.json" and the searches in "search.json". Each file holds only the
// latest one, so they are looked at as soon as the directory changes (a
// "fav" followed at once by an "add" is otherwise lost), with a slow poll for
// file systems whose changes are never reported.
"use strict";

const fs = require("fs");
const path = require("path");
const { readJson } = require("./files");
const { FILES } = require("./names");

const POLL_MS = 1000;
// The helper renames its files into place, so a file that does not parse is
// rare: written by someone else, or being written. It is read again this soon.
const REREAD_MS = 25;

class RequestWatch {
  // `lastSeq`: the seq of a command already seen, never handed on.
  constructor(dir, lastSeq, onCommand, onSearch) {
    this.dir = dir;
    this.lastSeq = lastSeq;
    this.lastSearch = undefined;
    this.onCommand = onCommand;
    this.onSearch = onSearch;
    this.watcher = null;
    this.poll = null;
    this.reread = null;
  }

  start() {
    const check = () => this.check(false);
    try {
      this.watcher = fs.watch(this.dir, check);
      this.watcher.on("error", () => this.stopWatching()); // the poll carries on
    } catch (error) {
      this.watcher = null; // no watch here: the poll alone
    }
    this.poll = setInterval(check, POLL_MS);
    check();
  }

  close() {
    this.stopWatching();
    clearInterval(this.poll);
    clearTimeout(this.reread);
  }

  stopWatching() {
    if (this.watcher) this.watcher.close();
    this.watcher = null;
  }

  // A file that could not be read is read once more shortly after; then the
  // next change or the poll comes to it again.
  check(isReread) {
    const unreadable = [this.checkCommand(), this.checkSearch()].some((read) => !read);
    if (unreadable && !isReread && !this.reread) {
      this.reread = setTimeout(() => {
        this.reread = null;
        this.check(true);
      }, REREAD_MS);
    }
  }

  // A command is new when its seq differs from the last one seen: seqs are
  // wall-clock milliseconds modulo 10^9 and wrap, so never compare their
  // order. False when the file is there but could not be read.
  checkCommand() {
    const file = readJson(this.dir, FILES.command);
    if (!file) return !fs.existsSync(path.join(this.dir, FILES.command));
    const command = file.value;
    if (!isObject(command) || typeof command.seq !== "number") return true;
    if (command.seq === this.lastSeq) return true;
    this.lastSeq = command.seq;
    this.onCommand(command, file.stamp);
    return true;
  }

  // A search is new when its text differs: each carries a new "rid".
  checkSearch() {
    const file = readJson(this.dir, FILES.search);
    if (!file) return !fs.existsSync(path.join(this.dir, FILES.search));
    const text = JSON.stringify(file.value);
    if (!isObject(file.value) || text === this.lastSearch) return true;
    this.lastSearch = text;
    this.onSearch(file.value);
    return true;
  }
}

function isObject(value) {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

module.exports = { RequestWatch };
