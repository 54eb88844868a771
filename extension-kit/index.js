// tallo-helper for the extension that starts it: start(options) resolves with
// a running helper whose exchange files, commands, restarts and end this
// module looks after. The README's "How an extension uses the helper" is the
// reference; index.d.ts gives the types.
"use strict";

const path = require("path");
const { CODES } = require("./lib/errors");
const { Helper } = require("./lib/helper");
const { LIMITS } = require("./lib/names");
const { TestDriver } = require("./lib/test-driver");

// Resolves once the helper is up, with the Helper; rejects with an Error
// whose `code` (one of CODES) says why it cannot be started.
function start(options) {
  return new Promise((resolve) => resolve(new Helper(options))).then((helper) => helper.start());
}

// The test channel of a helper that another process started with --test on
// `dataDir`: for a test script beside the extension.
function testChannel(dataDir) {
  return new TestDriver(path.resolve(dataDir), LIMITS.testReplyMs);
}

module.exports = { start, testChannel, CODES };
