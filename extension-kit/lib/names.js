// The names and limits the kit shares with the helper, in one place: the
// files of the data directory and how long each side waits.
"use strict";

// The files the helper reads or writes, and the kit's own lock.
const FILES = {
  announcement: "helper.json",
  command: "cmd.json",
  search: "search.json",
  answer: "status.json",
  sounds: "sounds.json",
  online: "online.json",
  testCommand: "test.json",
  testReply: "test-out.json",
  snapshot: "snap.png",
  lock: "extension.lock",
};

// The page, which the helper loads from the extension directory.
const PAGE_FILE = "tallo.html";

// On Linux the program an extension starts is a launcher that becomes this
// program beside it, with the same process id.
const HELPER_BESIDE_LAUNCHER = "libexec/tallo-helper";

// Every file of the exchange, whoever writes it: what an earlier run leaves.
const EXCHANGE_FILES = [
  FILES.announcement, FILES.command, FILES.search, FILES.answer, FILES.sounds, FILES.online,
  FILES.testCommand, FILES.testReply, FILES.snapshot,
];

const LIMITS = {
  // The helper gives up waiting for an answer 60 s after writing the command.
  answerMs: 60000,
  // From the start to "helper.json": about a second on an idle two-core
  // machine, several when it is busy.
  startMs: 20000,
  // From SIGTERM to SIGKILL.
  stopMs: 3000,
  // On Windows, how long a rename over a file that another process holds
  // is tried again.
  renameHeldMs: 1000,
  // A reply of the test channel: a tick, or a script or snapshot's time.
  testReplyMs: 20000,
  // An extension that died leaves its helper behind for up to the
  // watchdog's two seconds; a new start gives it this long to go.
  earlierHelperEndMs: 3000,
};

module.exports = { FILES, PAGE_FILE, HELPER_BESIDE_LAUNCHER, EXCHANGE_FILES, LIMITS };
