// tallo-helper for the extension that starts it: start(options) resolves with
// a running helper whose exchange files, commands, restarts and end this
// module looks after. The README's "How an extension uses the helper" is the
// reference; index.d.ts gives the types.
"use strict";

const path = require("path");
const { Helper, TEST_REPLY_TIMEOUT_MS } = require("./lib/helper");
const { TestDriver } = require("./lib/test-driver");

// Resolves once the helper is up, with the Helper; rejects with a reason a
// person understands when it cannot be started.
function start(options) {
  return new Promise((resolve) => resolve(new Helper(options))).then((helper) => helper.start());
}

// The test channel of a helper that another process started with --test on
// `dataDir`: for a test script beside the extension.
function testChannel(dataDir) {
  return new TestDriver(path.resolve(dataDir), TEST_REPLY_TIMEOUT_MS);
}

module.exports = { start, testChannel };
